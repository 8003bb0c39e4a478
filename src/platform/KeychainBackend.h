// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <boost/optional.hpp>

#include <string>

namespace qoru::keychain {

/// A store of secret byte strings addressed by an item identifier. `Keychain` forms the
/// identifiers and checks the text; a back end only keeps bytes.
///
/// Every operation may be called from any thread. A failure of the store itself is thrown as
/// `std::runtime_error` carrying the system's text only (the caller adds which operation failed).
/// Implementations never log, print or copy a value anywhere but into the store.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;

    /// Creates the item or replaces the value of the existing one.
    virtual void put(const std::string& identifier, const std::string& bytes) = 0;

    /// The value of the item, or none when no such item exists.
    virtual boost::optional<std::string> get(const std::string& identifier) const = 0;

    /// Deletes the item; succeeds when there was none.
    virtual void erase(const std::string& identifier) = 0;
};

} // namespace qoru::keychain
