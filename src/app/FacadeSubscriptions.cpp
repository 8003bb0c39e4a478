// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FacadeSubscriptions.h"

#include "device/VaelDeviceBase.h"

#include <utility>

namespace qoru::vael::ui {

FacadeSubscriptions::FacadeSubscriptions(void* token)
    : token_(token)
{
}

FacadeSubscriptions::~FacadeSubscriptions()
{
    release();
}

void FacadeSubscriptions::follow(const std::shared_ptr<interface::VaelDeviceBase>& facade)
{
    // Declared outside the locked block so that the strong reference keeps the old facade alive
    // until it is unsubscribed, and a facade that dies with it is destroyed after the mutex is
    // released.
    std::shared_ptr<interface::VaelDeviceBase> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(followed_, facade).lock();
    }
    // Outside the lock: unsubscribing waits for the token's callbacks in flight.
    if (previous && previous != facade)
        previous->observable().unsubscribe(token_);
}

void FacadeSubscriptions::release()
{
    std::shared_ptr<interface::VaelDeviceBase> previous;
    {
        std::lock_guard lock(mutex_);
        // Leaves an empty reference behind, so a second release(), such as the destructor's after
        // an explicit one, finds null and does nothing.
        previous = std::exchange(followed_, {}).lock();
    }
    if (previous)
        previous->observable().unsubscribe(token_);
}

} // namespace qoru::vael::ui
