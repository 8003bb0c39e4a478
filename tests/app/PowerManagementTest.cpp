// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PowerManagement.h"

#include "../platform/PrivateSystemBus.h"
#include "AmpBench.h"
#include "MessageLoop.h"
#include "platform/ActivityLock.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace qoru::vael::ui {
namespace {

using platform::ActivityLock;
using sim::AmpModel;
using testing::pump_posted;
using testing::pump_until;

// Checks how PowerManagement holds an ActivityLock while an amplifier is connected, and how it
// turns logind's sleep signals into `resumed`. This fixture points the system bus address at a
// socket path that does not exist, so the lock tests hear no wakes; PowerManagementWakes points it
// at a private bus on which a Sender plays logind. Both addresses are set by fixture members,
// before a test body makes its PowerManagement. Lock counts are compared with the count taken when
// the test began.
class PowerManagementOnAmps : public testing::AmpBench {
protected:
    void TearDown() override
    {
        // PowerManagement was made from *deviceState, so it goes before the bench is taken down.
        power.reset();
        AmpBench::TearDown();
    }

    // No wake may come from the machine's own bus.
    qoru::testing::ScratchDirectory scratch { "vael-nobus" };
    // Declared after `scratch`, whose path it needs; "none" is never created in that folder.
    qoru::testing::SystemBusAddress noBus { "unix:path=" + (scratch.path() / "none").string() };
    std::unique_ptr<PowerManagement> power;
};

TEST_F(PowerManagementOnAmps, HoldsOneActivityLockExactlyWhileAnAmplifierIsConnected)
{
    const auto before = ActivityLock::held();
    start();
    power = std::make_unique<PowerManagement>(*deviceState);
    EXPECT_EQ(ActivityLock::held(), before);

    const auto amp = plug(AmpModel::BrantorVX50);
    ASSERT_TRUE(waitSynchronised(AmpModel::BrantorVX50));
    EXPECT_EQ(ActivityLock::held(), before + 1);

    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    EXPECT_EQ(ActivityLock::held(), before);
    deviceState->disconnect(); // nothing connected: nothing to release
    EXPECT_EQ(ActivityLock::held(), before);
}

TEST_F(PowerManagementOnAmps, MadeWhileConnectedItHoldsTheLockAtOnceAndReleasesItWhenDestroyed)
{
    const auto before = ActivityLock::held();
    // Plugged before start(), so the connection exists before PowerManagement does and no later
    // change of state can be what takes the lock.
    const auto amp = plug(AmpModel::DravikVX25);
    start();
    ASSERT_TRUE(waitSynchronised(AmpModel::DravikVX25));
    power = std::make_unique<PowerManagement>(*deviceState);
    EXPECT_EQ(ActivityLock::held(), before + 1);
    power.reset();
    EXPECT_EQ(ActivityLock::held(), before);
}

class PowerManagementWakes : public testing::AmpBench {
protected:
    qoru::testing::PrivateBus bus;
    // Needs the address of `bus`, so it must stay declared after it.
    qoru::testing::SystemBusAddress pointed { bus.address() };
};

TEST_F(PowerManagementWakes, EachWakeFromLogindEmitsResumedOnceOnTheMessageThreadAndNoneAfterDestruction)
{
    start();
    auto power = std::make_unique<PowerManagement>(*deviceState);
    // Shared with the slot by value, so the counter outlives whichever of the two goes first.
    auto wakes = std::make_shared<int>(0);
    power->resumed.connect([wakes] {
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        ++*wakes;
    });
    qoru::testing::Sender logind(bus.address(), true);
    // logind sends true before the machine sleeps and false after it wakes; the pair must count as
    // one wake, not two.
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(pump_until([&] { return *wakes == 1; }));
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(pump_until([&] { return *wakes == 2; }));
    // Gives a surplus emission the chance to arrive before the count is checked again.
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(*wakes, 2);

    // This wake may still be on its way when the object is destroyed; the count must stay at 2
    // even so.
    logind.prepareForSleep(false);
    power.reset();
    ASSERT_TRUE(pump_posted());
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(*wakes, 2);
}

TEST_F(PowerManagementWakes, ASlotMayDestroyThePowerManagement)
{
    start();
    auto power = std::make_unique<PowerManagement>(*deviceState);
    // The slot destroys the object whose signal is being emitted. Two wakes are sent, so the
    // second can arrive when the object is already gone.
    power->resumed.connect([&] { power.reset(); });
    qoru::testing::Sender logind(bus.address(), true);
    logind.prepareForSleep(false);
    logind.prepareForSleep(false);
    ASSERT_TRUE(pump_until([&] { return power == nullptr; }));
    ASSERT_TRUE(pump_posted());
}

} // namespace
} // namespace qoru::vael::ui
