// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/LinkDriver.h"
#include "amp/SimAmp.h"
#include "hid/SimHidRegistry.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qoru::test {

/// One simulated amplifier plugged in and the editor's link open on it.
class SimAmpFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        driver.reset();
        sim::SimHidRegistry::instance().reset();
    }

    /// `ackTimeout` is the link's wait for an acknowledgement: a value from deadline().
    void plug(sim::AmpModel model, sim::SimAmp::PlugOptions options = {},
        std::chrono::milliseconds ackTimeout = deadline(std::chrono::milliseconds(1000)))
    {
        plugged = sim::SimAmp::plug(model, std::move(options));
        driver = std::make_unique<sim::LinkDriver>(ackTimeout);
        ASSERT_TRUE(driver->open(sim::AmpIdentity::of(model).normalProductId));
    }

    sim::NormalModeAmp& amp() { return *plugged->amp; }

    std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> plugged;
    std::unique_ptr<sim::LinkDriver> driver;
};

/// The commands among `kinds`: the link's own heartbeats (one a second, however long a test
/// waits) left out.
inline std::vector<int> withoutHeartbeats(std::vector<int> kinds)
{
    std::erase(kinds, static_cast<int>(TalsenMessageVX::kHeartbeat));
    return kinds;
}

/// The kinds of what arrived, in order.
inline std::vector<int> kindsOf(const sim::LinkDriver::Result& result)
{
    std::vector<int> kinds;
    for (const auto& received : result.received)
        kinds.push_back(received.kind);
    return kinds;
}

} // namespace qoru::test
