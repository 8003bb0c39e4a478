// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ActivityLock.h"

#include <spdlog/spdlog.h>

#include <atomic>

namespace qoru::platform {

namespace {

// Counts the live ActivityLock objects in one atomic number, raised by the constructor and lowered
// by the destructor, so held() needs no mutex.
std::atomic<std::size_t> heldLocks { 0 };

} // namespace

ActivityLock::ActivityLock()
{
    ++heldLocks;
    spdlog::debug("Prevent AppNap");
}

ActivityLock::~ActivityLock()
{
    --heldLocks;
    spdlog::debug("Allow AppNap");
}

std::size_t ActivityLock::held()
{
    return heldLocks.load();
}

} // namespace qoru::platform
