// SPDX-License-Identifier: GPL-3.0-or-later
// The settings rows, section and page headers and the footer: borders and separators, where the
// texts sit on their baselines, the icon and the button, and what the footer says and does.
#include "dialogs/settings/SectionHeader.h"
#include "dialogs/settings/SettingDetailHeader.h"
#include "dialogs/settings/SettingsFooter.h"
#include "dialogs/settings/SettingsRow.h"

#include "app/App.h"
#include "toolkit/style/Settings.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::PrintTo;

using Rect = juce::Rectangle<int>;

// The row's parts are expected at distances from its right edge, so several numbers below are
// subtracted from this width: the icon starts at 682 - 46 = 636 and the button at 682 - 89 = 593.
constexpr int rowWidth = 682;
constexpr int rowHeight = 60;

// Where a label's text baseline lies.
int baseline_of(const juce::Label& label)
{
    // The label's top plus the font's ascent, cut to a whole point. This holds only while the text
    // starts at the label's top edge; centred text in a taller label would have its baseline
    // lower.
    return label.getY() + static_cast<int>(label.getFont().getAscent());
}

// What a row should draw for its place in a group. The border's four numbers are top, left, bottom
// and right, as JUCE orders them.
struct BorderCase {
    std::string name;
    bool first;
    bool last;
    juce::BorderSize<int> border;
    // Read only when `last` is false, because a last row has the outline along its bottom instead.
    bool separator;
};

class RowBorders : public ::testing::TestWithParam<BorderCase> { };

TEST_P(RowBorders, FollowTheRowsPlaceInItsGroup)
{
    const BorderCase& c = GetParam();
    SettingsRow row("Tuner", "");
    row.setSize(rowWidth, rowHeight);
    row.isFirstRow.set(c.first);
    row.isLastRow.set(c.last);
    EXPECT_EQ(row.border.value(), c.border);

    // The border property alone doesn't prove that anything is drawn, so the painted pixels are
    // sampled as well.
    const juce::Image painted = paint_component(row);
    const juce::Colour middle = painted.getPixelAt(rowWidth / 2, rowHeight / 2);
    EXPECT_EQ(middle, spec::settings::row_background_color);
    // Pixels count from 0, so the bottom line of a row 60 high is at 59.
    const juce::Colour bottom = painted.getPixelAt(rowWidth / 2, rowHeight - 1);
    if (c.last) {
        EXPECT_EQ(bottom, spec::settings::row_outline_color);
    } else if (c.separator) {
        // The expected colour is the separator laid over the row's background. The tolerance of 2
        // absorbs rounding in the blend, and the check against `middle` below keeps a missing line
        // from passing within that tolerance.
        const juce::Colour line = middle.overlaidWith(spec::settings::row_border_color);
        EXPECT_NEAR(bottom.getRed(), line.getRed(), 2) << "the faint dividing line";
        EXPECT_NEAR(bottom.getBlue(), line.getBlue(), 2);
        EXPECT_NE(bottom, middle);
        EXPECT_EQ(painted.getPixelAt(0, rowHeight - 1), spec::settings::row_outline_color)
            << "inside the side borders";
    }
    EXPECT_EQ(painted.getPixelAt(0, rowHeight / 2), spec::settings::row_outline_color);
    EXPECT_EQ(painted.getPixelAt(rowWidth - 1, rowHeight / 2), spec::settings::row_outline_color);
    // Compares two truths, so the outline must be at the top of a first row and must be absent
    // from the others.
    EXPECT_EQ(painted.getPixelAt(rowWidth / 2, 0) == spec::settings::row_outline_color, c.first);
}

// All four combinations of first and last. The sides are 1 in each; the top is 1 just for a first
// row and the bottom just for a last one, so neighbouring rows don't double their outline.
INSTANTIATE_TEST_SUITE_P(SettingsRow, RowBorders,
    ::testing::Values(BorderCase { "AGroupOfOne", true, true, { 1, 1, 1, 1 }, false },
        BorderCase { "InTheMiddle", false, false, { 0, 1, 0, 1 }, true },
        BorderCase { "OpeningTheGroup", true, false, { 1, 1, 0, 1 }, true },
        BorderCase { "ClosingTheGroup", false, true, { 0, 1, 1, 1 }, false }),
    CaseName {});

TEST(SettingsRow, CentresItsTitleAloneAndMovesItUpForTheSubtitle)
{
    SettingsRow row("USB Connection", "Connected to Brantor VX50");
    row.setSize(rowWidth, rowHeight);
    const float ascent = row.titleLabel.getFont().getAscent();
    // Half the ascent below the middle, less one point, cut to an int after adding. With an ascent
    // of 14 this gives 7 + 30 - 1 = 36.
    EXPECT_EQ(row.getTitleBaseline(), static_cast<int>(ascent * 0.5f + rowHeight / 2 - 1));
    EXPECT_EQ(baseline_of(row.titleLabel), row.getTitleBaseline());
    // The subtitle is hidden at first but already has its text, so showing it needs no second
    // update.
    EXPECT_FALSE(row.subtitleLabel.isVisible());
    EXPECT_EQ(row.subtitleLabel.getText(), "Connected to Brantor VX50");

    row.subtitleVisible.set(true);
    EXPECT_TRUE(row.subtitleLabel.isVisible());
    // With both lines shown the baselines are fixed numbers for the default title font, no longer
    // worked out from the row's middle.
    EXPECT_EQ(row.getTitleBaseline(), 26);
    EXPECT_EQ(row.getSubtitleBaseline(), 42);
    EXPECT_EQ(baseline_of(row.titleLabel), 26);
    EXPECT_EQ(baseline_of(row.subtitleLabel), 42);

    row.subtitle.set("Disconnected");
    EXPECT_EQ(row.subtitleLabel.getText(), "Disconnected");
}

TEST(SettingsRow, ALargerTitleFontMovesBothLinesDown)
{
    SettingsRow row("Signed in as", "user@example.invalid");
    row.setSize(rowWidth, 80);
    row.titleLabel.setFont(spec::settings::username_font());
    row.subtitleVisible.set(true);
    // How much further the larger font rises above its baseline than the default one. The title
    // moves down by all of it and the subtitle by half: an extra of 6 would give 26 + 6 = 32 and
    // 42 + 3 = 45.
    const float extra
        = spec::settings::username_font().getAscent() - spec::settings::row_title_font().getAscent();
    EXPECT_EQ(row.getTitleBaseline(), static_cast<int>(extra + 26.0f));
    EXPECT_EQ(row.getSubtitleBaseline(), static_cast<int>(extra / 2.0f + 42.0f));
    // Without this the two formulas would also hold for a font that is no larger, with nothing
    // moved.
    EXPECT_GT(row.getTitleBaseline(), 26);
}

TEST(SettingsRow, PutsTheIconOrTheButtonAtTheRightAndKeepsTheTextsClearOfThem)
{
    SettingsRow row("Tuner", "");
    row.setSize(rowWidth, rowHeight);
    EXPECT_EQ(row.titleLabel.getX(), 16);
    EXPECT_EQ(row.titleLabel.getWidth(), rowWidth - 89);
    // Both are centred vertically: 18 + 24 + 18 and 12 + 36 + 12 each make 60. The icon ends 22
    // points from the right edge, the button 12.
    EXPECT_EQ(row.icon.getBounds(), Rect(rowWidth - 46, 18, 24, 24));
    EXPECT_EQ(row.button.getBounds(), Rect(rowWidth - 89, 12, 77, 36));
    EXPECT_TRUE(row.icon.isVisible());
    EXPECT_FALSE(row.button.isVisible());
    EXPECT_EQ(row.icon.drawable(), nullptr) << "no drawable until one is given";
    row.setIcon(dialog_resources().getDrawableForKey("iconlaunch"));
    EXPECT_NE(row.icon.drawable(), nullptr);

    int clicks = 0;
    const auto connection = row.buttonClicked.connect([&] { ++clicks; });
    // Icon and button have separate switches, so the swap takes both calls.
    row.iconVisible.set(false);
    row.buttonVisible.set(true);
    row.buttonText.set("Activate");
    EXPECT_FALSE(row.icon.isVisible());
    EXPECT_TRUE(row.button.isVisible());
    EXPECT_EQ(row.button.getButtonText(), "Activate");
    // JUCE posts a triggered click as a message instead of calling back at once, so the queue has
    // to be drained before the count is read.
    row.button.triggerClick();
    qoru::vael::ui::testing::drain_posted();
    EXPECT_EQ(clicks, 1);
}

TEST(SectionHeader, SitsItsTitleTenPointsAboveTheBottom)
{
    SectionHeader header("AMP SETTINGS");
    header.setSize(rowWidth, 72);
    EXPECT_EQ(header.label.getText(), "AMP SETTINGS");
    EXPECT_EQ(header.label.findColour(juce::Label::textColourId), spec::settings::header_font_color);
    // 72 - 10 = 62.
    EXPECT_EQ(baseline_of(header.label), 62);
    EXPECT_EQ(header.label.getX(), 16);
    // A section header has nothing at its right, so the label runs from 16 to the row's edge.
    EXPECT_EQ(header.label.getWidth(), rowWidth - 16);
}

TEST(SettingDetailHeader, ShowsTheBackIconAndATitleThatCanChange)
{
    SettingDetailHeader header(
        "Footswitch Quick Access", dialog_resources().getDrawableForKey("iconarrowleft"));
    header.setSize(rowWidth, 64);
    EXPECT_EQ(header.background.value(), spec::settings::row_background_color);
    EXPECT_EQ(header.icon.getBounds(), Rect(10, 20, 24, 24));
    EXPECT_NE(header.icon.drawable(), nullptr);
    // The title starts 10 points after the icon, which ends at 10 + 24 = 34.
    EXPECT_EQ(header.label.getX(), 44);
    EXPECT_EQ(baseline_of(header.label), 38);
    header.title("Backup and Restore");
    EXPECT_EQ(header.label.getText(), "Backup and Restore");
}

TEST(SettingsFooter, StacksItsLinesAndKeepsTheLinkAtTheLeft)
{
    // Declared before the footer, so it outlives it. The footer fires this very signal, which is
    // why a listener connected later still hears the click.
    Signal<void()> licensingRequested;
    SettingsFooter footer(licensingRequested);
    footer.setSize(rowWidth, 60);
    EXPECT_EQ(footer.versionLabel.getText().toStdString(), App::name() + " " + App::versionWithBuild());
    EXPECT_EQ(footer.yearLabel.getText().toStdString(),
        "Copyright \xc2\xa9 " + App::buildYear() + " " + App::manufacturer());
    EXPECT_EQ(footer.rightsLabel.getText(), "All rights reserved.");
    EXPECT_EQ(footer.licensingLink.getButtonText(), "Licensing");
    EXPECT_TRUE(footer.licensingLink.getButtonFont().isUnderlined());

    // The lines are checked relative to the first, 13 points apart, so the stack may move as a
    // whole without failing here.
    const int first = footer.versionLabel.getY();
    EXPECT_EQ(footer.yearLabel.getY(), first + 13);
    EXPECT_EQ(footer.rightsLabel.getY(), first + 26);
    EXPECT_EQ(footer.linkRow.getY(), first + 39);
    EXPECT_EQ(footer.versionLabel.getX(), 0);
    EXPECT_EQ(footer.licensingLink.getX(), 0) << "at the left of its line";
    // The link must not stretch over its 682-point line, or a click far to the right of the word
    // would count as a click on it.
    EXPECT_LT(footer.licensingLink.getWidth(), 100);

    int requests = 0;
    const auto connection = licensingRequested.connect([&] { ++requests; });
    footer.licensingLink.triggerClick();
    qoru::vael::ui::testing::drain_posted();
    EXPECT_EQ(requests, 1);
}

} // namespace
