// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"
#include "app/Navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace qoru::vael::ui {
namespace {

// Pins the application's fixed texts, read through static calls without building an App, and
// checks that the navigation view starts at the overview and notifies only on a change.
TEST(AppIdentity, FixedTextsOfTheBuildWithoutAnyApp)
{
    EXPECT_EQ(App::name(), "Talsen Vael VX Desktop");
    EXPECT_EQ(App::version(), "1.5.0");
    EXPECT_EQ(App::versionWithBuild(), "1.5.0.10743");
    EXPECT_EQ(App::buildYear(), "2022");
    EXPECT_FALSE(App::manufacturer().empty());
    EXPECT_TRUE(App::productionBuild());
    // A search limited to position 0 makes this a prefix test: 1.5.0.10743 must begin with 1.5.0.
    EXPECT_EQ(App::versionWithBuild().rfind(App::version(), 0), 0u);
}

TEST(NavigationState, StartsAtTheOverviewAndAnnouncesOnlyChanges)
{
    Navigation navigation;
    std::vector<Navigation::View> seen;
    auto connection = navigation.view.connect([&](const Navigation::View& view) { seen.push_back(view); });
    EXPECT_EQ(navigation.view.value(), Navigation::View::overview);
    // Two of the four sets repeat the current view, so only settings and effectDetail are
    // recorded.
    navigation.view.set(Navigation::View::overview);
    navigation.view.set(Navigation::View::settings);
    navigation.view.set(Navigation::View::settings);
    navigation.view.set(Navigation::View::effectDetail);
    EXPECT_EQ(seen, (std::vector { Navigation::View::settings, Navigation::View::effectDetail }));
    connection.disconnect();
}

} // namespace
} // namespace qoru::vael::ui
