// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/ServiceSettings.h"
#include "cloud/SimCloud.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qoru::segment::testing {

/// The local analytics service over TLS, installed as the service settings of the process.
class AnalyticsCloud : public ::testing::Test {
protected:
    static constexpr const char* credentials = "dGVzdC13cml0ZS1rZXk6"; // invented, already encoded
    static constexpr std::chrono::milliseconds patience = qoru::test::deadline(std::chrono::seconds(20));

    void SetUp() override
    {
        sim.setAnalyticsCredentials(credentials);
        auto settings = connect::ServiceSettings::defaults();
        settings.analytics_base_uri = analytics().baseUri();
        settings.ca_file = sim.caFile();
        connect::ServiceSettings::install(settings);
    }

    void TearDown() override { connect::ServiceSettings::install(connect::ServiceSettings::defaults()); }

    sim::SimService& analytics() { return sim.analytics(); }

    /// Waits for `count` requests and returns them; fails the test when they do not come.
    std::vector<sim::RecordedRequest> waitForRequests(std::size_t count)
    {
        EXPECT_TRUE(analytics().waitForRequests(count, patience)) << "expected " << count << " requests";
        return analytics().requests();
    }

    /// The body of the one recorded request to `path` whose `key` holds `value`.
    std::optional<nlohmann::json> bodyOf(
        const std::string& path, const std::string& key, const std::string& value)
    {
        for (const auto& request : analytics().requests()) {
            auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (request.path == path && body.is_object() && body.value(key, "") == value) {
                return body;
            }
        }
        return std::nullopt;
    }

    sim::SimCloud sim;
};

} // namespace qoru::segment::testing
