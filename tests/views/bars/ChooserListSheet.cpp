// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the connection list and the swap list at the sizes of their dialogs, painted into
// gallery/views_chooser_lists.png (and _2x) for people to look at.
#include "assets/Resources.h"
#include "toolkit/list/ListView.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"
#include "views/lists/ConnectionListViewModel.h"
#include "views/lists/SwapListViewModel.h"

#include "ViewSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;

// Shows the two chooser lists side by side in several selection and scroll states, and writes them
// to one sheet. Pictures come from the resources by key and go into item objects; a view model
// holds the items with their selection, and a list view displays the view model. Items are shared
// pointers, so several view models use the same objects, and one view model can feed two views.
// The look and feel is installed for the whole process, so the test has to remove it, and detach
// the views, before its locals are destroyed.
juce::Image picture(const Resources& resources, const char* key)
{
    juce::Image image;
    resources.getImageForKey(key, image);
    return image;
}

TEST(ChooserListSheet, PaintsBothListsAtTheirDialogSizes)
{
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    Resources resources;
    ui::testing::ViewSheet sheet(1340, 640);

    sheet.heading("ConnectionListViewModel / ConnectionListItem: 420 x 280 in the chooser, rows 62 high", 12);
    ConnectionListViewModel noChoice { resources };
    ConnectionListViewModel chosen { resources };
    std::vector<std::shared_ptr<ConnectionListItemObject>> amplifiers {
        std::make_shared<ConnectionListItemObject>(
            interface::DeviceInfo { interface::DeviceSpecificModel::BrantorVX25, "Brantor VX25", 1 },
            picture(resources, spec::connection::brantor_vx_25_icon_key)),
        std::make_shared<ConnectionListItemObject>(
            interface::DeviceInfo { interface::DeviceSpecificModel::BrantorVX50, "Brantor VX50", 2 },
            picture(resources, spec::connection::brantor_vx_50_icon_key)),
        std::make_shared<ConnectionListItemObject>(
            interface::DeviceInfo { interface::DeviceSpecificModel::DravikVX25, "Dravik VX25", 3 },
            picture(resources, spec::connection::dravik_vx_25_icon_key)),
    };
    noChoice.setItems(amplifiers);
    // Rows count from 0, so selection 1 is the second amplifier, the Brantor VX50. Both view
    // models hold the same three objects and differ only in their selection.
    chosen.setItems(amplifiers, SelectionViewModel::makeSingleRowSelection(1));
    ListView connectionNone;
    ListView connectionChosen;
    for (ListView* view : { &connectionNone, &connectionChosen }) {
        // Three rows of 62 cover 186 of the 280 points; this colour fills the 94 below them.
        view->setColour(juce::ListBox::backgroundColourId, spec::connection::dialog_background_color);
    }
    sheet.place(connectionNone, { 16, 40, 420, 280 }, "three amplifiers, none chosen yet");
    sheet.place(connectionChosen, { 456, 40, 420, 280 }, "Brantor VX50 chosen");
    connectionNone.setViewModel(&noChoice);
    connectionChosen.setViewModel(&chosen);

    sheet.heading("SwapListViewModel / SwapListItem: 412 x 498 with an outline of 1, rows 62 high", 346);
    const char* thumbnails[] = { "case_bias_thumbnail", "case_bloom_thumbnail", "case_jet_thumbnail",
        "case_lift_thumbnail", "case_orbit_thumbnail", "case_razor_thumbnail", "case_rotary_thumbnail",
        "case_shimmer_thumbnail", "case_spring_thumbnail" };
    const char* names[] = { "Bias Tremolo", "Bloom Chorus", "Jet Flanger", "Lift Phaser", "Orbit Vibe",
        "Razor Fuzz", "Rotary Speaker", "Shimmer Verb", "Spring Reverb With A Long Descriptive Name" };
    std::vector<std::shared_ptr<SwapListItemObject>> units;
    // One index reads both arrays, so names and thumbnails must keep the same order and the same
    // length as this bound.
    for (int i = 0; i < 9; ++i)
        units.push_back(std::make_shared<SwapListItemObject>(names[i], picture(resources, thumbnails[i])));
    SwapListViewModel few { resources };
    // The inner braces build a vector from an iterator range: the first three units, shared with
    // the longer list.
    few.setItems({ units.begin(), units.begin() + 3 }, SelectionViewModel::makeSingleRowSelection(0));
    SwapListViewModel many { resources };
    many.setItems(units, SelectionViewModel::makeSingleRowSelection(2));
    ListView swapFew;
    ListView swapMany;
    ListView swapEnd;
    for (ListView* view : { &swapFew, &swapMany, &swapEnd }) {
        view->setColour(juce::ListBox::backgroundColourId, spec::global::dialog_background_color);
        // An outline of 1 on each side leaves 248 of the 250 points, exactly four rows of 62.
        view->setOutlineThickness(1);
    }
    // Only the top 250 points of each list fit the sheet: enough to show the rows.
    sheet.place(swapFew, { 16, 374, 412, 250 }, "three units, the first chosen (a line under every row)");
    sheet.place(swapMany, { 456, 374, 412, 250 }, "nine units, the third chosen");
    sheet.place(swapEnd, { 896, 374, 412, 250 }, "nine units scrolled to the end (no line under the last)");
    swapFew.setViewModel(&few);
    swapMany.setViewModel(&many);
    // Two views share this view model and therefore its selection, but each keeps its own scroll
    // position. Bringing row 8 into view moves only swapEnd, which then shows rows 5 to 8.
    swapEnd.setViewModel(&many);
    swapEnd.scrollToEnsureRowIsOnscreen(8);

    EXPECT_TRUE(sheet.write("views_chooser_lists"));
    // Detached while views and view models are both alive, so no view is left pointing at a view
    // model.
    for (ListView* view : { &connectionNone, &connectionChosen, &swapFew, &swapMany, &swapEnd })
        view->setViewModel(nullptr);
    // The default is a global pointer to a local object, so it must be cleared before that object
    // goes out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
