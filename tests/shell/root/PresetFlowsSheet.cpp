// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the preset dialogs as their flows open them over the root component (1280 x 768
// main area and the menu bar) on a simulated Brantor VX25, painted into
// gallery/shell_root_flow_*.png (and _2x) for people to look at.
#include "PresetFlowsAccess.h"
#include "RootBench.h"

#include "app/PresetClipboard.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "views/bars/ViewSheet.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;

using PresetFlowsSheet = testing::RootBench;

TEST_F(PresetFlowsSheet, PaintsThePresetDialogsOverTheRoot)
{
    constexpr int width = 1280;
    constexpr int height = 768 + RootLevelComponent::menuBarHeight;
    layOut(1280, 768);
    const auto amp = connect();
    root->amplifierSwitch().current.set(true);
    // Waits until the preset has arrived from the amplifier; painted earlier, the root would show
    // an empty signal chain behind the dialogs.
    ASSERT_TRUE(pump_until([&] { return !app->signalChain().active.value().nodeTree.nodes.empty(); }));
    PresetFlowsAccess flows(*root);

    // Waits until the overlay is fully opaque, so that no picture catches it half faded in, and
    // then runs what is still posted. The sheet is 32 wider than the root for a margin of 16 on
    // either side. A failed ASSERT in here leaves only the lambda, and the test goes on with the
    // next picture.
    auto shoot = [&](const juce::String& name, const juce::String& caption) {
        ASSERT_TRUE(pump_until([&] {
            auto* overlay = root->dialogs().modalComponent();
            return overlay->isVisible() && overlay->getAlpha() >= 1.0f;
        }));
        ASSERT_TRUE(pump_posted());
        testing::ViewSheet sheet(width + 32, height + 56);
        sheet.snapshot(*root, { 16, 12 }, caption);
        EXPECT_TRUE(sheet.write(name));
    };
    // Waits until the overlay is gone, so that the next picture cannot be taken of the dialog just
    // answered.
    auto close = [&](int result) {
        finish(result);
        ASSERT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
    };

    flows.saveAs(0, false, [](interface::AmpIndex, std::string) {});
    shoot("shell_root_flow_save_as", "Save As over the overview: the name, the slot list with slot 1 chosen");
    auto* chooser = dialogAs<SaveAsDialogComponent>();
    ASSERT_NE(chooser, nullptr);
    // Rows count from zero and the captions from one: row 3 is slot 4.
    chooser->slotModel.selectSingleRow(3, true);
    finish(DialogComponent::Confirm);
    shoot("shell_root_flow_save_as_overwrite", "Save As onto occupied slot 4: the overwrite question");
    close(DialogComponent::Cancel);

    flows.newPreset();
    shoot("shell_root_flow_new", "New Preset: the name and the slot list");
    close(DialogComponent::Cancel);
    // Slot 13 is emptied first, because an occupied slot would bring the overwrite question
    // instead of the amplifier choice.
    ASSERT_TRUE(clearOnAmp(12));
    flows.newPreset();
    chooser = dialogAs<SaveAsDialogComponent>();
    ASSERT_NE(chooser, nullptr);
    chooser->slotModel.selectSingleRow(12, true);
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(pump_until([&] { return dialogAs<ChangeEffectDialogComponent>() != nullptr; }));
    shoot("shell_root_flow_new_amp", "New Preset in empty slot 13: the amplifier choice");
    close(DialogComponent::Confirm);
    ASSERT_TRUE(showSlot(0));

    flows.newPreset();
    chooser = dialogAs<SaveAsDialogComponent>();
    ASSERT_NE(chooser, nullptr);
    chooser->slotModel.selectSingleRow(5, true);
    finish(DialogComponent::Confirm);
    shoot("shell_root_flow_new_overwrite", "New Preset onto occupied slot 6: the overwrite question");
    close(DialogComponent::Cancel);

    flows.clear(2);
    shoot("shell_root_flow_clear", "Clear Preset of slot 3, named in the question");
    close(DialogComponent::Cancel);

    juce::SparseSet<int> rows;
    // The range excludes its end, so rows 1, 2 and 3 are copied. Pasted at index 58 of 60 slots,
    // two of them fit in 58 and 59, and the third causes the notice painted last.
    rows.addRange({ 1, 4 });
    app->presetClipboard().presetCopy(rows, PresetBank::Amp);
    ASSERT_TRUE(showSlot(58));
    flows.paste();
    shoot("shell_root_flow_paste_overwrite", "Paste of three presets at slot 59: the overwrite question");
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains("did not fit"); }));
    shoot("shell_root_flow_paste_notice", "After the paste: what did not fit after slot 60");
    close(DialogComponent::Confirm);
    ASSERT_TRUE(showSlot(0));

    // The dialog is given the unit that the amp node holds now, so that it opens with the current
    // model chosen.
    const auto unit
        = app->signalChain().active.value().model.nodeModelChainer().nodeModelForId("amp").talsenId();
    flows.changeEffect("amp", unit);
    shoot("shell_root_flow_change_effect", "Swap Amp: the amplifier models, the current one chosen");
    close(DialogComponent::Cancel);
}

} // namespace
} // namespace qoru::vael::ui
