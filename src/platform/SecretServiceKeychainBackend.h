// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeychainBackend.h"

namespace qoru::keychain {

/// Items in the desktop's Secret Service (gnome-keyring, KWallet, ...) through libsecret, in the
/// session's default collection, under this project's own schema with one attribute, "account",
/// holding the item identifier. Items are matched by schema and account alone; the label shown
/// by keyring managers is the identifier, never the value.
///
/// Calls block on D-Bus; any thread may call. An unreachable service or a locked collection that
/// cannot be unlocked is a failure (`std::runtime_error` with libsecret's text).
class SecretServiceKeychainBackend final : public KeychainBackend {
public:
    /// The schema name stored with every item.
    static constexpr const char* schemaName = "org.talsenvael.Keychain.GenericPassword";

    void put(const std::string& identifier, const std::string& bytes) override;
    boost::optional<std::string> get(const std::string& identifier) const override;
    void erase(const std::string& identifier) override;
};

} // namespace qoru::keychain
