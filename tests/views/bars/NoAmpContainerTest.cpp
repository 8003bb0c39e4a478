// SPDX-License-Identifier: GPL-3.0-or-later
// The no-amplifier screen: its column's place in containers of several heights, the help link and
// the Rescan button with the analytics events they send to the local analytics service.
#include "views/empty/NoAmpContainer.h"
#include "assets/Resources.h"
#include "toolkit/style/NoAmp.h"

#include "app/AppTestEnvironment.h"
#include "app/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::AppTestEnvironment;

// Checks the no-amplifier screen through the callbacks it is given, which record what they were
// asked to do and how many analytics events had arrived by then. A click is posted, so the tests
// pump until a callback has run, then flush the analytics before they count events. The analytics
// service is reached through one shared environment, so events are compared with a count taken
// before the click and not with fixed numbers.
class NoAmpContainerTest : public ::testing::Test {
protected:
    NoAmpContainer::Actions actions()
    {
        return { [this] { scans.push_back(AppTestEnvironment::get().tracked("Rescan Clicked").size()); },
            [this](const juce::URL& page) {
                // With false the address is turned into text without its query parameters.
                opened.push_back(page.toString(false));
                // Taken at the moment the page opens, so the test can tell whether the event came
                // before or after it.
                trackedWhenOpened = AppTestEnvironment::get().tracked("Help Link Clicked").size();
            },
            "https://support.example.test" };
    }

    Resources resources;
    std::vector<std::size_t> scans;
    std::vector<juce::String> opened;
    // Starts at a number unlike a real early count, so a page that was never opened does not look
    // like one opened with no events.
    std::size_t trackedWhenOpened = 99;
};

TEST_F(NoAmpContainerTest, TheColumnIsCentredAndCutEquallyWhenTheContainerIsLower)
{
    NoAmpContainer container(resources, actions());
    container.setBounds(0, 0, 900, 663);
    const juce::Component* column = container.title().getParentComponent();
    ASSERT_NE(column, nullptr);
    // The heights 35 + 298 + 86 + 44 add up to the column's 463, and (663 - 463) / 2 = 100 puts it
    // in the middle.
    EXPECT_EQ(column->getBounds(), juce::Rectangle<int>(0, 100, 900, 463));
    EXPECT_EQ(container.title().getBounds(), juce::Rectangle<int>(0, 0, 900, 35));
    EXPECT_EQ(container.picture().getBounds(), juce::Rectangle<int>(0, 35, 900, 298));
    EXPECT_EQ(
        container.instruction().getParentComponent()->getBounds(), juce::Rectangle<int>(0, 333, 900, 86));
    EXPECT_EQ(container.rescanButton().getBounds().getWidth(), 110);
    EXPECT_EQ(container.rescanButton().getBounds().getHeight(), 44);

    container.setBounds(0, 0, 900, 401);
    // A container of 401 is 62 too low for the column. It keeps its height and starts at (401 -
    // 463) / 2 = -31, so 31 pixels are lost at the top and 31 at the bottom.
    EXPECT_EQ(column->getBounds(), juce::Rectangle<int>(0, -31, 900, 463));
}

TEST_F(NoAmpContainerTest, TheHelpLinkOpensTheSupportPageThenTracksTheClick)
{
    NoAmpContainer container(resources, actions());
    const std::size_t before = AppTestEnvironment::get().tracked("Help Link Clicked").size();
    container.helpLink().triggerClick();
    ASSERT_TRUE(ui::testing::pump_until([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<juce::String> { "https://support.example.test/VaelSupport" });
    // An unchanged count means that the click's event had not arrived when the page was opened.
    EXPECT_EQ(trackedWhenOpened, before);
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked("Help Link Clicked");
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["properties"]["from"], "signal_chain");
}

TEST_F(NoAmpContainerTest, RescanTracksTheClickAndScans)
{
    NoAmpContainer container(resources, actions());
    const std::size_t before = AppTestEnvironment::get().tracked("Rescan Clicked").size();
    container.rescanButton().triggerClick();
    ASSERT_TRUE(ui::testing::pump_until([&] { return !scans.empty(); }));
    // The list gains an entry for each call, so this also rules out a second scan from the same
    // click.
    EXPECT_EQ(scans.size(), 1u);
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked("Rescan Clicked");
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["properties"]["from"], "signal_chain");
}

TEST_F(NoAmpContainerTest, ShowsItsTextsAndPictures)
{
    NoAmpContainer container(resources, actions());
    EXPECT_EQ(container.title().getText(), spec::no_amp::title_text);
    EXPECT_EQ(container.instruction().getText(), spec::no_amp::detail_text);
    EXPECT_EQ(container.helpLink().getButtonText(), spec::no_amp::help_link_text);
    EXPECT_EQ(container.rescanButton().getButtonText(), spec::no_amp::rescan_button_text);
    // An image that could not be loaded would be invalid, so this shows that the picture was found
    // among the resources.
    EXPECT_TRUE(container.picture().getImage().isValid());
    EXPECT_NE(container.rescanButton().getNormalImage(), nullptr);
}

} // namespace
