// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SimCloud.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qoru::testing {
class ScratchDirectory;
}

namespace qoru::vael::ui::testing {

// What every application-state test binary runs in, set up once before its first test: a private
// $XDG_CONFIG_HOME (the application's preference file is fixed at its first use, so it must not be
// the user's), and the local cloud services (sim/cloud): every deployment's sign-in, account, user
// and product services point at them, and the process's analytics facade sends to their analytics
// service with the test credentials. Nothing reaches a real service.
class AppTestEnvironment : public ::testing::Environment {
public:
    static constexpr const char* credentials = "dGVzdC13cml0ZS1rZXk6"; // invented, already encoded

    static AppTestEnvironment& get();

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path configHome() const;
    sim::SimCloud& services() { return *cloud; }
    sim::SimService& analytics() { return cloud->analytics(); }

    // The bodies of the track requests recorded for `event`, in arrival order.
    std::vector<nlohmann::json> tracked(const std::string& event);

    // Sends a marker event through the process's facade and waits until it has arrived: the events
    // queued before it have been sent by then. False when it did not arrive.
    bool flushAnalytics();

private:
    std::unique_ptr<qoru::testing::ScratchDirectory> scratch;
    std::unique_ptr<sim::SimCloud> cloud;
    int markers = 0;
};

} // namespace qoru::vael::ui::testing
