// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UsbObserver.h"

#include "MessageLoop.h"
#include "SimulatedUsb.h"
#include "base/MakerVendorId.h"
#include "hid/SimHidRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace qoru::platform {
// Drives UsbObserver with a simulated USB source and compares what it reports with an expected
// list. The fixture builds the observer, connects slots that append each arrival or removal to a
// shared log, and then pumps the message loop, since reports come from the loop and not from the
// call that caused them. Tests call observe() first, then feed events and pump before they read
// the log. Other tests cover the static id matching, devices attached before the observer existed,
// and an observer destroyed while reports are waiting or being delivered.
void PrintTo(const UsbId& id, std::ostream* out)
{
    *out << std::hex << id.vendorId << ":" << id.productId;
}
} // namespace qoru::platform

namespace qoru {
namespace {

using platform::UsbEvent;
using Kind = platform::UsbEvent::Kind;
using Id = UsbObserver::UsbId;
using vael::ui::testing::pump_until;
using vael::ui::testing::SimulatedUsb;

const std::uint16_t maker = maker_vendor_id();
constexpr std::uint16_t other = 0x046D;
constexpr std::uint16_t watchedProduct = 0x37;

// What an observer reported, in order: arrivals as +id, removals as -id.
struct Report {
    bool arrival;
    Id id;
    friend bool operator==(const Report&, const Report&) = default;
    friend void PrintTo(const Report& r, std::ostream* out)
    {
        *out << (r.arrival ? "+" : "-") << std::hex << r.id.vendorId << ":" << r.id.productId;
    }
};

class Observing : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The observer goes first, so none is alive while the simulated registry is being cleared.
        observer.reset();
        sim::SimHidRegistry::instance().reset();
    }

    void observe(std::vector<Id> ids)
    {
        observer = std::make_unique<UsbObserver>(std::move(ids), usb.makeSource());
        // Each slot holds its own share of the log, so the log lives as long as any slot that can
        // write to it.
        observer->deviceAdded.connect([log = reports](const Id& id) { log->push_back({ true, id }); });
        observer->deviceRemoved.connect([log = reports](const Id& id) { log->push_back({ false, id }); });
    }

    // Reports `event`, then a watched arrival, and waits for the latter: whatever the event gave is
    // in the log by then.
    std::vector<Report> afterReporting(const UsbEvent& event)
    {
        usb.report(event);
        // This relies on events being delivered in order: once the sentinel is logged, an event
        // that gave nothing is known to have been dropped and not merely late.
        usb.report({ Kind::added, sentinel });
        EXPECT_TRUE(pump_until([&] {
            return !reports->empty() && reports->back() == Report { true, sentinel };
        }));
        auto seen = *reports;
        // The log is still empty if the wait ran out with nothing reported, and pop_back on an
        // empty vector is undefined.
        if (!seen.empty())
            seen.pop_back();
        return seen;
    }

    // Must be among the ids given to observe(), or afterReporting() waits in vain. Its product
    // differs from watchedProduct, so it can't be mistaken for the event under test.
    const Id sentinel { maker, 0x46 };
    SimulatedUsb usb;
    std::unique_ptr<UsbObserver> observer;
    std::shared_ptr<std::vector<Report>> reports = std::make_shared<std::vector<Report>>();
};

struct EventCase {
    const char* name;
    UsbEvent event;
    std::vector<Report> expected;
};

class ObservedEvent : public Observing, public ::testing::WithParamInterface<EventCase> { };

TEST_P(ObservedEvent, IsReportedOnlyForAWatchedOrUnnamedDevice)
{
    observe({ { maker, watchedProduct }, sentinel });
    // Running the initial report now keeps it from mixing with the event that follows.
    ASSERT_TRUE(vael::ui::testing::pump_posted()); // the initial report: nothing attached
    EXPECT_EQ(afterReporting(GetParam().event), GetParam().expected);
}

// An event without ids has vendor and product zero. As a removal it is passed on as it stands, as
// -0:0, because the device that left can't be told; as an arrival it is dropped. Product 0x99
// shows that sharing the vendor is not enough.
INSTANTIATE_TEST_SUITE_P(Events, ObservedEvent,
    ::testing::Values(EventCase { "WatchedArrival", { Kind::added, { maker, watchedProduct } },
                          { { true, { maker, watchedProduct } } } },
        EventCase { "WatchedRemoval", { Kind::removed, { maker, watchedProduct } },
            { { false, { maker, watchedProduct } } } },
        EventCase { "RemovalWithoutIds", { Kind::removed, {} }, { { false, {} } } },
        EventCase { "ArrivalWithoutIds", { Kind::added, {} }, {} },
        EventCase { "OtherProductOfTheMaker", { Kind::added, { maker, 0x99 } }, {} },
        EventCase { "OtherVendorArrival", { Kind::added, { other, watchedProduct } }, {} },
        EventCase { "OtherVendorRemoval", { Kind::removed, { other, watchedProduct } }, {} }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UsbIdMatching, VendorZeroMatchesEveryVendorAndZeroIdsEveryDevice)
{
    const std::vector<Id> none;
    const std::vector<Id> everything { { 0, 0 } };
    const std::vector<Id> makers { { maker, 0x37 } };
    EXPECT_FALSE(UsbObserver::contains_match(none, { maker, 0x37 }));
    EXPECT_TRUE(UsbObserver::contains_match(everything, { other, 0x1234 }));
    EXPECT_TRUE(UsbObserver::contains_match(makers, { maker, 0x99 })); // the vendor alone
    EXPECT_FALSE(UsbObserver::contains_match(makers, { other, 0x37 }));
    EXPECT_TRUE(UsbObserver::matches(everything, { other, 0x1234 }));
    EXPECT_TRUE(UsbObserver::matches(everything, {}));
    EXPECT_TRUE(UsbObserver::matches(makers, { maker, 0x37 }));
    // The same ids passed contains_match above: that compares the vendor alone, while matches also
    // wants product 0x37.
    EXPECT_FALSE(UsbObserver::matches(makers, { maker, 0x99 }));
    EXPECT_FALSE(UsbObserver::matches(none, {}));
}

TEST_F(Observing, DevicesAttachedBeforehandArriveOnceTheLoopRuns)
{
    const auto first = usb.plug(sim::AmpModel::BrantorVX25);
    // Plugged between the two amplifiers and absent from the expected list, so a device in
    // firmware update mode must not be reported.
    const auto update = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX25);
    const auto second = usb.plug(sim::AmpModel::BrantorVX40s);
    observe({ { maker, watchedProduct }, sentinel });
    EXPECT_TRUE(reports->empty()) << "reported inside the constructor";
    ASSERT_TRUE(pump_until([&] { return reports->size() >= 2; }));
    // One more round after the second report, so that an unwanted third would show up in the
    // comparison.
    ASSERT_TRUE(vael::ui::testing::pump_posted());
    EXPECT_EQ(*reports,
        (std::vector<Report> {
            { true, SimulatedUsb::idOf(first.device) }, { true, SimulatedUsb::idOf(second.device) } }));
}

TEST_F(Observing, NothingIsDeliveredAfterDestructionNotEvenWhatWasWaiting)
{
    usb.plug(sim::AmpModel::BrantorVX25);
    observe({ { maker, watchedProduct } });
    usb.report({ Kind::removed, { maker, watchedProduct } });
    observer.reset(); // the initial report is still posted, the removal waits in the descriptor
    ASSERT_TRUE(vael::ui::testing::pump_posted());
    ASSERT_TRUE(vael::ui::testing::pump_posted());
    EXPECT_TRUE(reports->empty());
}

TEST_F(Observing, ASlotMayDestroyTheObserver)
{
    observe({ { maker, watchedProduct } });
    // Connected after the logging slot, which still records the arrival that ends the observer.
    observer->deviceAdded.connect([this](const Id&) { observer.reset(); });
    usb.report({ Kind::added, { maker, watchedProduct } });
    // A second arrival that would add another entry if anything were delivered after the observer
    // is gone.
    usb.report({ Kind::added, { maker, watchedProduct } });
    ASSERT_TRUE(pump_until([&] { return observer == nullptr; }));
    ASSERT_TRUE(vael::ui::testing::pump_posted());
    EXPECT_EQ(*reports, (std::vector<Report> { { true, { maker, watchedProduct } } }));
}

} // namespace
} // namespace qoru
