// SPDX-License-Identifier: GPL-3.0-or-later
// The empty pedal's hover colours and caption, and the popup menu row.
#include "toolkit/components/EmptyPedal.h"
#include "toolkit/components/PopupItemComponent.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/SignalChain.h"

#include "JucePrinters.h"
#include "PaintedImage.h"
#include "ShippedAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::pixels_where;
namespace pedal = spec::signal_chain::empty_pedal;

// The caption is the pedal's second child, so a change in the order of its children breaks this
// helper. The cast is to a reference: a child of another type throws and fails the test instead of
// yielding null.
juce::Label& caption(EmptyPedal& empty)
{
    return dynamic_cast<juce::Label&>(*empty.getChildComponent(1));
}

// Matches the exact colour, so blended pixels at the edges of lines and letters don't count. One
// fully covered pixel is enough.
bool drawn_in(const juce::Image& image, juce::Colour colour)
{
    return pixels_where(image, [&](juce::Colour c) { return c == colour; }).has_value();
}

TEST(EmptyPedal, TheOutlineAndCaptionLightUpWhileHovered)
{
    EmptyPedal empty(qoru::vael::ui::testing::shipped_resources());
    empty.setSize(88, 142);
    empty.text.set("FX 1");
    EXPECT_EQ(caption(empty).getText(), "FX 1");
    EXPECT_EQ(caption(empty).findColour(juce::Label::textColourId), pedal::color);
    juce::Image image = paint_component(empty);
    // The search covers the whole pedal, outline and caption alike. Finding one colour and not the
    // other therefore shows that no solid part was left in the old state.
    EXPECT_TRUE(drawn_in(image, pedal::color));
    EXPECT_FALSE(drawn_in(image, pedal::hovered_color));

    empty.hovered.set(true);
    EXPECT_EQ(caption(empty).findColour(juce::Label::textColourId), pedal::hovered_color);
    image = paint_component(empty);
    EXPECT_TRUE(drawn_in(image, pedal::hovered_color));
    EXPECT_FALSE(drawn_in(image, pedal::color));

    // Going back is checked as well, since the colours must follow the property both ways and not
    // just light up once.
    empty.hovered.set(false);
    image = paint_component(empty);
    EXPECT_TRUE(drawn_in(image, pedal::color));
    EXPECT_FALSE(drawn_in(image, pedal::hovered_color));
}

TEST(EmptyPedal, ItsCaptionScalesWithItsHeight)
{
    EmptyPedal empty(qoru::vael::ui::testing::shipped_resources());
    empty.setSize(88, 142);
    const juce::Font font = caption(empty).getFont();
    EXPECT_NEAR(font.getHeightInPoints(), 20.0f, 0.01f);
    // The label's top is one ascent, cut to whole pixels, above y = 120, which puts the text's
    // baseline there whatever the font's ascent is.
    EXPECT_EQ(caption(empty).getY(), 120 - static_cast<int>(font.getAscent()));
    EXPECT_EQ(caption(empty).getWidth(), 88);
}

TEST(EmptyPedal, ALongCaptionIsSetSmallerToFitThePedal)
{
    EmptyPedal empty(qoru::vael::ui::testing::shipped_resources());
    empty.setSize(80, 130);
    empty.text.set("FX 1");
    // The short caption gives the height used when nothing has to shrink, as the measure for the
    // long one at the same pedal size.
    const float shortHeight = caption(empty).getFont().getHeightInPoints();
    empty.text.set("MODULATION");
    const juce::Font font = caption(empty).getFont();
    EXPECT_LT(font.getHeightInPoints(), shortHeight);
    // The width is measured with the label's own font, so it holds for the text as set, before any
    // squeezing by the label.
    EXPECT_LE(font.getStringWidthFloat("MODULATION"), 80.0f);
}

// Every slot's caption at every size an empty slot is shown at stays inside the outline (54 units
// wide, walls of 3, 3 more kept clear), set smaller evenly where needed, never squeezed.
TEST(EmptyPedal, EveryCaptionStaysInsideTheOutline)
{
    EmptyPedal empty(qoru::vael::ui::testing::shipped_resources());
    for (const auto& size :
        { juce::Point<int>(80, 130), juce::Point<int>(44, 71), juce::Point<int>(88, 142) })
        for (const char* slot : { "STOMP", "MOD", "DELAY", "REVERB", "EQ" }) {
            empty.setSize(size.x, size.y);
            empty.text.set(slot);
            const auto& label = caption(empty);
            // From the 54 units go two walls of 3 and two clear strips of 3, which leaves 42. A
            // pedal 80 wide thus has about 62.2 pixels for its caption, and one 44 wide about
            // 34.2.
            EXPECT_LE(label.getFont().getStringWidthFloat(slot), static_cast<float>(size.x) * 42.0f / 54.0f)
                << slot << " at " << size.toString();
            // A minimum scale of 1 forbids the label to squeeze its letters, so a caption that is
            // too wide has to get a smaller font.
            EXPECT_EQ(label.getMinimumHorizontalScale(), 1.0f);
        }
}

TEST(PopupItemComponent, SeparatesEveryRowButTheFirstAndFollowsTheHighlight)
{
    PopupItemComponent first("Bypass", true);
    PopupItemComponent second("Remove", false);
    EXPECT_EQ(first.label().border.value(), juce::BorderSize<int>(0));
    // The sides run top, left, bottom, right: one pixel on top is the line between this row and
    // the one above. The first row has none above it.
    EXPECT_EQ(second.label().border.value(), juce::BorderSize<int>(1, 0, 0, 0));
    int w = 0;
    int h = 0;
    // The size comes back through both references, and the row is then given exactly that size, as
    // a menu would do.
    second.getIdealSize(w, h);
    EXPECT_EQ(w, 260);
    EXPECT_EQ(h, 44);
    second.setSize(w, h);
    // 36 in, and clear of the row's right edge by 12.
    EXPECT_EQ(second.label().label().getBounds(), juce::Rectangle<int>(36, 0, 260 - 36 - 12, 44));

    // Each colour check follows a paint, so a row that takes up its colours while painting passes
    // as well.
    paint_component(second);
    EXPECT_EQ(second.label().textColour.value(), spec::global::unselected_font_color);
    EXPECT_EQ(second.label().background.value(), spec::global::unselected_row_background);
    second.setHighlighted(true);
    paint_component(second);
    EXPECT_EQ(second.label().textColour.value(), spec::global::selected_font_color);
    EXPECT_EQ(second.label().background.value(), spec::global::selected_row_background);

    second.setInfo("Takes the effect out of the chain.");
    // The title is the row's own text from the constructor; setInfo is given the message alone.
    // Both are stored as component properties, where other code can read them without knowing this
    // class.
    EXPECT_EQ(second.getProperties()[spec::info::title_property].toString(), "Remove");
    EXPECT_EQ(second.getProperties()[spec::info::message_property].toString(),
        "Takes the effect out of the chain.");
}

// A menu's longest row ends clear of the menu's right border, whole.
TEST(PopupItemComponent, ALongRowStaysInsideTheMenu)
{
    PopupItemComponent row("Duplicate Preset to My Amp", false);
    row.setSize(260, 44);
    const auto& label = row.label().label();
    EXPECT_LE(label.getRight(), 260 - 12);
    // The label's border is taken off first, because the text has just the width inside it. A
    // wider text would be cut short or squeezed.
    EXPECT_LE(label.getFont().getStringWidthFloat(label.getText()),
        static_cast<float>(label.getBorderSize().subtractedFrom(label.getLocalBounds()).getWidth()));
    EXPECT_EQ(label.getMinimumHorizontalScale(), 1.0f);
}

} // namespace
