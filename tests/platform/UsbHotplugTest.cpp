// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PushedUsbEventSource.h"
#include "platform/UdevUsbEventSource.h"
#include "platform/UsbHotplugMonitor.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace qoru::platform {

// Follows a USB hotplug event from the text fields of a udev record to the handler that receives
// it. A table feeds records to usb_event_from_udev, and a separate test asks the vendor filter
// directly. The fixture then joins a monitor to a source the test can push into: events queued
// there make the monitor's descriptor readable, and dispatch hands those that pass the filter to
// the handler. The last test runs the same calls on the real udev source, whatever devices the
// machine has.
void PrintTo(const UsbEvent& event, std::ostream* out)
{
    *out << (event.kind == UsbEvent::Kind::added ? "added " : "removed ") << std::hex << event.id.vendorId
         << ":" << event.id.productId;
}

namespace {

using Kind = UsbEvent::Kind;
// The vendor the monitors here filter on. The record table spells it as text too (3c1d, 00003C1D),
// so a new value must be changed in both places.
constexpr std::uint16_t maker = 0x3C1D;
constexpr std::uint16_t other = 0x046D;

struct RecordCase {
    const char* name;
    // The rows fill this in the order action, subsystem, device type, product text, HID id text.
    UdevDeviceFields fields;
    // No value means the record is not reported at all. That differs from an event with ids 0:0,
    // which is reported with its device unknown.
    std::optional<UsbEvent> expected;
};

void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.name;
}

class UdevRecord : public ::testing::TestWithParam<RecordCase> { };

TEST_P(UdevRecord, GivesItsEvent)
{
    EXPECT_EQ(usb_event_from_udev(GetParam().fields), GetParam().expected);
}

// The product text is hexadecimal vendor/product/release, so "3c1d/37/100" gives 0x3C1D and 0x37.
// The HID text carries vendor and product in its second and third parts and counts only when the
// product text is empty. Ids that are malformed or exceed 16 bits become 0:0 and the event is
// still reported, while a wrong action, subsystem or device type yields no event. An empty action,
// as in an enumerated device, counts as an arrival.
INSTANTIATE_TEST_SUITE_P(Parsing, UdevRecord,
    ::testing::Values(RecordCase { "HidrawArrivalFromProduct", { "add", "hidraw", "", "3c1d/37/100", "" },
                          UsbEvent { Kind::added, { maker, 0x37 } } },
        RecordCase { "HidrawArrivalFromHidId", { "add", "hidraw", "", "", "0003:00003C1D:0000004A" },
            UsbEvent { Kind::added, { maker, 0x4A } } },
        RecordCase { "ProductBeforeHidId", { "add", "hidraw", "", "3c1d/38/1", "0003:00000001:00000002" },
            UsbEvent { Kind::added, { maker, 0x38 } } },
        RecordCase { "EnumeratedDeviceArrives", { "", "usb", "usb_device", "3c1d/46/214", "" },
            UsbEvent { Kind::added, { maker, 0x46 } } },
        RecordCase { "UsbDeviceRemovalReadsProduct", { "remove", "usb", "usb_device", "3c1d/37/100", "" },
            UsbEvent { Kind::removed, { maker, 0x37 } } },
        RecordCase { "RemovalWithoutIdsIsZero", { "remove", "hidraw", "", "", "" },
            UsbEvent { Kind::removed, { 0, 0 } } },
        RecordCase { "MalformedProductIsZero", { "remove", "usb", "usb_device", "3c1d/zz/100", "" },
            UsbEvent { Kind::removed, { 0, 0 } } },
        RecordCase { "ProductWithoutReleaseIsZero", { "remove", "usb", "usb_device", "3c1d/37", "" },
            UsbEvent { Kind::removed, { 0, 0 } } },
        RecordCase { "FiveDigitVendorIsZero", { "add", "hidraw", "", "13c1d/37/1", "" },
            UsbEvent { Kind::added, { 0, 0 } } },
        RecordCase { "HidIdBeyond16BitsIsZero", { "add", "hidraw", "", "", "0003:00013C1D:00000037" },
            UsbEvent { Kind::added, { 0, 0 } } },
        RecordCase {
            "UsbInterfaceIsNotReported", { "add", "usb", "usb_interface", "3c1d/37/100", "" }, std::nullopt },
        RecordCase { "OtherSubsystemIsNotReported", { "add", "input", "", "3c1d/37/100", "" }, std::nullopt },
        RecordCase { "BindIsNotReported", { "bind", "usb", "usb_device", "3c1d/37/100", "" }, std::nullopt },
        RecordCase { "ChangeIsNotReported", { "change", "hidraw", "", "3c1d/37/100", "" }, std::nullopt }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UsbHotplugFilter, PassesTheVendorTheUnknownAndEverythingForVendorZero)
{
    const UsbEvent ours { Kind::added, { maker, 0x37 } };
    const UsbEvent theirs { Kind::removed, { other, 0xC52B } };
    const UsbEvent unknown { Kind::removed, { 0, 0 } };
    EXPECT_TRUE(UsbHotplugMonitor::passes(ours, maker));
    EXPECT_FALSE(UsbHotplugMonitor::passes(theirs, maker));
    // Ids of zero pass because a removal can come without ids, and dropping it would hide the loss
    // of one of the vendor's devices.
    EXPECT_TRUE(UsbHotplugMonitor::passes(unknown, maker));
    EXPECT_TRUE(UsbHotplugMonitor::passes(theirs, 0));
}

// True when the descriptor has an event within the given time. A timeout (0) and a poll error (-1)
// both read as false, and a patience of zero only asks for the present state.
bool readable(int fd, std::chrono::milliseconds patience)
{
    pollfd watched { fd, POLLIN, 0 };
    return ::poll(&watched, 1, static_cast<int>(patience.count())) == 1;
}

class UsbHotplug : public ::testing::Test {
protected:
    UsbHotplug()
    {
        auto owned = std::make_unique<PushedUsbEventSource>();
        // Taken before the move, since the monitor owns the source from then on. The pointer is
        // valid only while that monitor lives.
        source = owned.get();
        monitor = std::make_unique<UsbHotplugMonitor>(
            std::move(owned), maker, [this](const UsbEvent& event) { seen.push_back(event); });
    }

    PushedUsbEventSource* source;
    std::unique_ptr<UsbHotplugMonitor> monitor;
    std::vector<UsbEvent> seen;
};

TEST_F(UsbHotplug, ReportsTheVendorsAttachedDevicesAsArrivals)
{
    // Two devices with the same ids are two arrivals, so the repeated 0x37 must not be merged.
    source->setAttached({ { maker, 0x37 }, { other, 0xC52B }, { maker, 0x37 }, { maker, 0x4A } });
    monitor->reportAttached();
    EXPECT_EQ(seen,
        (std::vector<UsbEvent> { { Kind::added, { maker, 0x37 } }, { Kind::added, { maker, 0x37 } },
            { Kind::added, { maker, 0x4A } } }));
}

TEST_F(UsbHotplug, PushedEventsArriveThroughTheWatchedDescriptor)
{
    EXPECT_FALSE(readable(monitor->fd(), std::chrono::milliseconds(0)));
    std::thread plugger([this] {
        source->push({ Kind::added, { maker, 0x38 } });
        source->push({ Kind::added, { other, 0xC52B } });
        source->push({ Kind::removed, { 0, 0 } });
        source->push({ Kind::removed, { maker, 0x38 } });
    });
    // Joining first ensures that the four events are queued, so a single dispatch has to deliver
    // the whole batch in order.
    plugger.join();
    ASSERT_TRUE(readable(monitor->fd(), std::chrono::seconds(5)));
    monitor->dispatch();
    EXPECT_EQ(seen,
        (std::vector<UsbEvent> { { Kind::added, { maker, 0x38 } }, { Kind::removed, { 0, 0 } },
            { Kind::removed, { maker, 0x38 } } }));
    // Dispatch must also leave the descriptor unreadable, or a poll loop would spin; a further
    // dispatch then delivers nothing.
    EXPECT_FALSE(readable(monitor->fd(), std::chrono::milliseconds(0)));
    monitor->dispatch();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UsbHotplug, AHandlerThatDestroysTheMonitorEndsTheDelivery)
{
    int calls = 0;
    auto owned = std::make_unique<PushedUsbEventSource>();
    // Both events wait in the source before the monitor exists, so one is still undelivered when
    // the handler runs.
    owned->push({ Kind::added, { maker, 0x37 } });
    owned->push({ Kind::added, { maker, 0x38 } });
    std::unique_ptr<UsbHotplugMonitor> doomed;
    doomed = std::make_unique<UsbHotplugMonitor>(std::move(owned), maker, [&](const UsbEvent&) {
        ++calls;
        // Destroys the monitor while its own dispatch is still running, so dispatch may not touch
        // the monitor or deliver the second event after this call returns.
        doomed.reset();
    });
    doomed->dispatch();
    EXPECT_EQ(calls, 1);
}

TEST(UdevUsbEvents, TheSystemSourceAnswersWithoutWaiting)
{
    // udev may be missing here (a container): the source then warns once and reports nothing. Either
    // way every call returns at once, and what enumeration finds are arrivals.
    UdevUsbEventSource source;
    // With no udev or no device the loop body never runs, and the test still passes.
    for (const UsbEvent& event : source.attached()) {
        EXPECT_EQ(event.kind, Kind::added);
    }
    source.take();
    UsbHotplugMonitor monitor(UsbHotplugMonitor::systemSource(), maker, [](const UsbEvent&) {});
    monitor.reportAttached();
    monitor.dispatch();
}

} // namespace
} // namespace qoru::platform
