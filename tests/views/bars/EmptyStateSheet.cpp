// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the empty states at the sizes the window gives them, painted into
// gallery/views_empty_states.png (and _2x) for people to look at.
#include "toolkit/style/Global.h"
#include "views/empty/NoAmpContainer.h"
#include "views/empty/NoEffectContainer.h"

#include "ViewBench.h"
#include "ViewSheet.h"

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;

using EmptyStateSheet = ui::testing::SheetBench;

// Paints two empty-state containers, each twice, and writes them to one sheet. The first pair
// needs no amplifier and differs in height; the second pair is built on the signal chain after an
// amplifier is connected and a slot is focused. Both containers of that pair read the same signal
// chain, so they show the same slot.
TEST_F(EmptyStateSheet, PaintsTheEmptyStates)
{
    ui::testing::ViewSheet sheet(1770, 1540);

    sheet.heading(
        "NoAmpContainer in the overview area of the smallest window (852 x 692), and cut to 852 x 400", 12);
    NoAmpContainer roomy(resources, {});
    NoAmpContainer cut(resources, {});
    sheet.place(roomy, { 16, 40, 852, 692 }, "852 x 692", spec::global::background_color);
    // This one is 292 points shorter than the first, so an equal cut takes 146 from the top and
    // 146 from the bottom.
    sheet.place(
        cut, { 900, 40, 852, 400 }, "852 x 400: top and bottom cut equally", spec::global::background_color);

    sheet.heading(
        "NoEffectContainer in place of the effect detail view (852 x 692), an empty modulation slot", 770);
    const auto amp = connect();
    NoEffectContainer modulation(*signalChain, resources);
    NoEffectContainer wider(*signalChain, resources);
    signalChain->setFocusedNode("mod");
    sheet.place(modulation, { 16, 800, 852, 692 }, "852 x 692");
    sheet.place(wider, { 900, 800, 852, 692 }, "the same slot, side by side");

    EXPECT_TRUE(sheet.write("views_empty_states"));
}

} // namespace
