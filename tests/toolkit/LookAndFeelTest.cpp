// SPDX-License-Identifier: GPL-3.0-or-later
// The look and feel's own drawing, probed pixel by pixel on components painted into images.
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using qoru::vael::ui::VaelLookAndFeel;
namespace spec = qoru::vael::ui::spec;

// A transparent image of the given size with `draw` painted into it.
juce::Image paint(int width, int height, const std::function<void(juce::Graphics&)>& draw)
{
    // The image starts fully transparent, so a pixel with alpha 0 was not painted. Many checks
    // below rely on that, and translucent colours can be read back without a background mixed in.
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    draw(g);
    return image;
}

// Answers whether anything was drawn, and how strongly, when the exact position is unknown, as
// with glyphs. Gives 0 for an untouched or empty image.
int max_alpha(const juce::Image& image)
{
    int alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = std::max(alpha, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
    return alpha;
}

MATCHER_P(IsColour, expected, "is " + expected.toDisplayString(true).toStdString())
{
    *result_listener << "is " << arg.toDisplayString(true);
    // Each channel may be off by one, which absorbs rounding from blending and premultiplied
    // alpha. The 8-bit channels are promoted to int before subtraction, so 254 against 255 gives
    // -1 and passes rather than wrapping around.
    return std::abs(arg.getRed() - expected.getRed()) <= 1
        && std::abs(arg.getGreen() - expected.getGreen()) <= 1
        && std::abs(arg.getBlue() - expected.getBlue()) <= 1
        && std::abs(arg.getAlpha() - expected.getAlpha()) <= 1;
}

// Calls the drawing methods directly on a button and an editor that are never shown, so each state
// is set by argument or setter and no display or mouse is needed.
class LookAndFeelProbe : public testing::Test {
protected:
    void SetUp() override
    {
        button.setLookAndFeel(&lookAndFeel);
        button.setSize(120, 32);
        editor.setLookAndFeel(&lookAndFeel);
        editor.setSize(160, 28);
    }

    void TearDown() override
    {
        button.setLookAndFeel(nullptr);
        editor.setLookAndFeel(nullptr);
    }

    // The fill colour is an argument and is not looked up on the button, while the enabled state
    // and the border colour still come from the button at the time of the call.
    juce::Image buttonBackground(juce::Colour colour, bool highlighted = false, bool down = false)
    {
        return paint(button.getWidth(), button.getHeight(), [&](juce::Graphics& g) {
            lookAndFeel.drawButtonBackground(g, button, colour, highlighted, down);
        });
    }

    // A point of the button's fill, away from its rounded border.
    juce::Colour fillOf(const juce::Image& image) const
    {
        return image.getPixelAt(20, button.getHeight() / 2);
    }

    // Declared before the components so that it is destroyed after them.
    VaelLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::TextEditor editor;
};

// Three clearly different channel values, so a mixed-up channel cannot go unnoticed. The middling
// green also leaves room for a border to lower or raise it.
const juce::Colour kFill { 0xff3070a0 };

TEST_F(LookAndFeelProbe, ButtonFillsOpaqueWhenEnabledAndAtThreeTenthsWhenDisabled)
{
    EXPECT_THAT(fillOf(buttonBackground(kFill)), IsColour(kFill));
    // A translucent colour is filled opaque.
    EXPECT_THAT(fillOf(buttonBackground(kFill.withAlpha(0.5f))), IsColour(kFill));

    button.setEnabled(false);
    // Both colours must end at the same alpha, 0.3 * 255 = 76.5, so 76 and 77 pass. Were the
    // colour's own half alpha multiplied in, the second would come out near 38.
    for (const auto colour : { kFill, kFill.withAlpha(0.5f) }) {
        const auto image = buttonBackground(colour);
        EXPECT_NEAR(fillOf(image).getAlpha(), 0.3 * 255, 1.0);
    }
}

TEST_F(LookAndFeelProbe, PressedButtonContrastsAndHoverChangesNothing)
{
    EXPECT_THAT(fillOf(buttonBackground(kFill, false, true)), IsColour(kFill.contrasting(0.05f)));
    EXPECT_THAT(fillOf(buttonBackground(kFill, true, false)), IsColour(kFill));
}

TEST_F(LookAndFeelProbe, ButtonBorderTakesTheButtonsOwnColourOrTheTableDefault)
{
    // The one-point line is centred on the edge, so the edge pixel blends it over the fill.
    const auto edge = [&](const juce::Image& image) { return image.getPixelAt(0, button.getHeight() / 2); };
    const auto plain = edge(buttonBackground(kFill));
    // Green serves as the gauge: the default border pulls it below the fill's 0x70, and the pure
    // green border set next pushes it above.
    EXPECT_LT(plain.getGreen(), kFill.getGreen());
    button.setColour(VaelLookAndFeel::buttonBorderColourId, juce::Colour(0xff00ff00));
    const auto bordered = edge(buttonBackground(kFill));
    EXPECT_GT(bordered.getGreen(), kFill.getGreen());
}

TEST_F(LookAndFeelProbe, EmptyButtonDrawsNothing)
{
    // Only the button is empty; the image stays 20 x 20, so a stray border or fill would have
    // somewhere to show up.
    button.setSize(0, 32);
    const auto image = paint(
        20, 20, [&](juce::Graphics& g) { lookAndFeel.drawButtonBackground(g, button, kFill, false, false); });
    EXPECT_EQ(max_alpha(image), 0);
}

TEST_F(LookAndFeelProbe, DisabledButtonTextIsDrawnAtThreeTenthsOfItsAlpha)
{
    button.setButtonText("Rescan");
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    // Reads the button's state on each call, so the same lambda serves before and after disabling.
    const auto text = [&] {
        return paint(button.getWidth(), button.getHeight(),
            [&](juce::Graphics& g) { lookAndFeel.drawButtonText(g, button, false, false); });
    };
    const int enabled = max_alpha(text());
    // Guards the ratio below: with no text drawn, both peaks would be 0 and the comparison would
    // pass. The measured peak is used instead of 255 because antialiased glyphs may not reach full
    // alpha, so a peak of 200 asks for about 60.
    ASSERT_GT(enabled, 150);
    button.setEnabled(false);
    EXPECT_NEAR(max_alpha(text()), 0.3 * enabled, 2.0);
}

class AlertBoxProbe : public testing::Test {
protected:
    AlertBoxProbe() { window.setColour(juce::AlertWindow::backgroundColourId, kBody); }

    // The text layout is left empty, so the probed points show only the box and no message can
    // cover them.
    juce::Image draw()
    {
        juce::TextLayout layout;
        return paint(window.getWidth(), window.getHeight(),
            [&](juce::Graphics& g) { lookAndFeel.drawAlertBox(g, window, window.getLocalBounds(), layout); });
    }

    const juce::Colour kBody { 0xff102030 };
    VaelLookAndFeel lookAndFeel;
    juce::AlertWindow window { "", "", juce::MessageBoxIconType::NoIcon };
};

TEST_F(AlertBoxProbe, WithoutHeaderTheBodyAndItsBorderStartAtTheTop)
{
    window.setSize(300, 200);
    const auto image = draw();
    EXPECT_THAT(image.getPixelAt(150, 100), IsColour(kBody));
    // The expected value is the border laid over the body, so it holds for a translucent border
    // colour too. The next row must already be plain body, which limits the line to one pixel.
    EXPECT_THAT(image.getPixelAt(150, 0), IsColour(kBody.overlaidWith(spec::global::dialog_border_color)));
    EXPECT_THAT(image.getPixelAt(150, 1), IsColour(kBody));
}

TEST_F(AlertBoxProbe, HeaderBandIsSixtyPointsAboveTheBody)
{
    window.setSize(300, 200);
    window.getProperties().set(VaelLookAndFeel::hasHeaderProperty, true);
    const auto image = draw();
    EXPECT_THAT(image.getPixelAt(150, 30), IsColour(spec::global::dialog_header_color));
    // Rows 59 and 60 pin the boundary: the last row of the band, then the body's own border line.
    // Row 65 is far enough down to be clear of that line.
    EXPECT_THAT(image.getPixelAt(150, 59), IsColour(spec::global::dialog_header_color));
    EXPECT_THAT(image.getPixelAt(150, 60), IsColour(kBody.overlaidWith(spec::global::dialog_border_color)));
    EXPECT_THAT(image.getPixelAt(150, 65), IsColour(kBody));
    // Square corners without "hasHeaderRounded".
    EXPECT_THAT(image.getPixelAt(0, 0), IsColour(spec::global::dialog_header_color));
}

TEST_F(AlertBoxProbe, RoundedHeaderShowsOnlyItsUpperCornersRounded)
{
    window.setSize(300, 200);
    window.getProperties().set(VaelLookAndFeel::hasHeaderProperty, true);
    window.getProperties().set(VaelLookAndFeel::hasHeaderRoundedProperty, true);
    const auto image = draw();
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
    // In a window 300 wide, x = 298 mirrors x = 1, so both upper corners are tested at the same
    // distance from their edges.
    EXPECT_EQ(image.getPixelAt(298, 1).getAlpha(), 0);
    EXPECT_THAT(image.getPixelAt(150, 30), IsColour(spec::global::dialog_header_color));
    // The body covers the band's lower corners.
    EXPECT_THAT(image.getPixelAt(2, 68), IsColour(kBody));
}

TEST_F(LookAndFeelProbe, TextEditorOutline)
{
    // Pure red and pure green let a single channel tell which outline was used. The editor never
    // has keyboard focus here, so green must stay at 0.
    const juce::Colour outline { 0xffff0000 };
    const juce::Colour focused { 0xff00ff00 };
    editor.setColour(juce::TextEditor::outlineColourId, outline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, focused);
    const auto draw = [&] {
        return paint(editor.getWidth(), editor.getHeight(), [&](juce::Graphics& g) {
            lookAndFeel.drawTextEditorOutline(g, editor.getWidth(), editor.getHeight(), editor);
        });
    };
    const auto edge = [&](const juce::Image& image) { return image.getPixelAt(editor.getWidth() / 2, 0); };

    // The line is centred on the edge: half of it shows.
    const auto editable = edge(draw());
    EXPECT_GT(editable.getRed(), 0);
    EXPECT_EQ(editable.getGreen(), 0);

    editor.setReadOnly(true);
    const auto readOnly = edge(draw());
    EXPECT_GT(readOnly.getRed(), 0);
    EXPECT_EQ(readOnly.getGreen(), 0);

    editor.setReadOnly(false);
    editor.setEnabled(false);
    // Searches the whole image, since a disabled editor must have no outline anywhere, not just at
    // the probed edge.
    EXPECT_EQ(max_alpha(draw()), 0);
}

TEST_F(LookAndFeelProbe, TextEditorBackgroundIsTheEditorsColour)
{
    const auto image = paint(editor.getWidth(), editor.getHeight(), [&](juce::Graphics& g) {
        lookAndFeel.fillTextEditorBackground(g, editor.getWidth(), editor.getHeight(), editor);
    });
    // The centre of the 160 x 28 editor. The expected colour is looked up through the editor, so
    // the test follows a change of the default.
    EXPECT_THAT(image.getPixelAt(80, 14), IsColour(editor.findColour(juce::TextEditor::backgroundColourId)));
    // Rounded corners leave the corner pixel all but clear.
    EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 16);
}

TEST_F(LookAndFeelProbe, PopupMenuBackgroundHasABorder)
{
    const auto image
        = paint(100, 50, [&](juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground(g, 100, 50); });
    EXPECT_THAT(image.getPixelAt(50, 25), IsColour(spec::global::menu_background_color));
    EXPECT_THAT(image.getPixelAt(0, 25), IsColour(spec::global::border_stroke_color));
    // The last pixel of the 100 x 50 area: the border reaches the far edges, and the corner is
    // square.
    EXPECT_THAT(image.getPixelAt(99, 49), IsColour(spec::global::border_stroke_color));
}

TEST_F(LookAndFeelProbe, TooltipIsATranslucentBox)
{
    const auto image
        = paint(200, 40, [&](juce::Graphics& g) { lookAndFeel.drawTooltip(g, "Move preset", 200, 40); });
    // Left of the centred text the box shows its own translucent black.
    EXPECT_THAT(image.getPixelAt(10, 20), IsColour(spec::global::tooltip_background_color));
    EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 16);
    // Some text is drawn in white in the middle.
    bool white = false;
    // Glyph positions depend on the font, so one bright pixel anywhere in the middle 80 columns is
    // enough. The black box itself has no brightness at any alpha.
    for (int x = 60; x < 140; ++x)
        white = white || image.getPixelAt(x, 20).getBrightness() > 0.8f;
    EXPECT_TRUE(white);
}

TEST_F(LookAndFeelProbe, TooltipBoundsHoldTheWholeText)
{
    // Drawn at an offset into a taller image: any text outside the box would have been clipped. (The
    // border, stroked on the box's edge, spills half a point over it.)
    const juce::String text
        = "The Info View provides a brief description of the user interface element that the mouse is "
          "currently over. To save screen space, fold in the Info View by clicking its header.";
    const auto bounds = lookAndFeel.getTooltipBounds(text, { 100, 100 }, { 0, 0, 1440, 900 });
    ASSERT_GT(bounds.getWidth(), 0);
    ASSERT_LE(bounds.getWidth(), 400 + 14 + 1);
    constexpr int offset = 30;
    // The box starts at row 30 and has 30 spare rows above and below, so lines that do not fit in
    // the measured height land where they can be seen.
    const auto image = paint(bounds.getWidth(), bounds.getHeight() + 2 * offset, [&](juce::Graphics& g) {
        g.setOrigin(0, offset);
        lookAndFeel.drawTooltip(g, text, bounds.getWidth(), bounds.getHeight());
    });
    for (int y = 0; y < image.getHeight(); ++y) {
        // Skips the box and one row on either side for the border. For a box 50 high, rows 29 to
        // 80 are skipped and the rest of the 110 rows must be empty.
        if (y >= offset - 1 && y <= offset + bounds.getHeight())
            continue;
        // The fatal assertion ends the test at the first stray pixel instead of reporting each
        // one.
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
    }
    // Placed below and right of the pointer, inside the parent area.
    EXPECT_EQ(bounds.getPosition(), juce::Point<int>(124, 106));
}

} // namespace
