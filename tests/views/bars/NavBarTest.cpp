// SPDX-License-Identifier: GPL-3.0-or-later
// The two navigation columns and the preset header on the real application state: the Settings row
// against the bank selection, the arrow keys of the bank list, the bank rows' connection and toggle,
// the preset column's header and list, and the edit-mode buttons across bank changes.
#include "app/DeviceListItemObject.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "views/bars/MainNavBar.h"
#include "views/bars/PresetNavBar.h"

#include "ViewBench.h"

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::pump_posted;
using ui::testing::pump_until;

// Runs the two navigation columns side by side on one shared application state, so a change made
// through one can be checked in the other. The main column's rows set the view and the bank, and
// the preset column shows the header, list and buttons that belong to them. A selection in the
// bank list takes effect through a posted message, so those tests pump the message loop before
// they look, while a property set directly is checked at once. Both columns are built from the
// bench's objects, so they come after its set-up and go before its tear-down.
class NavBarTest : public ui::testing::ViewBench {
protected:
    void SetUp() override
    {
        ViewBench::SetUp();
        mainBar = std::make_unique<MainNavBar>(navigation, *devices, resources);
        mainBar->setBounds(0, 0, 172, 724);
        mainBar->setVisible(true);
        presetBar = std::make_unique<PresetNavBar>(navigation, *devices, resources);
        presetBar->setBounds(172, 0, 256, 724);
        presetBar->setVisible(true);
        // Delivers what was posted while the columns were built, so that a test's own pump is not
        // mixed up with start-up messages.
        ASSERT_TRUE(pump_posted());
    }
    void TearDown() override
    {
        // The columns go first: the base class then destroys the device list, whose preset lists
        // the preset column uses as list models.
        presetBar.reset();
        mainBar.reset();
        ViewBench::TearDown();
    }

    // A list box has components only for rows it currently shows, so the lookup can give null.
    // Throwing makes the test fail with the row's number instead of crashing on a null reference.
    DeviceListItemView& bankRow(int row)
    {
        auto* component
            = dynamic_cast<DeviceListItemView*>(mainBar->deviceList().getComponentForRowNumber(row));
        if (component == nullptr)
            throw std::runtime_error("no bank row " + std::to_string(row));
        return *component;
    }
    PresetHeaderBarComponent& header() { return presetBar->header(); }
    // A property that was never set reads as an empty string, so a component without a help title
    // fails the comparison and does not throw.
    juce::String helpTitle(const juce::Component& component)
    {
        return component.getProperties()[spec::info::title_property].toString();
    }

    std::unique_ptr<MainNavBar> mainBar;
    std::unique_ptr<PresetNavBar> presetBar;
};

TEST_F(NavBarTest, TheSettingsRowAndTheBankRowsTakeTurns)
{
    // The amplifier bank in row 0 starts out selected, so the -1 below is a real change: it is how
    // the model reports that no single row is selected.
    EXPECT_EQ(devices->singleSelectedRow(), 0);
    mainBar->selectSettings();
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(navigation.view.value(), Navigation::View::settings);
    EXPECT_EQ(mainBar->deviceList().getNumSelectedRows(), 0);
    EXPECT_EQ(devices->singleSelectedRow(), -1);
    EXPECT_TRUE(mainBar->settingsItem().selected.value());
    EXPECT_EQ(mainBar->settingsItem().titleLabel().findColour(juce::Label::textColourId),
        spec::global::selected_font_color);
    EXPECT_EQ(helpTitle(mainBar->settingsItem()), spec::info::settings_title);

    // Selecting a bank is all it takes to leave the settings: the view, the Settings row's mark
    // and colour, and the bank are all expected after the same pump.
    mainBar->deviceList().selectRow(1);
    EXPECT_EQ(navigation.view.value(), Navigation::View::settings) << "posted, not at once";
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(navigation.view.value(), Navigation::View::overview);
    EXPECT_FALSE(mainBar->settingsItem().selected.value());
    EXPECT_EQ(mainBar->settingsItem().titleLabel().findColour(juce::Label::textColourId),
        spec::global::unselected_font_color);
    EXPECT_EQ(devices->bank.value(), PresetBank::Factory);
}

TEST_F(NavBarTest, ArrowKeysOnTheBankListMoveThePresetSelectionNeverTheBank)
{
    const auto amp = connect();
    ASSERT_TRUE(pump_posted());
    PresetListViewModel& presetsShown = devices->presetsForBank(PresetBank::Amp);
    // Starting at preset row 4 leaves room both ways: one key down gives 5, then two keys up give
    // 3, while the bank list stays on its row 0.
    presetsShown.selectSingleRow(4, false);
    ASSERT_EQ(devices->singleSelectedRow(), 0);
    int forwarded = 0;
    auto counting = navigation.listKeyPressed.connect([&](const juce::KeyPress&) { ++forwarded; });

    // The key goes straight to the handler, so no window or keyboard focus is needed. The result
    // true means the key was used up here, which keeps the bank list from moving its own
    // selection.
    EXPECT_TRUE(mainBar->deviceList().keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(devices->singleSelectedRow(), 0);
    EXPECT_EQ(devices->bank.value(), PresetBank::Amp);
    EXPECT_EQ(forwarded, 1);
    EXPECT_EQ(presetsShown.singleSelectedRow(), 5);

    EXPECT_TRUE(mainBar->deviceList().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_TRUE(mainBar->deviceList().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(devices->singleSelectedRow(), 0);
    EXPECT_EQ(presetsShown.singleSelectedRow(), 3);
    EXPECT_FALSE(mainBar->deviceList().keyPressed(juce::KeyPress('a'))) << "other keys go to the list";
    // One key down and two keys up make 3; the letter was refused and did not add to the count.
    EXPECT_EQ(forwarded, 3);
}

TEST_F(NavBarTest, BankRowsShowTheConnectionAndAToggleThatFollowsIt)
{
    // Both references are used until the end of the test, across connecting and unplugging, so it
    // relies on the list updating these same row views in place.
    DeviceListItemView& amps = bankRow(0);
    DeviceListItemView& factory = bankRow(1);
    EXPECT_EQ(amps.titleLabel().getText(), "My Amp Presets");
    EXPECT_EQ(amps.subLabel().getText(), "Disconnected");
    EXPECT_TRUE(amps.indicator().isVisible());
    EXPECT_FALSE(amps.indicator().connected.value());
    // The second line starts at 63 beside a visible indicator and at 48 in the row that hides it,
    // a difference of 15 pixels.
    EXPECT_EQ(amps.subLabel().getX(), 63);
    EXPECT_EQ(factory.subLabel().getText(), "Auto-Audition:");
    EXPECT_EQ(factory.subLabel().getX(), 48);
    EXPECT_FALSE(factory.indicator().isVisible());
    EXPECT_TRUE(factory.optionButton().isVisible());
    EXPECT_FALSE(factory.optionButton().isEnabled()) << "no amplifier";
    EXPECT_EQ(factory.optionButton().getButtonText(), "On") << "the setting as it is";

    const auto amp = connect();
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(amps.subLabel().getText(), "Brantor VX25");
    // Text widths are fractional, so the expected width is rounded up; rounding down could cut the
    // last letter.
    EXPECT_EQ(amps.subLabel().getWidth(),
        static_cast<int>(std::ceil(amps.subLabel().getFont().getStringWidthFloat("Brantor VX25"))))
        << "the line is as wide as the new name";
    EXPECT_TRUE(amps.indicator().connected.value());
    EXPECT_TRUE(factory.optionButton().isEnabled());
    EXPECT_EQ(factory.optionButton().getButtonText(), "On");

    // triggerClick only posts the click, so the loop has to run until the setting has really
    // changed.
    factory.optionButton().triggerClick();
    ASSERT_TRUE(pump_until([&] { return !signalChain->autoAudition.value(); }));
    EXPECT_EQ(factory.optionButton().getButtonText(), "Off");
    EXPECT_EQ(factory.optionButton().getWidth(),
        static_cast<int>(std::ceil(factory.optionButton().getButtonFont().getStringWidthFloat("Off"))));

    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    // The wait covers the connection itself; this pump lets the rows receive what was posted
    // because of it.
    ASSERT_TRUE(pump_posted());
    EXPECT_FALSE(factory.optionButton().isEnabled());
    // There is no pump after this set: the button's text must follow the value directly, even
    // while the button is disabled.
    signalChain->autoAudition.set(true);
    EXPECT_EQ(factory.optionButton().getButtonText(), "On") << "a disabled link still tells the setting";
}

TEST_F(NavBarTest, AnEmptyRowObjectDropsTheBindingsAndKeepsTheTexts)
{
    DeviceListItemView row;
    auto object = std::make_shared<DeviceListItemObject>(resources, "First", "iconamp", nullptr, "");
    row.itemObject.set(object);
    // The test still owns the object after the row lets go of it, so the new title below is really
    // sent out and would show if the row were still bound.
    row.itemObject.set(nullptr);
    object->title.set("Changed");
    EXPECT_EQ(row.titleLabel().getText(), "First");
}

TEST_F(NavBarTest, ThePresetColumnFollowsTheViewAndTheBank)
{
    EXPECT_TRUE(header().isVisible());
    // The list's frame starts under the 76 pixel header and is 724 - 76 = 648 high. In the
    // settings view the header is hidden and the frame takes all 724.
    EXPECT_EQ(presetBar->presetList().getParentComponent()->getBounds(),
        juce::Rectangle<int>(0, 76, 256, 724 - 76));
    // Comparing addresses proves that the column shows the bank's own list model, so selection and
    // edit mode are shared with it.
    EXPECT_EQ(presetBar->presetList().getModel(), &devices->presetsForBank(PresetBank::Amp));
    EXPECT_EQ(helpTitle(presetBar->presetList()), spec::info::my_amp_presets_title);

    navigation.view.set(Navigation::View::settings);
    EXPECT_FALSE(header().isVisible());
    EXPECT_EQ(
        presetBar->presetList().getParentComponent()->getBounds(), juce::Rectangle<int>(0, 0, 256, 724));
    navigation.view.set(Navigation::View::overview);
    EXPECT_TRUE(header().isVisible());

    mainBar->deviceList().selectRow(1);
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(presetBar->presetList().getModel(), &devices->presetsForBank(PresetBank::Factory));
    EXPECT_EQ(helpTitle(presetBar->presetList()), spec::info::factory_presets_title);
    mainBar->deviceList().selectRow(0);
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(presetBar->presetList().getModel(), &devices->presetsForBank(PresetBank::Amp));
}

TEST_F(NavBarTest, EditModeButtonsFollowTheBankAndTheAmplifierListsEditMode)
{
    EXPECT_TRUE(header().plusButton().isVisible());
    EXPECT_TRUE(header().editButton().isVisible());
    EXPECT_FALSE(header().doneButton().isVisible());

    header().editButton().triggerClick();
    // The edit mode is kept in the amplifier list's model, not in the header, which is why it
    // survives the bank changes below.
    ASSERT_TRUE(pump_until([&] { return devices->presetsForBank(PresetBank::Amp).editMode.value(); }));
    EXPECT_FALSE(header().plusButton().isVisible());
    EXPECT_FALSE(header().editButton().isVisible());
    EXPECT_TRUE(header().doneButton().isVisible());
    // The button spans 177 to 242, leaving 14 pixels at the right edge. The edit button further
    // down ends at the same 242: 256 - 58 + 44.
    EXPECT_EQ(header().doneButton().getBounds(), juce::Rectangle<int>(256 - 79, 16, 65, 44));

    mainBar->deviceList().selectRow(1);
    ASSERT_TRUE(pump_posted());
    // The factory bank offers none of the three buttons, although the amplifier list is still
    // being edited.
    EXPECT_FALSE(header().plusButton().isVisible());
    EXPECT_FALSE(header().editButton().isVisible());
    EXPECT_FALSE(header().doneButton().isVisible());

    mainBar->deviceList().selectRow(0);
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(header().doneButton().isVisible()) << "the amplifier list is still in its edit mode";

    devices->presetsForBank(PresetBank::Amp).editMode.set(false);
    EXPECT_TRUE(header().plusButton().isVisible()) << "at once, from elsewhere";
    EXPECT_EQ(header().plusButton().getBounds(), juce::Rectangle<int>(256 - 106, 16, 44, 44));
    EXPECT_EQ(header().editButton().getBounds(), juce::Rectangle<int>(256 - 58, 16, 44, 44));
}

} // namespace
