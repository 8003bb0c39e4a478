// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PowerManagement.h"

#include "app/DeviceState.h"
#include "app/Liveness.h"
#include "app/WatchedDescriptor.h"
#include "platform/ActivityLock.h"
#include "platform/SystemResumeMonitor.h"

namespace qoru::vael::ui {

struct PowerManagement::impl {
    explicit impl(Signal<void()>& resumedSignal)
        : resumed(resumedSignal)
        , monitor([this] {
            // Emitted from a message of its own: a slot may then destroy the power management,
            // which the monitor must not see inside its own dispatch.
            liveness.post([this] { resumed(); });
        })
    {
        watch = WatchedDescriptor::ifOpen(monitor.fd(), [this](int) { monitor.dispatch(); });
    }

    ~impl()
    {
        liveness.end();
        watch.reset();
    }

    Signal<void()>& resumed;
    Liveness liveness;
    platform::SystemResumeMonitor monitor;
    std::unique_ptr<WatchedDescriptor> watch;
    std::unique_ptr<platform::ActivityLock> lock;
};

PowerManagement::PowerManagement(DeviceState& deviceState)
    : deviceState_(deviceState)
    , pimpl(std::make_unique<impl>(resumed))
{
    if (deviceState_.connected.value())
        pimpl->lock = std::make_unique<platform::ActivityLock>();
    followConnected_ = deviceState_.connected.connect([this](const bool& connected) {
        if (connected) {
            // The new lock begins before the one it replaces ends.
            auto renewed = std::make_unique<platform::ActivityLock>();
            pimpl->lock = std::move(renewed);
        } else {
            pimpl->lock.reset();
        }
    });
}

PowerManagement::~PowerManagement()
{
    followConnected_.disconnect();
}

} // namespace qoru::vael::ui
