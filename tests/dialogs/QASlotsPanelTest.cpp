// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-access page: its banks and slots for the slot counts the amplifiers report (8 on the
// Brantor VX50, 2 on the others), the preset each slot names, a new report replacing every row,
// and what its header and buttons do.
#include "dialogs/settings/panels/QASlotsPanel.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "SettingsBench.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/QASlots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::AmpIndex;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::pump_posted;
namespace sim = qoru::sim;

// Puts the page on the settings bench. A test connects an amplifier, sends a slot report through
// `report()` and compares `shown()` with the expected rows.
class QuickAccessPage : public qoru::vael::ui::testing::SettingsBench {
protected:
    void SetUp() override
    {
        // The base class goes first because the page is built on the `settings` it provides.
        SettingsBench::SetUp();
        page = std::make_unique<QASlotsPanel>(*settings, dialog_resources());
        page->setBounds(0, 0, 682, 900);
    }
    void TearDown() override
    {
        // The page goes before the base class takes down the settings it was built on.
        page.reset();
        SettingsBench::TearDown();
    }

    // What the page shows, one entry per row: "Bank n", or the slot's letter, "|", its button text
    // and "^" when it has a top border.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> lines;
        // Bank headers and slots share one list of rows, and the cast tells them apart. A row of
        // any other type would be left out of the result without notice.
        for (const auto& row : page->shownRows()) {
            if (const auto* bank = dynamic_cast<QASlotsPanel::BankHeader*>(row.get()))
                lines.push_back(bank->label.getText().toStdString());
            else if (const auto* slot = dynamic_cast<QASlotsPanel::Slot*>(row.get()))
                lines.push_back(slot->label.getText().toStdString() + "|"
                    + slot->button.getButtonText().toStdString()
                    + (slot->border.value().getTop() == 1 ? "^" : ""));
        }
        return lines;
    }
    // Sends a slot report as if it came from the connected amplifier, so `connect()` has to come
    // first. The position in `slots` is the quick-access slot and the value is the preset's index,
    // with -1 for none. The posted messages are delivered before it returns, so the rows can be
    // compared straight away.
    void report(std::vector<AmpIndex> slots)
    {
        manager->currentVaelDevice().lock()->observable().notifyQASlots(
            qoru::vael::interface::QASlots { std::move(slots) });
        pump_posted();
    }
    std::string name(int slot) const
    {
        // Reads the name from the application's own preset list, so the tests do not depend on
        // particular preset names. `at()` throws for a slot the list does not have.
        return presets->presets.value()
            .at(static_cast<std::size_t>(slot))
            .presetInfo()
            .presetName()
            .displayName();
    }

    std::unique_ptr<QASlotsPanel> page;
};

// `slots` is the length of the report sent for that model, and it also picks the expected rows in
// the test.
struct LayoutCase {
    std::string name;
    sim::AmpModel model;
    std::size_t slots;
};

// The fixture is already a test class, so the parameter comes in through `WithParamInterface` and
// not through `TestWithParam`.
class QuickAccessLayouts : public QuickAccessPage, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(QuickAccessLayouts, GroupTheReportedSlotsInBanksOfFour)
{
    EXPECT_TRUE(shown().empty()) << "only the header before the first report";
    connect(GetParam().model);
    // Slots start out unassigned and the first two get presets. Index 6 must show as "07" and
    // index 59 as "60", while a slot left at -1 shows no text on its button.
    std::vector<AmpIndex> slots(GetParam().slots, -1);
    slots[0] = 6;
    slots[1] = 59;
    report(slots);
    const std::string first = "A|07: " + name(6) + "^";
    const std::string second = "B|60: " + name(59);
    std::vector<std::string> expected { "Bank 1", first, second };
    // Eight slots make two banks, with the letters starting again at "A" and the top border on the
    // first slot of each. Two slots make one bank of two rows, which is not filled up to four.
    if (GetParam().slots == 8)
        expected = { "Bank 1", first, second, "C|", "D|", "Bank 2", "A|^", "B|", "C|", "D|" };
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(page->header.label.getText(), "Footswitch Quick Access");
    EXPECT_EQ(page->header.getParentComponent(), &page->layout) << "the header stays";
}

INSTANTIATE_TEST_SUITE_P(QASlotsPanel, QuickAccessLayouts,
    ::testing::Values(LayoutCase { "EightSlotsOfTheVX50", sim::AmpModel::BrantorVX50, 8 },
        LayoutCase { "TwoSlotsOfTheVX25", sim::AmpModel::BrantorVX25, 2 }),
    CaseName {});

TEST_F(QuickAccessPage, ANewReportReplacesEveryRowAndButtonsAskForAPreset)
{
    connect(sim::AmpModel::BrantorVX25);
    report({ 3, -1 });
    // Row 0 is the bank header, so row 1 is slot A. The safe pointer turns null when the component
    // is deleted, which shows whether the row was replaced or merely given new text.
    juce::Component::SafePointer<juce::Component> before(page->shownRows().at(1).get());
    report({ -1, 4 });
    EXPECT_EQ(shown(), (std::vector<std::string> { "Bank 1", "A|^", "B|05: " + name(4) }));
    EXPECT_EQ(before.getComponent(), nullptr) << "rebuilt, the old rows gone";

    std::vector<unsigned long> asked;
    const auto connection
        = settings->browseForQaSlot.connect([&](unsigned long slot) { asked.push_back(slot); });
    // Row 2 is slot B, and the signal must carry its index from 0 across the slots, so 1. The
    // reference cast throws if the row is not a slot. The click is posted, hence the pump before
    // the check.
    dynamic_cast<QASlotsPanel::Slot&>(*page->shownRows().at(2)).button.triggerClick();
    pump_posted();
    EXPECT_EQ(asked, std::vector<unsigned long> { 1 });
}

TEST_F(QuickAccessPage, TheHeaderReturnsToTheListOnlyWhenElsewhere)
{
    int changes = 0;
    const auto connection = settings->category.connect([&](const Settings::Category&) { ++changes; });
    // The handler is called directly, so its effect can be checked without pumping messages.
    page->header.clicked().onClick();
    EXPECT_EQ(changes, 0) << "already on the list";
    settings->category.set(Settings::Category::Footswitch);
    page->header.clicked().onClick();
    EXPECT_EQ(settings->category.value(), Settings::Category::General);
    // One change from the `set` above and one from the header's click. The earlier click on the
    // list added none.
    EXPECT_EQ(changes, 2);
}

} // namespace
