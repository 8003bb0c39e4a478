// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretServiceKeychainBackend.h"

#include <libsecret/secret.h>

#include <memory>
#include <stdexcept>

namespace qoru::keychain {

namespace {

// Maps the keychain operations onto libsecret's synchronous password calls. Each call passes the
// same schema and the identifier as the "account" attribute, so `get` and `erase` match what `put`
// stored. An error set by libsecret goes to `fail`, which frees it and throws its text.
const SecretSchema* schema()
{
    static const SecretSchema value = {
        SecretServiceKeychainBackend::schemaName,
        SECRET_SCHEMA_NONE,
        {
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        // Reserved fields of the schema record.
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &value;
}

struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
struct ValueDeleter {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;
using ValuePtr = std::unique_ptr<SecretValue, ValueDeleter>;

// Takes ownership of the error, which may be null when a store reports failure without one. The
// text is copied into the exception before `owned` frees the record.
[[noreturn]] void fail(GError* raw)
{
    const ErrorPtr owned(raw);
    throw std::runtime_error(owned && owned->message ? owned->message : "unknown Secret Service error");
}

// Plain text is what the item holds; other tools show it as such.
constexpr const char* contentType = "text/plain";

} // namespace

void SecretServiceKeychainBackend::put(const std::string& identifier, const std::string& bytes)
{
    // secret_value_new copies the bytes into libsecret's non-pageable memory.
    const ValuePtr value(secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), contentType));
    GError* error = nullptr;
    // The identifier goes in twice, as the label and as the attribute value; the last null ends
    // the attribute list. An item with the same attributes is replaced.
    const gboolean stored = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT,
        identifier.c_str(), value.get(), nullptr, &error, "account", identifier.c_str(), nullptr);
    if (!stored || error) {
        fail(error);
    }
}

boost::optional<std::string> SecretServiceKeychainBackend::get(const std::string& identifier) const
{
    GError* error = nullptr;
    const ValuePtr value(secret_password_lookup_binary_sync(
        schema(), nullptr, &error, "account", identifier.c_str(), nullptr));
    // Checked before the value, since a null value comes back both for a failure and for a missing
    // item.
    if (error) {
        fail(error);
    }
    if (!value) {
        return boost::none;
    }
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    // Built from the length, so zero bytes inside the value are kept.
    return std::string(data, length);
}

void SecretServiceKeychainBackend::erase(const std::string& identifier)
{
    GError* error = nullptr;
    // FALSE without an error means there was nothing to delete, which is success here.
    secret_password_clear_sync(schema(), nullptr, &error, "account", identifier.c_str(), nullptr);
    if (error) {
        fail(error);
    }
}

} // namespace qoru::keychain
