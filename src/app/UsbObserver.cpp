// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UsbObserver.h"

#include "app/Liveness.h"
#include "app/WatchedDescriptor.h"
#include "platform/UsbHotplugMonitor.h"

#include <algorithm>

namespace qoru {

struct UsbObserver::impl {
    impl(UsbObserver& owner, std::vector<UsbId> watched, std::unique_ptr<platform::UsbEventSource> source)
        : ids(std::move(watched))
        , added(owner.deviceAdded)
        , removed(owner.deviceRemoved)
        // Vendor 0: the watched list decides, vendor and product alike.
        , monitor(std::move(source), 0, [this](const platform::UsbEvent& event) { deliver(event); })
    {
        watch = vael::ui::WatchedDescriptor::ifOpen(monitor.fd(), [this](int) { monitor.dispatch(); });
        // The devices attached now arrive once the loop runs, like every later report.
        liveness.post([this] { monitor.reportAttached(); });
    }

    ~impl()
    {
        // The loop may already hold this descriptor's readiness for its current round: an ended
        // watch keeps it from reaching the monitor.
        liveness.end();
        watch.reset();
    }

    void deliver(const platform::UsbEvent& event)
    {
        // A slot may destroy the observer, and this with it: nothing is touched after emitting.
        if (event.kind == platform::UsbEvent::Kind::added) {
            if (matches(ids, event.id))
                added(event.id);
        } else if (event.id == UsbId {} || matches(ids, event.id)) {
            removed(event.id);
        }
    }

    const std::vector<UsbId> ids;
    vael::ui::Signal<void(const UsbId&)>& added;
    vael::ui::Signal<void(const UsbId&)>& removed;
    platform::UsbHotplugMonitor monitor;
    std::unique_ptr<vael::ui::WatchedDescriptor> watch;
    vael::ui::Liveness liveness;
};

UsbObserver::UsbObserver(std::vector<UsbId> ids)
    : UsbObserver(std::move(ids), platform::UsbHotplugMonitor::systemSource())
{
}

UsbObserver::UsbObserver(std::vector<UsbId> ids, std::unique_ptr<platform::UsbEventSource> source)
    : pimpl(std::make_unique<impl>(*this, std::move(ids), std::move(source)))
{
}

UsbObserver::~UsbObserver() = default;

bool UsbObserver::contains_match(const std::vector<UsbId>& ids, const UsbId& id)
{
    return std::any_of(ids.begin(), ids.end(),
        [&](const UsbId& entry) { return entry.vendorId == 0 || entry.vendorId == id.vendorId; });
}

bool UsbObserver::matches(const std::vector<UsbId>& ids, const UsbId& id)
{
    return std::any_of(ids.begin(), ids.end(), [&](const UsbId& entry) {
        return (entry.vendorId == 0 || entry.vendorId == id.vendorId)
            && (entry.productId == 0 || entry.productId == id.productId);
    });
}

} // namespace qoru
