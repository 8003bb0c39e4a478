// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeychainBackend.h"

#include <map>
#include <mutex>
#include <string>

namespace qoru::keychain {

/// A keychain back end that keeps its items in this process only, for tests and for machines
/// without a Secret Service. Thread safe; never fails.
class MemoryKeychainBackend final : public KeychainBackend {
public:
    void put(const std::string& identifier, const std::string& bytes) override;
    boost::optional<std::string> get(const std::string& identifier) const override;
    void erase(const std::string& identifier) override;

    /// A copy of every item, by identifier.
    std::map<std::string, std::string> items() const;

private:
    mutable std::mutex mutex;
    std::map<std::string, std::string> store;
};

} // namespace qoru::keychain
