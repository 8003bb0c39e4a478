// SPDX-License-Identifier: GPL-3.0-or-later
// Linear, ordered and knob layouts and baseline placement, with the worked values of their rules.
#include "toolkit/layout/Baseline.h"
#include "toolkit/layout/KnobLayout.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/layout/OrderedLayout.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using Behavior = LinearLayout::InvisibleBehavior;
using Direction = juce::FlexBox::Direction;

// One step of building the line: a negative index becomes addGap with the size, any other index
// becomes add with the component of that number. For a gap the behaviour is not passed on.
struct LineEntry {
    int component; // index into the case's components, -1 for a gap
    int size;
    Behavior behavior = Behavior::keepSpace;
};

// One worked line. The numbers in hidden and the positions in expected both index the components
// of the test. The expected list may be shorter than the component array, and what lies past its
// end is not checked.
struct LineCase {
    std::string name;
    Direction direction;
    juce::Rectangle<int> bounds;
    std::vector<LineEntry> entries;
    std::vector<int> hidden;
    bool packStart;
    // Expected bounds per component; none for a component whose place is not checked.
    std::vector<std::optional<juce::Rectangle<int>>> expected;
};

class LinearLayouts : public ::testing::TestWithParam<LineCase> { };

TEST_P(LinearLayouts, PlaceTheirEntries)
{
    const LineCase& c = GetParam();
    // Declared before the line, so the line is destroyed first, while the components it refers to
    // still exist.
    std::array<juce::Component, 3> components;
    LinearLayout line(c.direction);
    for (const LineEntry& entry : c.entries) {
        if (entry.component < 0)
            line.addGap(entry.size);
        else
            line.add(components[static_cast<std::size_t>(entry.component)], entry.size, entry.behavior);
    }
    // Hidden after they are added and before the line gets its bounds, so the layout made by
    // setBounds already works with the final visibility.
    for (int index : c.hidden)
        components[static_cast<std::size_t>(index)].setVisible(false);
    line.packStart.set(c.packStart);
    line.setBounds(c.bounds);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        if (c.expected[i]) {
            EXPECT_EQ(components[i].getBounds(), *c.expected[i]) << "component " << i;
        }
    }
}

using R = juce::Rectangle<int>;
// Not a length: an entry of this size shares whatever the fixed entries and gaps leave over.
constexpr int flex = LinearLayout::flexible;

// The worked sums: between 50 and 70 the flexible entry gets 300 - 120 = 180. Centred entries of
// 50 + 20 + 100 = 170 start at (300 - 170) / 2 = 65, and the second follows the gap at 135. A
// collapsed entry leaves 50, which starts at 125, while a hidden one that keeps its space leaves
// 100, starting at 100. In the overflow case 160 in 100 starts at (100 - 160) / 2 = -30, even
// though packStart is set.
INSTANTIATE_TEST_SUITE_P(LinearLayout, LinearLayouts,
    ::testing::Values(LineCase { "FlexibleBetweenFixedTakesTheRest", Direction::row, { 0, 0, 300, 40 },
                          { { 0, 50 }, { 1, flex }, { 2, 70 } }, {}, false,
                          { R(0, 0, 50, 40), R(50, 0, 180, 40), R(230, 0, 70, 40) } },
        LineCase { "TwoFlexibleShareEqually", Direction::row, { 0, 0, 300, 40 }, { { 0, flex }, { 1, flex } },
            {}, false, { R(0, 0, 150, 40), R(150, 0, 150, 40) } },
        LineCase { "FixedEntriesAreCentred", Direction::row, { 0, 0, 300, 40 },
            { { 0, 50 }, { -1, 20 }, { 1, 100 } }, {}, false, { R(65, 0, 50, 40), R(135, 0, 100, 40) } },
        LineCase { "PackStartPutsThemAtTheBeginning", Direction::row, { 0, 0, 300, 40 },
            { { 0, 50 }, { 1, 100 } }, {}, true, { R(0, 0, 50, 40), R(50, 0, 100, 40) } },
        LineCase { "ColumnUsesTheWidthAcross", Direction::column, { 0, 0, 120, 300 },
            { { 0, 40 }, { 1, flex } }, {}, false, { R(0, 0, 120, 40), R(0, 40, 120, 260) } },
        LineCase { "RowReverseStartsAtTheRightEdge", Direction::rowReverse, { 0, 0, 300, 40 },
            { { 0, 50 }, { 1, 100 } }, {}, true, { R(250, 0, 50, 40), R(150, 0, 100, 40) } },
        LineCase { "HiddenCollapsedEntryClosesItsGap", Direction::row, { 0, 0, 300, 40 },
            { { 0, 50, Behavior::collapse }, { 1, 50 } }, { 0 }, false, { std::nullopt, R(125, 0, 50, 40) } },
        LineCase { "HiddenEntryKeepsItsSpace", Direction::row, { 0, 0, 300, 40 }, { { 0, 50 }, { 1, 50 } },
            { 0 }, false, { R(100, 0, 50, 40), R(150, 0, 50, 40) } },
        // Too long for the line: nothing shrinks and the overflow is centred.
        LineCase { "EntriesNeverShrink", Direction::row, { 0, 0, 100, 40 },
            { { 0, 80 }, { 1, 80 }, { 2, flex } }, {}, true,
            { R(-30, 0, 80, 40), R(50, 0, 80, 40), std::nullopt } }),
    [](const auto& p) { return p.param.name; });

// The bounds are set once. Later moves therefore come from the line reacting to visibility and
// packStart by itself, with no call to resized here.
TEST(LinearLayout, VisibilityAndPackStartChangesLayTheLineOutAgain)
{
    juce::Component a;
    juce::Component b;
    juce::Component c;
    LinearLayout line(Direction::row);
    line.add(a, 50, Behavior::collapse);
    line.add(&b, 50);
    line.add(c, 50);
    line.setBounds(0, 0, 300, 40);
    // Three entries of 50 start at (300 - 150) / 2 = 75, so the second is at 125. With the first
    // collapsed, 100 remain and the second leads at 100.
    EXPECT_EQ(b.getX(), 125);
    a.setVisible(false);
    EXPECT_EQ(b.getX(), 100);
    line.packStart.set(true);
    EXPECT_EQ(b.getX(), 0);
    c.setVisible(false); // keeps its space: no new layout needed, nothing moves
    EXPECT_EQ(c.getX(), 50);
    a.setVisible(true);
    // Packed to the start, the first entry takes 0 to 50 again and pushes the second back to 50.
    EXPECT_EQ(b.getX(), 50);
}

TEST(LinearLayout, RemovingOrDeletingAComponentTakesEveryEntryOfIt)
{
    juce::Component twice;
    juce::Component other;
    auto deleted = std::make_unique<juce::Component>();
    LinearLayout line(Direction::row);
    line.add(twice, 50);
    line.add(twice, 50);
    line.add(other, 60);
    line.add(*deleted, 50, Behavior::collapse);
    line.setBounds(0, 0, 300, 40);
    // The entries add up to 50 + 50 + 60 + 50 = 210 and start at 45. The component added twice
    // counts twice, which puts the other one at 145.
    EXPECT_EQ(other.getX(), 145);

    deleted.reset();
    // The size has not changed, so the new layout is asked for directly. Without the deleted entry
    // the total is 160, the start 70 and the other component at 170.
    line.resized();
    EXPECT_EQ(other.getX(), 170);
    line.remove(twice);
    EXPECT_EQ(twice.getParentComponent(), nullptr);
    line.resized();
    // One remove took both entries of the component: the remaining 60 start at (300 - 60) / 2 =
    // 120.
    EXPECT_EQ(other.getX(), 120);
    EXPECT_EQ(line.parentDimension(), 40);

    line.clear();
    EXPECT_EQ(line.getNumChildComponents(), 0);
    // Nothing is checked from here on: hiding a former entry and laying out an empty line just
    // have to run through.
    other.setVisible(false);
    line.resized();
}

TEST(OrderedLayout, KeepsItsChildrenInTheOrderAdded)
{
    juce::Component a;
    juce::Component b;
    auto c = std::make_unique<juce::Component>();
    OrderedLayout layout;
    layout.add(a);
    layout.add(&b);
    // A second entry for a component that is already a child: the order list keeps duplicates,
    // while deleting or removing a component takes its entries out.
    layout.add(a);
    layout.add(*c);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(layout.components(), (std::vector<juce::Component*> { &a, &b, &a, c.get() }));
    c.reset();
    EXPECT_EQ(layout.components(), (std::vector<juce::Component*> { &a, &b, &a }));
    layout.remove(a);
    EXPECT_EQ(layout.components(), (std::vector<juce::Component*> { &b }));
    EXPECT_EQ(a.getParentComponent(), nullptr);
    layout.clear();
    EXPECT_TRUE(layout.components().empty());
    EXPECT_EQ(layout.getNumChildComponents(), 0);
}

TEST(KnobLayout, SevenKnobsFourPerRowInCentredRows)
{
    std::array<juce::Component, 7> knobs;
    KnobLayout layout;
    layout.setBounds(0, 0, 301, 201);
    for (auto& knob : knobs)
        layout.add(knob);
    // The same size as now: the items are still placed. A gap of 9.2 counts as 10.
    layout.setKnobLayoutBounds({ 0, 0, 301, 201 }, 2, 4, { 40, 50 }, 9.2f);

    // Block of two rows: top = ceil((201 - 100) / 2) = 51. Row of four: left = floor((301 - 190) / 2) = 55;
    // row of three: left = floor((301 - 140) / 2) = 80.
    const std::array<juce::Point<int>, 7> expected { { { 55, 51 }, { 105, 51 }, { 155, 51 }, { 205, 51 },
        { 80, 101 }, { 130, 101 }, { 180, 101 } } };
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        EXPECT_EQ(knobs[i].getBounds(), juce::Rectangle<int>(expected[i].x, expected[i].y, 40, 50))
            << "knob " << i;
    }
    // Seven knobs at four per row make rows of four and three, and a row past the end counts zero.
    // The row widths are 4 x 40 + 3 x 10 = 190 and 3 x 40 + 2 x 10 = 140; the gap is not applied
    // between rows, so the second starts at 51 + 50 = 101.
    EXPECT_EQ(layout.numberOfRows(), 2U);
    EXPECT_EQ(layout.itemsOnRow(0), 4U);
    EXPECT_EQ(layout.itemsOnRow(1), 3U);
    EXPECT_EQ(layout.itemsOnRow(2), 0U);
    EXPECT_EQ(layout.rowOrigin(1, 3), juce::Point<int>(80, 101));

    // Moved and resized: laid out by the resize.
    layout.setKnobLayoutBounds({ 10, 10, 200, 100 }, 1, 7, { 20, 30 }, 0.0f);
    EXPECT_EQ(layout.getBounds(), juce::Rectangle<int>(10, 10, 200, 100));
    // Places are relative to the layout, so its own offset of 10 does not enter. Seven knobs of 20
    // without gaps take 140: left is (200 - 140) / 2 = 30, top (100 - 30) / 2 = 35, and the last
    // knob is at 30 + 6 x 20 = 150.
    EXPECT_EQ(knobs[0].getBounds(), juce::Rectangle<int>(30, 35, 20, 30));
    EXPECT_EQ(knobs[6].getBounds(), juce::Rectangle<int>(150, 35, 20, 30));
}

TEST(KnobLayout, ItemsPerRowBelowOneCountsAsOne)
{
    juce::Component a;
    juce::Component b;
    KnobLayout layout;
    layout.add(a);
    layout.add(b);
    layout.setKnobLayoutBounds({ 0, 0, 100, 100 }, -1, 0, { 10, 10 }, 2.0f);
    EXPECT_EQ(layout.numberOfRows(), 2U);
    // One item per row gives a block 20 high that starts at 40, so the second item is at 50,
    // centred across at (100 - 10) / 2 = 45.
    EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(45, 50, 10, 10));
}

TEST(LayoutBaseline, PutsTheLabelsBaselineOnTheLine)
{
    // A face whose ascent is 12.5 points at a height of 16.2.
    juce::Typeface::Ptr face = new juce::CustomTypeface();
    // The ascent is given as a fraction of the font height, so scaling the face to 16.2 brings it
    // back to 12.5. The assertion on the label's font guards that premise.
    dynamic_cast<juce::CustomTypeface&>(*face).setCharacteristics(
        "Baseline Test", 12.5f / 16.2f, false, false, ' ');
    juce::Label label;
    label.setFont(juce::Font(face).withHeight(16.2f));
    ASSERT_NEAR(label.getFont().getAscent(), 12.5f, 1e-4f);
    layout_baseline(label, 30, 53, 120);
    // The top is 30 - 12.5 = 17.5, placed at 17, and the height of 16.2 becomes 17. The left edge
    // and the width are taken as given.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(53, 17, 120, 17));
}

} // namespace
