// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeychainBackend.h"
#include "platform/KeychainError.h"

#include <boost/optional.hpp>

#include <memory>
#include <string>

namespace qoru::keychain {

/// Small secret strings (the account refresh token) in the system keychain, under one service
/// name: the item of key K is addressed by the identifier "<service>: K".
///
/// Service name, keys and values are UTF-8 text; a value is kept up to its first zero byte.
/// A missing item is never an error: `read` returns none and `remove` succeeds. Every other
/// failure throws `qoru::keychain::error`. Nothing is logged, and the value is never copied
/// anywhere but into the keychain.
///
/// Holds no lock and no mutable state after construction; two keychains with the same service
/// name and back end address the same items.
class Keychain {
public:
    /// A keychain on the desktop's Secret Service (libsecret, the session's default collection).
    explicit Keychain(std::string serviceName);
    /// A keychain on the given back end (the in-memory one in tests).
    Keychain(std::string serviceName, std::shared_ptr<KeychainBackend> backend);
    ~Keychain();

    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    /// Creates the item or overwrites its value. Throws `error` ("Keychain::store - add failed! ...").
    void store(const std::string& key, const std::string& value);

    /// The stored value; none when the item does not exist or does not hold UTF-8 text.
    /// Throws `error` ("Keychain::read failed! ...").
    boost::optional<std::string> read(const std::string& key) const;

    /// Deletes the item; returns normally when it does not exist.
    /// Throws `error` ("Keychain::remove failed! ...").
    void remove(const std::string& key);

private:
    struct impl;
    std::unique_ptr<impl> pimpl;
};

} // namespace qoru::keychain
