// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestEnvironment.h"

#include "../cloud/LoopbackSettings.h"
#include "../platform/ScratchDirectory.h"
#include "MessageLoop.h"
#include "app/VaelAnalytics.h"
#include "cloud/ServiceSettings.h"

#include <cstdlib>

namespace qoru::vael::ui::testing {

namespace {
auto* const environment
    = static_cast<AppTestEnvironment*>(::testing::AddGlobalTestEnvironment(new AppTestEnvironment));
}

AppTestEnvironment& AppTestEnvironment::get()
{
    return *environment;
}

void AppTestEnvironment::SetUp()
{
    scratch = std::make_unique<qoru::testing::ScratchDirectory>("vael-app-config");
    ::setenv("XDG_CONFIG_HOME", scratch->path().c_str(), 1);
    cloud = std::make_unique<sim::SimCloud>();
    cloud->setAnalyticsCredentials(credentials);
    connect::ServiceSettings::install(connect::testing::loopback_settings(*cloud));
    ::setenv("VAEL_ANALYTICS_CREDENTIALS", credentials, 1);
}

void AppTestEnvironment::TearDown()
{
    // What the tests queued goes out before the services close (a send that reaches a closing
    // service breaks its connection), and the client has taken the last answer in before the
    // process ends: a synchronous send returns once its answer is in.
    flushAnalytics();
    analytics::VaelAnalytics::instance().track("Test Environment Closing", {}, true);
    connect::ServiceSettings::install(connect::ServiceSettings::defaults());
    ::unsetenv("VAEL_ANALYTICS_CREDENTIALS");
    cloud.reset();
    scratch.reset();
}

std::filesystem::path AppTestEnvironment::configHome() const
{
    return scratch->path();
}

std::vector<nlohmann::json> AppTestEnvironment::tracked(const std::string& event)
{
    std::vector<nlohmann::json> bodies;
    for (const auto& request : analytics().requests()) {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (request.path == "/v1/track" && body.is_object() && body.value("event", "") == event)
            bodies.push_back(std::move(body));
    }
    return bodies;
}

bool AppTestEnvironment::flushAnalytics()
{
    const std::string marker = "Test Marker " + std::to_string(++markers);
    analytics::VaelAnalytics::instance().track(marker, {});
    // Events go out side by side, so the marker's arrival alone does not mean that the events
    // before it have arrived; the client says when every request has ended.
    return pump_until(
        [&] { return !tracked(marker).empty() && analytics::VaelAnalytics::instance().allSent(); });
}

} // namespace qoru::vael::ui::testing
