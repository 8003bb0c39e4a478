// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmpBench.h"

#include "MessageLoop.h"
#include "hid/SimHidRegistry.h"

#include <atomic>
#include <chrono>

namespace qoru::vael::ui::testing {

using namespace std::chrono_literals;
using interface::DeviceInfo;
using interface::DeviceSpecificModel;

// Runs a real connection manager and a device state against simulated USB amplifiers, and lets
// tests wait on the message loop for a given state. SetUp builds only the manager and subscribes a
// shared counter to its connection starts; the device state exists between start() and stop(), so
// both wait functions need start() first. TearDown goes in reverse: the device state, which is
// built on the manager, goes first, then the subscription, the manager and the simulated registry,
// and last the posted work is pumped.
struct AmpBench::Counter {
    std::atomic<int> count { 0 };
};

void AmpBench::SetUp()
{
    interface::VaelDeviceConnectionManager::Options options;
    // Long enough that a loaded or sanitised run never times out by accident.
    options.ackTimeout = 1500ms;
    options.restoreTimeout = 5s;
    manager = std::make_unique<interface::VaelDeviceConnectionManager>(options);
    started = std::make_shared<Counter>();
    // The counter's address is the subscription key that TearDown must pass again, and the
    // callback's own shared pointer keeps the counter alive for as long as the callback exists.
    manager->observable().subscribeConnectionStarted(
        started.get(), [counter = started](bool) { ++counter->count; });
}

void AmpBench::TearDown()
{
    stop();
    manager->observable().unsubscribe(started.get());
    manager.reset();
    sim::SimHidRegistry::instance().reset();
    // What the torn-down objects posted runs now, against nothing.
    pump_posted();
}

void AmpBench::start()
{
    deviceState = std::make_unique<DeviceState>(*manager, [this] { return usb.makeSource(); });
}

void AmpBench::stop()
{
    deviceState.reset();
}

sim::SimAmp::Plugged<sim::NormalModeAmp> AmpBench::plug(sim::AmpModel model, int reports)
{
    return usb.plug(model, {}, reports);
}

::testing::AssertionResult AmpBench::waitSynchronised(sim::AmpModel model)
{
    const auto expected = infoOf(model);
    const bool done = pump_until([&] {
        // The identity check keeps a different amplifier that is already synchronised from
        // satisfying the wait.
        return deviceState->connected.value() && deviceState->currentDevice.value() == expected
            && !deviceState->synchronizing.value();
    });
    if (done)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << expected.name << " not synchronised: connected " << deviceState->connected.value() << ", current "
        << deviceState->currentDevice.value().name << ", synchronizing "
        << deviceState->synchronizing.value();
}

::testing::AssertionResult AmpBench::waitDisconnected()
{
    // connectionStarted must be false too, so a connection that has started but is not yet
    // connected does not count as disconnected.
    if (pump_until(
            [&] { return !deviceState->connected.value() && !deviceState->connectionStarted.value(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still connected";
}

DeviceInfo AmpBench::infoOf(sim::AmpModel model)
{
    const auto& identity = sim::AmpIdentity::of(model);
    // Stays for a model without a case below.
    DeviceSpecificModel specific = DeviceSpecificModel::Unrecognized;
    switch (model) {
    case sim::AmpModel::BrantorVX25:
        specific = DeviceSpecificModel::BrantorVX25;
        break;
    case sim::AmpModel::BrantorVX40s:
        specific = DeviceSpecificModel::BrantorVX40s;
        break;
    case sim::AmpModel::BrantorVX50:
        specific = DeviceSpecificModel::BrantorVX50;
        break;
    case sim::AmpModel::DravikVX25:
        specific = DeviceSpecificModel::DravikVX25;
        break;
    }
    return DeviceInfo { specific, std::string(identity.name), identity.normalProductId };
}

int AmpBench::connectionsStarted() const
{
    return started->count.load();
}

} // namespace qoru::vael::ui::testing
