// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MemoryKeychainBackend.h"

namespace qoru::keychain {

// Keeps keychain items in a map guarded by one mutex, which each method holds for its whole body,
// so a caller sees an item before or after a change and never halfway.
void MemoryKeychainBackend::put(const std::string& identifier, const std::string& bytes)
{
    const std::lock_guard lock(mutex);
    store[identifier] = bytes;
}

boost::optional<std::string> MemoryKeychainBackend::get(const std::string& identifier) const
{
    const std::lock_guard lock(mutex);
    const auto found = store.find(identifier);
    if (found == store.end()) {
        return boost::none;
    }
    return found->second;
}

void MemoryKeychainBackend::erase(const std::string& identifier)
{
    const std::lock_guard lock(mutex);
    store.erase(identifier);
}

std::map<std::string, std::string> MemoryKeychainBackend::items() const
{
    const std::lock_guard lock(mutex);
    // Copied while the lock is held; later changes do not reach the caller's map.
    return store;
}

} // namespace qoru::keychain
