// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's labels: scaling by height, the value tooltip's size and place, the bordered
// label's colour, the header title and the cached label's picture.
#include "toolkit/controls/BorderedLabel.h"
#include "toolkit/controls/CachedLabel.h"
#include "toolkit/controls/HeaderPresetTitle.h"
#include "toolkit/controls/ScaleableLabel.h"
#include "toolkit/controls/TooltipLabel.h"
#include "toolkit/font/Font.h"

#include "CaseName.h"
#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "ShippedAssets.h"

#include "device_types/PresetNameVX.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::run_until;
using qoru::vael::ui::testing::same_pixels;

TEST(ScaleableLabel, ScalesItsFontWithItsHeightWithoutDrifting)
{
    ScaleableLabel label;
    const juce::Font intrinsic = Font::defaultFont(14.0f);
    label.setSize(72, 48);
    label.setIntrinsicSize(intrinsic, { 0, 0, 72, 24 });
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 28.0f, 0.01f);
    label.setSize(72, 24);
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 14.0f, 0.01f);
    label.setSize(72, 36);
    label.setSize(72, 24);
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 14.0f, 0.01f);
}

TEST(ScaleableLabel, WithoutAnIntrinsicHeightKeepsTheIntrinsicFont)
{
    ScaleableLabel label;
    label.setIntrinsicSize(Font::defaultFont(14.0f), {});
    label.setSize(72, 48);
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 14.0f, 0.01f);
}

// A tooltip in a 200 x 200 parent beside a 100-high target centred at (50, 60).
class Tooltip : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.setSize(200, 200);
        parent.setVisible(true);
        parent.addAndMakeVisible(target);
        target.setBounds(0, 10, 100, 100);
        parent.addChildComponent(tooltip);
    }

    int textWidth(const juce::String& text) const { return tooltip.getFont().getStringWidth(text); }

    juce::Component parent;
    juce::Component target;
    TooltipLabel tooltip;
};

TEST_F(Tooltip, FitsItsText)
{
    EXPECT_EQ(tooltip.getWidth(), 0);
    EXPECT_EQ(tooltip.getHeight(), static_cast<int>(Font::defaultFont(12.0f).getHeight()) + 10);
    tooltip.setText("0.50", juce::dontSendNotification);
    ASSERT_TRUE(run_until([&] { return tooltip.getWidth() > 0; }));
    EXPECT_EQ(tooltip.getWidth(), textWidth("0.50") + 16);

    tooltip.setText({}, juce::dontSendNotification);
    ASSERT_TRUE(run_until([&] { return tooltip.getWidth() == 0; }));

    // With an open editor (FocusTest) the editor's text counts.
    tooltip.setText("0.50", juce::dontSendNotification);
    ASSERT_TRUE(run_until([&] { return tooltip.getWidth() > 0; }));
    tooltip.fitToText.set(false);
    tooltip.setText("a much longer text", juce::dontSendNotification);
    tooltip.resized();
    EXPECT_EQ(tooltip.getWidth(), textWidth("0.50") + 16) << "without fitToText the width stays";
}

TEST_F(Tooltip, TouchesTheTargetsLowerOrUpperEdge)
{
    tooltip.fitToText.set(false);
    tooltip.setSize(40, 20);
    tooltip.displayFor(&target, Knobs::Position::bottom);
    EXPECT_TRUE(tooltip.isVisible());
    EXPECT_EQ(tooltip.getBounds().getCentre(), juce::Point<int>(50, 120));
    tooltip.displayFor(&target, Knobs::Position::top);
    EXPECT_EQ(tooltip.getBounds().getCentre(), juce::Point<int>(50, 0));
}

// Knobs in a row group: where the bubble's side would cover the knob above or leave the group,
// it sits inside its knob over the knob's own title instead.
TEST_F(Tooltip, NeverCoversAnotherKnobOrLeavesItsRow)
{
    juce::Component row;
    juce::Component upper, lower;
    parent.addAndMakeVisible(row);
    row.setBounds(20, 20, 100, 160);
    row.addAndMakeVisible(upper);
    row.addAndMakeVisible(lower);
    upper.setBounds(0, 0, 100, 80);
    lower.setBounds(0, 80, 100, 80);
    tooltip.fitToText.set(false);
    tooltip.setSize(40, 20);

    // Above the lower knob lies the upper one: over its own title at its bottom edge.
    tooltip.displayFor(&lower, Knobs::Position::top);
    EXPECT_EQ(tooltip.getBounds(), juce::Rectangle<int>(50, 160, 40, 20));
    // Below the lower knob is outside the row: over its own title at its top edge.
    tooltip.displayFor(&lower, Knobs::Position::bottom);
    EXPECT_EQ(tooltip.getBounds(), juce::Rectangle<int>(50, 100, 40, 20));
    // Below the upper knob lies the lower one.
    tooltip.displayFor(&upper, Knobs::Position::bottom);
    EXPECT_EQ(tooltip.getBounds(), juce::Rectangle<int>(50, 20, 40, 20));
    // With room inside the row, its side as before: below the upper knob when the row is taller.
    row.setSize(100, 200);
    lower.setTopLeftPosition(0, 120);
    tooltip.displayFor(&upper, Knobs::Position::bottom);
    EXPECT_EQ(tooltip.getBounds(), juce::Rectangle<int>(50, 100, 40, 20));
}

TEST_F(Tooltip, ANewTargetClearsTheTextAndHidingForgetsIt)
{
    tooltip.displayFor(&target, Knobs::Position::top);
    tooltip.setText("0.50", juce::dontSendNotification);
    tooltip.displayFor(&target, Knobs::Position::top);
    EXPECT_EQ(tooltip.getText(), "0.50") << "the same target keeps the text";

    juce::Component other;
    parent.addAndMakeVisible(other);
    tooltip.displayFor(&other, Knobs::Position::bottom);
    EXPECT_EQ(tooltip.getText(), "");
    EXPECT_EQ(tooltip.getComponent(), &other);

    tooltip.setVisible(false);
    EXPECT_EQ(tooltip.getComponent(), nullptr);
}

// A text changed through the label's value keeps the label's own bookkeeping: setting the old
// text again afterwards shows it.
TEST_F(Tooltip, ATextFromItsValueKeepsTheLabelInStep)
{
    tooltip.setText("A", juce::dontSendNotification);
    tooltip.getTextValue().setValue("B");
    ASSERT_TRUE(run_until([&] { return tooltip.getWidth() == textWidth("B") + 16; }));
    tooltip.setText("A", juce::dontSendNotification);
    EXPECT_EQ(tooltip.getText(), "A");
}

TEST(BorderedLabel, RecoloursItsTextAtOnce)
{
    BorderedLabel label;
    EXPECT_EQ(label.textColour.value(), juce::Colour());
    EXPECT_EQ(label.border.value(), juce::BorderSize<int>(1));
    label.setSize(100, 30);
    EXPECT_EQ(label.label().getBounds(), juce::Rectangle<int>(1, 1, 98, 28));
    label.textColour.set(juce::Colours::red);
    EXPECT_EQ(label.label().findColour(juce::Label::textColourId), juce::Colours::red);
}

TEST(HeaderPresetTitle, ShowsTheDisplayNameInCapitalsBesideTheBadge)
{
    HeaderPresetTitle title(qoru::vael::ui::testing::shipped_resources());
    title.setSize(300, 30);
    auto* name = dynamic_cast<juce::Label*>(title.getChildComponent(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "");
    EXPECT_EQ(name->getBounds(), juce::Rectangle<int>(45, 0, 255, 30));
    EXPECT_EQ(title.number().getBounds(), juce::Rectangle<int>(0, 0, 37, 30));
    title.presetName.set(
        std::make_shared<qoru::vael::interface::PresetNameVX>("Blues Lead", "BLUES   LEAD    "));
    EXPECT_EQ(name->getText(), "BLUES LEAD");
    title.presetName.set(nullptr);
    EXPECT_EQ(name->getText(), "BLUES LEAD");
}

// The cached picture follows every change, including the font, which the label announces to nobody.
TEST(CachedLabel, PaintsLikeTheTextItHoldsAfterEveryChange)
{
    CachedLabel label;
    label.setSize(120, 30);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setText("Clean", juce::dontSendNotification);
    const juce::Image clean = paint_component(label);
    EXPECT_TRUE(same_pixels(paint_component(label), clean));
    label.setText("Drive", juce::dontSendNotification);
    EXPECT_FALSE(same_pixels(paint_component(label), clean));
    label.setText("Clean", juce::dontSendNotification);
    EXPECT_TRUE(same_pixels(paint_component(label), clean));
    label.setFont(Font::defaultFont(24.0f));
    EXPECT_FALSE(same_pixels(paint_component(label), clean));
    const juce::Image large = paint_component(label);
    label.setColour(juce::Label::textColourId, juce::Colours::red);
    EXPECT_FALSE(same_pixels(paint_component(label), large));
}

} // namespace
