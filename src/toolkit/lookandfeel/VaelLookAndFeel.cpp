// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/lookandfeel/VaelLookAndFeel.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/PresetName.h"

#include <algorithm>
#include <cmath>

namespace qoru::vael::ui {

namespace {

// Paints the framework's buttons, alert windows, text editors, popup menus and tooltips in the
// editor's style. The default constructor fills the colour table of the look and feel, and drawing
// code that uses findColour on a component lets that component's own colour win over the table;
// other colours are read straight from the style tables. Button background and text share one rule
// for the disabled state, and tooltips are measured and drawn from one common text layout. No
// drawing call leaves state behind for the next.
constexpr float kDisabledAlpha = 0.3f;
constexpr float kButtonCornerSize = 4.0f;
constexpr float kTextEditorCornerSize = 3.0f;
constexpr float kTooltipCornerSize = 4.0f;
constexpr float kTooltipMaxWidth = 400.0f;
// The band is painted 70 high but the body starts at 60, so the body covers the band's last 10
// points.
constexpr int kHeaderBandHeight = 70;
constexpr int kHeaderHeight = 60;
constexpr float kHeaderCornerSize = 14.0f;

float enabled_alpha(const juce::Component& component)
{
    return component.isEnabled() ? 1.0f : kDisabledAlpha;
}

// Used by both getTooltipBounds and drawTooltip, so the box is measured with the same font and
// wrapping as the text drawn in it. Laying the text out differently in one of them could clip it.
juce::TextLayout tooltip_layout(const juce::String& text)
{
    juce::AttributedString string;
    string.setJustification(juce::Justification::centred);
    string.append(text, spec::global::tooltip_font(), spec::global::tooltip_text_color);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(string, kTooltipMaxWidth);
    return layout;
}

} // namespace

VaelLookAndFeel::VaelLookAndFeel()
{
    // Has to come first: setting a scheme resets the framework's widget colours from it and would
    // overwrite the ones set below.
    setColourScheme(getVaelColourScheme());
    setColour(juce::PopupMenu::backgroundColourId, spec::global::menu_background_color);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, spec::global::selected_row_background);
    setColour(juce::ScrollBar::thumbColourId, spec::global::scroll_thumb_color);
    setColour(juce::ListBox::outlineColourId, spec::global::border_stroke_color);
    setColour(juce::TextButton::buttonColourId, spec::global::button_background_color);
    setColour(juce::TextButton::textColourOnId, spec::global::button_text_color);
    setColour(juce::TextEditor::backgroundColourId, spec::preset_name::field_background_color);
    setColour(juce::TextEditor::outlineColourId, spec::preset_name::field_outline_color);
    // The same colour as the unfocused outline, so focus does not change the border unless an
    // editor sets its own colour.
    setColour(juce::TextEditor::focusedOutlineColourId, spec::preset_name::field_outline_color);
    setColour(juce::TextEditor::shadowColourId, juce::Colours::black);
    setColour(juce::TextEditor::textColourId, juce::Colours::white);
    setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
}

// Drawing code that reads the style tables directly keeps using them, whatever the scheme.
VaelLookAndFeel::VaelLookAndFeel(juce::LookAndFeel_V4::ColourScheme scheme)
    : juce::LookAndFeel_V4(scheme)
{
}

VaelLookAndFeel::~VaelLookAndFeel() = default;

juce::LookAndFeel_V4::ColourScheme VaelLookAndFeel::getVaelColourScheme()
{
    // The scheme is filled by position, so swapping two lines swaps their roles without a compile
    // error. The values are ARGB, with ff as full opacity.
    return {
        0xff15191b, // window background
        0xff1b1c1c, // widget background
        0xff14181a, // menu background
        0xff8e989b, // outline
        0xffaaaaaa, // default text
        0xff42a2c8, // default fill
        0xffffffff, // highlighted text
        0xff181f22, // highlighted fill
        0xffaaaaaa, // menu text
    };
}

void VaelLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
    const juce::Colour& backgroundColour, bool /*shouldDrawAsHighlighted*/, bool shouldDrawAsDown)
{
    // contrasting mixes in a little black on a bright colour and a little white on a dark one, so
    // a press shows on either.
    const auto colour = shouldDrawAsDown ? backgroundColour.contrasting(0.05f) : backgroundColour;
    const float alpha = enabled_alpha(button);
    if (button.getWidth() <= 0 || button.getHeight() <= 0)
        return;
    const auto bounds = juce::Rectangle<int>(button.getWidth(), button.getHeight()).toFloat();
    // withAlpha replaces the colour's own alpha, so a translucent button colour is still painted
    // at 1 or 0.3. drawButtonText multiplies instead and keeps the text colour's own alpha.
    g.setColour(colour.withAlpha(alpha));
    g.fillRoundedRectangle(bounds, kButtonCornerSize);
    // The button is asked first because the constructors here put no colour for this id into the
    // table for findColour to fall back on.
    const auto border = button.isColourSpecified(buttonBorderColourId)
        ? button.findColour(buttonBorderColourId)
        : spec::global::button_border_color;
    g.setColour(border.withAlpha(alpha));
    g.drawRoundedRectangle(bounds, kButtonCornerSize, 1.0f);
}

void VaelLookAndFeel::drawButtonText(
    juce::Graphics& g, juce::TextButton& button, bool /*shouldDrawAsHighlighted*/, bool /*shouldDrawAsDown*/)
{
    const auto font = spec::global::button_font();
    g.setFont(font);
    g.setColour(
        button.findColour(juce::TextButton::textColourOnId).withMultipliedAlpha(enabled_alpha(button)));

    const int width = button.getWidth();
    const int height = button.getHeight();
    // At most 4, and less on low buttons: a height of 10 gives 3.
    const int yIndent = std::min(4, button.proportionOfHeight(0.3f));
    const int cornerSize = std::min(width, height) / 2;
    // Halves round to even, as the current rounding mode does.
    const int fontHeight = static_cast<int>(std::lrint(font.getHeight() * 0.6f));
    // A side joined to another button gets a smaller indent. For a 100 by 30 button and a font
    // height of 14, cornerSize is 15 and fontHeight 8: a free side gets min(8, 2 + 7) = 8, a
    // joined one min(8, 2 + 3) = 5. With both sides free, 84 points remain for the text.
    const int leftIndent = std::min(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = std::min(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;
    // The indents can use up a very narrow button, which then shows no text.
    if (textWidth <= 0)
        return;
    // A text a little too wide for one line is set a little smaller, evenly; a much longer one
    // wraps onto the second line at its own size. Neither is squeezed.
    constexpr float smallestOnOneLine = 0.8f;
    const auto fitted
        = fitted_font(font, button.getButtonText(), static_cast<float>(textWidth), smallestOnOneLine);
    // Measured again because the returned font may still be too wide; in that case the full-size
    // font is used and the text wraps.
    const bool oneLine = fitted.getStringWidthFloat(button.getButtonText()) <= static_cast<float>(textWidth);
    g.setFont(oneLine ? fitted : font);
    // The 2 is the largest number of lines, and the scale of 1.0 forbids narrowing the glyphs.
    g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
        juce::Justification::centred, 2, 1.0f);
}

void VaelLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window,
    const juce::Rectangle<int>& /*textArea*/, juce::TextLayout& textLayout)
{
    const int width = window.getWidth();
    const int height = window.getHeight();
    // Stays 0 without the header property, so the body then covers the whole window.
    int header = 0;
    const auto& properties = window.getProperties();
    if (properties.contains(hasHeaderProperty)) {
        g.setColour(spec::global::dialog_header_color);
        // This rounds all four corners, but the body drawn next hides nearly all of the rounding
        // at the bottom.
        g.fillRoundedRectangle(juce::Rectangle<int>(0, 0, width, kHeaderBandHeight).toFloat(),
            properties.contains(hasHeaderRoundedProperty) ? kHeaderCornerSize : 0.0f);
        header = kHeaderHeight;
    }
    // A 400 by 300 window with a header gets a body 240 high starting at y = 60. The border below
    // follows this rectangle and so leaves the header out.
    const juce::Rectangle<int> body(0, header, width, height - header);
    // With false, parent components are not searched: the colour is the window's own or the look
    // and feel's.
    g.setColour(window.findColour(juce::AlertWindow::backgroundColourId, false));
    g.fillRect(body);
    g.setColour(spec::global::dialog_border_color);
    g.drawRect(body, 1);
    textLayout.draw(g, window.getLocalBounds().toFloat());
}

void VaelLookAndFeel::fillTextEditorBackground(
    juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour(editor.findColour(juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle(juce::Rectangle<int>(width, height).toFloat(), kTextEditorCornerSize);
}

void VaelLookAndFeel::drawTextEditorOutline(
    juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;
    // Passing true also counts focus held by a child of the editor. A read-only editor can hold
    // the focus too but keeps the plain outline.
    const bool focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    g.setColour(editor.findColour(
        focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle(juce::Rectangle<int>(width, height).toFloat(), kTextEditorCornerSize, 1.0f);
}

void VaelLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // No component is passed in, so the colour comes from this look and feel's own table.
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    g.setColour(spec::global::border_stroke_color);
    g.drawRect(0, 0, width, height, 1);
}

juce::Font VaelLookAndFeel::getPopupMenuFont()
{
    // The framework also measures menu items with this font, so a change alters the size of menus
    // as well as their text.
    return Font::defaultFont(14.0f);
}

void VaelLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<int>(width, height).toFloat();
    g.setColour(spec::global::tooltip_background_color);
    g.fillRoundedRectangle(bounds, kTooltipCornerSize);
    g.setColour(spec::global::tooltip_border_stroke_color);
    g.drawRoundedRectangle(bounds, kTooltipCornerSize, 1.0f);
    // The text is centred in the box, so the 14 and 6 points added by getTooltipBounds become 7 on
    // either side and 3 above and below.
    tooltip_layout(text).draw(g, bounds);
}

juce::Rectangle<int> VaelLookAndFeel::getTooltipBounds(
    const juce::String& text, juce::Point<int> screenPosition, juce::Rectangle<int> parentArea)
{
    const auto layout = tooltip_layout(text);
    // Rounded up so that a fraction of a point is not lost: a layout of 85.2 by 16.4 gives a box
    // of 100 by 23.
    const int width = static_cast<int>(std::ceil(layout.getWidth())) + 14;
    const int height = static_cast<int>(std::ceil(layout.getHeight())) + 6;
    // The box goes to the side of the pointer with more room. In a parent spanning 0 to 1000, a
    // box 100 wide starts at 224 for a pointer at 200, and at 800 - 112 = 688 for one at 800,
    // ending 12 points before it.
    const int x = screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (width + 12)
                                                             : screenPosition.x + 24;
    // The same choice vertically, with 6 points between pointer and box either way.
    const int y
        = screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (height + 6) : screenPosition.y + 6;
    // Moves a box that sticks out back inside the parent area, and shrinks it only if it is larger
    // than that area.
    return juce::Rectangle<int>(x, y, width, height).constrainedWithin(parentArea);
}

} // namespace qoru::vael::ui
