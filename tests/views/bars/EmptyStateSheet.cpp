// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the empty states at the sizes the window gives them, painted into
// gallery/views_empty_states.png (and _2x) for people to look at.
#include "assets/Resources.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/spec/Global.h"
#include "views/empty/NoAmpContainer.h"

#include "ViewSheet.h"

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;

TEST(EmptyStateSheet, PaintsTheEmptyStates)
{
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    Resources resources;
    ui::testing::ViewSheet sheet(1770, 800);

    sheet.heading("NoAmpContainer in the overview area of the smallest window (852 x 692), and cut to 852 x 400", 12);
    NoAmpContainer roomy(resources, {});
    NoAmpContainer cut(resources, {});
    sheet.place(roomy, { 16, 40, 852, 692 }, "852 x 692", spec::global::background_color);
    sheet.place(cut, { 900, 40, 852, 400 }, "852 x 400: top and bottom cut equally", spec::global::background_color);

    EXPECT_TRUE(sheet.write("views_empty_states"));
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
