// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Singleton.h"
#include "link/VXMessageManager.h"

#include <memory>

namespace qoru::vael::messaging {

/// Holder of the process-wide HID link, created on the first instance() call (thread-safe) and kept
/// until the process ends. The connection manager lists, opens, drains and closes devices through
/// instance().vx(); transports forward to the same link.
class VXMessageManagerWrapper : public qoru::Singleton<VXMessageManagerWrapper> {
public:
    VXMessageManagerWrapper();
    /// Closes an open device, then destroys the link (which ends the HID library).
    virtual ~VXMessageManagerWrapper();

    /// The owned link; valid as long as the wrapper.
    qoru::VXMessageManager& vx() { return *manager; }

private:
    std::unique_ptr<qoru::VXMessageManager> manager;
};

} // namespace qoru::vael::messaging
