// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimulatedUsb.h"
#include "app/DeviceState.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/DeviceInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

// The application state on simulated amplifiers: the real connection manager (with a short
// acknowledgement time-out) and a DeviceState whose USB observers read the simulated bus. Plug and
// unplug amplifiers through `usb`, build the device state with start() (before or after plugging),
// and wait on the message loop. Models of this layer that take the manager and the device state
// build on this fixture. Everything is torn down, and every amplifier unplugged, after each test.
class AmpBench : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the device state (its observers report the attached amplifiers once the loop runs).
    void start();
    // Destroys it.
    void stop();

    sim::SimAmp::Plugged<sim::NormalModeAmp> plug(sim::AmpModel model, int reports = 1);

    // Waits until the device state shows `model` connected and its first synchronisation over.
    ::testing::AssertionResult waitSynchronised(sim::AmpModel model);
    // Waits until the device state shows no connection.
    ::testing::AssertionResult waitDisconnected();

    // The connection manager's listing of a simulated model.
    static interface::DeviceInfo infoOf(sim::AmpModel model);

    // How many connections the manager has opened so far.
    int connectionsStarted() const;

    std::unique_ptr<interface::VaelDeviceConnectionManager> manager;
    SimulatedUsb usb;
    std::unique_ptr<DeviceState> deviceState;

private:
    struct Counter;
    std::shared_ptr<Counter> started;
};

} // namespace qoru::vael::ui::testing
