// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the preset rows in a preset column (256 wide, rows 44 high) in their states, painted
// into gallery/views_rows.png (and _2x) for people to look at.
#include "assets/Resources.h"
#include "toolkit/list/ListView.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/PresetList.h"

#include "PresetRows.h"
#include "ViewSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;

// Paints three lists of the same fourteen presets next to each other into one picture: normal,
// changed and selected, and editing. Each has its own model, because selection, change marks and
// edit mode are kept there. The only thing checked is that the picture could be written.
const std::vector<std::string> presetNames { "Clean Sparkle", "Crunch Rhythm", "Lead Boost", "Heavy Rhythm",
    "Blues Drive", "Ambient Wash", "Jazz Warm", "Country Twang", "Classic Rock", "Metal Chug", "Fuzz Lead",
    "Slap Bass", "EMPTY", "Long Name Of Thirty One Letters" };

TEST(RowSheet, PaintsThePresetRows)
{
    VaelLookAndFeel lookAndFeel;
    // Set before the components are made, so that they are painted in the editor's style.
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    Resources resources;
    ui::testing::ViewSheet sheet(860, 700);

    sheet.heading(
        "PresetListItem in a 255-wide list (rows 44): slot 02 selected, 04 changed, 03 changed and selected",
        12);
    ui::testing::PresetRows normal(resources, presetNames);
    normal.items()[3]->dirty = true;
    ui::testing::PresetRows chosenChanged(resources, presetNames);
    chosenChanged.items()[2]->dirty = true;
    ui::testing::PresetRows editing(resources, presetNames);
    editing.items()[3]->dirty = true;
    editing.editMode.set(true);

    // Holding the lists by pointer keeps their addresses fixed while the vector grows, so views
    // already placed on the sheet stay where they are.
    std::vector<std::unique_ptr<ListView>> lists;
    auto list = [&](ui::testing::PresetRows& model, juce::Rectangle<int> bounds, const juce::String& caption,
                    int selected) {
        lists.push_back(std::make_unique<ListView>());
        ListView& view = *lists.back();
        view.setRowHeight(44);
        view.setColour(juce::ListBox::backgroundColourId, spec::preset_list::background_color);
        sheet.place(view, bounds, caption);
        model.selectSingleRow(selected, false);
        view.setViewModel(&model);
    };
    // Rows count from 0 and the captions from 1, so row 1 is slot 02. Fourteen rows of 44 need 616
    // pixels, which is the list's full height, so nothing has to scroll.
    list(normal, { 16, 40, 255, 14 * 44 }, "slot 02 selected; 04 changed", 1);
    list(chosenChanged, { 296, 40, 255, 14 * 44 }, "slot 03 changed and selected", 2);
    list(editing, { 576, 40, 255, 14 * 44 }, "reorder and clear mode, slot 02 selected", 1);

    EXPECT_TRUE(sheet.write("views_rows"));
    // The models are detached only after the picture is written, since the rows are needed for
    // painting.
    for (auto& view : lists)
        view->setViewModel(nullptr);
    // The look and feel is local to this test, so the default must stop pointing to it before it
    // is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
