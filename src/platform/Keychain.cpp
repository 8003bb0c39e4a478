// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain.h"

#include "platform/SecretServiceKeychainBackend.h"

#include <glib.h>

#include <utility>

namespace qoru::keychain {

error::~error() = default;

namespace {

bool is_utf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

/// The platform boundary takes zero-terminated strings: everything after a zero byte is dropped.
std::string up_to_first_zero(const std::string& text)
{
    return std::string(text.c_str());
}

} // namespace

struct Keychain::impl {
    std::string serviceName;
    std::shared_ptr<KeychainBackend> backend;

    /// "<service>: <key>", after checking that both are text the platform accepts.
    std::string make_identifier(const std::string& key, const char* failurePrefix) const
    {
        auto identifier = up_to_first_zero(serviceName) + ": " + up_to_first_zero(key);
        if (!is_utf8(identifier)) {
            throw error(std::string(failurePrefix) + "the service name or key is not valid UTF-8 text.");
        }
        return identifier;
    }
};

Keychain::Keychain(std::string serviceName)
    : Keychain(std::move(serviceName), std::make_shared<SecretServiceKeychainBackend>())
{
}

Keychain::Keychain(std::string serviceName, std::shared_ptr<KeychainBackend> backend)
    : pimpl(std::make_unique<impl>(impl { std::move(serviceName), std::move(backend) }))
{
}

Keychain::~Keychain() = default;

void Keychain::store(const std::string& key, const std::string& value)
{
    static constexpr const char* prefix = "Keychain::store - add failed! ";
    const auto identifier = pimpl->make_identifier(key, prefix);
    const auto text = up_to_first_zero(value);
    // Refuse rather than store bytes that would later read back as a missing item.
    if (!is_utf8(text)) {
        throw error(std::string(prefix) + "the value is not valid UTF-8 text.");
    }
    try {
        pimpl->backend->put(identifier, text);
    } catch (const std::exception& e) {
        throw error(prefix + std::string(e.what()));
    }
}

boost::optional<std::string> Keychain::read(const std::string& key) const
{
    static constexpr const char* prefix = "Keychain::read failed! ";
    const auto identifier = pimpl->make_identifier(key, prefix);
    boost::optional<std::string> bytes;
    try {
        bytes = pimpl->backend->get(identifier);
    } catch (const std::exception& e) {
        throw error(prefix + std::string(e.what()));
    }
    if (!bytes) {
        return boost::none;
    }
    // Another program may have written the item: only text counts as a value.
    auto text = up_to_first_zero(*bytes);
    if (!is_utf8(text)) {
        return boost::none;
    }
    return text;
}

void Keychain::remove(const std::string& key)
{
    static constexpr const char* prefix = "Keychain::remove failed! ";
    const auto identifier = pimpl->make_identifier(key, prefix);
    try {
        pimpl->backend->erase(identifier);
    } catch (const std::exception& e) {
        throw error(prefix + std::string(e.what()));
    }
}

} // namespace qoru::keychain
