// SPDX-License-Identifier: GPL-3.0-or-later
// The amplifier chooser on simulated amplifiers: it follows the device state's list, reports each
// list to analytics, and lets "Connect" confirm only a real choice.
#include "AppTestEnvironment.h"
#include "DialogTestSupport.h"
#include "FactoryBench.h"
#include "MessageLoop.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::DeviceSpecificModel;
using qoru::vael::ui::testing::AppTestEnvironment;
using qoru::vael::ui::testing::FactoryBench;
using qoru::vael::ui::testing::ModalRun;
using qoru::vael::ui::testing::pump_until;
namespace sim = qoru::sim;

// Amplifiers are plugged into the bench first and the chooser is then created through the real
// factory, so it reads the same device state the application would. Analytics events are read back
// from the shared test environment, which is why tests compare counts before and after.
class ConnectionDialog : public FactoryBench {
protected:
    // Plugs amplifiers without connecting one: the device state asks for the chooser.
    void plugTwo()
    {
        // Plug order matters: the tests expect the rows and the reported names in this order.
        amps.push_back(plug(sim::AmpModel::BrantorVX25));
        amps.push_back(plug(sim::AmpModel::DravikVX25));
        // The device list changes through the message loop, so the chooser must not be opened
        // before both have arrived. A failed ASSERT here leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(pump_until([&] { return deviceState->availableDevices.value().size() == 2; }));
    }

    // The device lists reported so far, in order.
    std::vector<std::string> reportedLists()
    {
        // Events may still be queued, so they are flushed before they are counted.
        EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
        std::vector<std::string> lists;
        // An event without the list property adds an empty string, so it still counts as a report.
        for (const auto& event : AppTestEnvironment::get().tracked(analytics::event_device_available))
            lists.push_back(event["properties"].value(analytics::property_device_list, ""));
        return lists;
    }

    // Gives null if the factory returns nothing or a dialog of another type.
    std::shared_ptr<ConnectionDialogComponent> open()
    {
        return std::dynamic_pointer_cast<ConnectionDialogComponent>(
            factory->create(DialogFactory::Connection));
    }
};

TEST_F(ConnectionDialog, ListsTheAttachedAmplifiersAndFollowsTheList)
{
    plugTwo();
    // Earlier reports stay in the environment, so the checks below use before + 1 and before + 2
    // instead of fixed totals.
    const std::size_t before = reportedLists().size();
    const auto dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->connectionList.getNumRows(), 2);
    EXPECT_EQ(dialog->titleLabel.getText(), "Device Found");
    EXPECT_EQ(dialog->headerLabel.getText(), "Select device to connect");
    EXPECT_EQ(dialog->icon.getBounds(), juce::Rectangle<int>(176, 82, 57, 57));
    EXPECT_EQ(dialog->listView.getBounds(), juce::Rectangle<int>(15, 285, 378, 280));
    std::vector<std::string> lists = reportedLists();
    ASSERT_EQ(lists.size(), before + 1);
    // Each name is followed by a bar and the text starts with one, so two devices give three bars.
    EXPECT_EQ(lists.back(), "|Brantor VX25|Dravik VX25|");

    // Plugged while the chooser is open: the row count has to follow without reopening, and the
    // new list must be reported exactly once.
    amps.push_back(plug(sim::AmpModel::BrantorVX50));
    ASSERT_TRUE(pump_until([&] { return dialog->connectionList.getNumRows() == 3; }));
    lists = reportedLists();
    ASSERT_EQ(lists.size(), before + 2);
    EXPECT_EQ(lists.back(), "|Brantor VX25|Dravik VX25|Brantor VX50|");
}

// Goes through three states of one dialog: nothing chosen, a row chosen, and the choice lost when
// the list is rebuilt. Return must confirm in none but a chosen state, and selectedDevice() must
// give the row's device.
TEST_F(ConnectionDialog, ConnectsOnlyAChosenAmplifier)
{
    plugTwo();
    const auto dialog = open();
    EXPECT_FALSE(dialog->confirmButton.isEnabled());
    EXPECT_EQ(dialog->selectedDevice(), nullptr);

    // Rows count from 0, so row 1 is the second amplifier plugged.
    dialog->connectionList.selection(SelectionViewModel::makeSingleRowSelection(1));
    EXPECT_TRUE(dialog->confirmButton.isEnabled());
    ASSERT_NE(dialog->selectedDevice(), nullptr);
    EXPECT_EQ(dialog->selectedDevice()->model, DeviceSpecificModel::DravikVX25);

    // A rebuilt list has no selection: Connect is disabled again, so it cannot confirm nothing.
    amps.push_back(plug(sim::AmpModel::BrantorVX50));
    ASSERT_TRUE(pump_until([&] { return dialog->connectionList.getNumRows() == 3; }));
    EXPECT_EQ(dialog->selectedDevice(), nullptr);
    EXPECT_FALSE(dialog->confirmButton.isEnabled());
    {
        // This run has its own scope so that it is gone before the next one starts on the same
        // dialog.
        ModalRun run(*dialog);
        dialog->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // Proving that nothing happens costs the full wait, so it is kept to 200 ms.
        EXPECT_FALSE(run.finished(std::chrono::milliseconds(200))) << "Return confirms nothing";
    }

    // Row 2 exists only since the third amplifier was plugged, so this also shows that the rebuilt
    // list can be chosen from.
    dialog->connectionList.selection(SelectionViewModel::makeSingleRowSelection(2));
    ModalRun run(*dialog);
    dialog->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 101);
    EXPECT_EQ(dialog->selectedDevice()->model, DeviceSpecificModel::BrantorVX50);
}

// No row is selected here: cancelling must work while Connect is still disabled.
TEST_F(ConnectionDialog, EscapeCancels)
{
    plugTwo();
    const auto dialog = open();
    ModalRun run(*dialog);
    dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 100);
}

// Uses static functions only, so it needs no bench or simulated amplifier. Two models give the
// same key, and the keys are C strings, hence the comparison by content.
TEST(ConnectionDialogPictures, EachModelHasItsPictureAndTheVX40sSharesTheVX25s)
{
    EXPECT_STREQ(ConnectionDialogComponent::pictureKey(DeviceSpecificModel::BrantorVX25), "BrantorVX252x");
    EXPECT_STREQ(ConnectionDialogComponent::pictureKey(DeviceSpecificModel::BrantorVX40s), "BrantorVX252x");
    EXPECT_STREQ(ConnectionDialogComponent::pictureKey(DeviceSpecificModel::BrantorVX50), "BrantorVX502x");
    EXPECT_STREQ(ConnectionDialogComponent::pictureKey(DeviceSpecificModel::DravikVX25), "DravikVX252x");
    // With no devices only the opening bar is left.
    EXPECT_EQ(ConnectionDialogComponent::analyticsText({}), "|");
}

} // namespace
