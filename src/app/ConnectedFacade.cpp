// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConnectedFacade.h"

#include "device/VaelDeviceConnectionManager.h"

namespace qoru::vael::ui {

// Checks for an open connection first, since the manager's facade alone could still be locked
// without one; an expired facade also gives null.
std::shared_ptr<interface::VaelDeviceBase> connected_facade(
    const interface::VaelDeviceConnectionManager& manager)
{
    if (!manager.isConnected())
        return nullptr;
    return manager.currentVaelDevice().lock();
}

} // namespace qoru::vael::ui
