// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about/ScrollingTextWindow.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Legal.h"

#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Builds the whole window once, in the constructor: nothing here lays the parts out again later.
// The text is measured at the width left beside the scroll bar before the label goes into the
// viewport, so the viewport scrolls a label of its final size. Buttons, keys and the close button
// all end in exitModalState() with 1 or 0, which is how the caller gets the answer; nothing here
// hides or deletes the window.
constexpr int windowSize = 600;
constexpr int inset = 14;
constexpr int titleY = 24;
constexpr int viewportY = 60;
// Below the view: the button row, or nothing without buttons.
constexpr int viewportBottomSpace = 136;
// Given back to the view when there are no buttons: the view is 600 - 136 = 464 high with them and
// 524 without, so it ends at y 524 or 584.
constexpr int buttonRowSpace = 60;
constexpr int buttonWidth = 135;
constexpr int buttonHeight = 44;
constexpr int buttonCentreAboveBottom = 38;
const juce::BorderSize<int> textPadding { 12, 14, 12, 14 };
constexpr int agreed = 1;
constexpr int disagreed = 0;

// The bytes are decoded as UTF-8 explicitly, because juce::String's plain char constructor expects
// ASCII.
juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

ScrollingTextWindow::ScrollingTextWindow(
    int centreX, int centreY, std::string title, std::string text, int textHeight, bool showButtons)
    : juce::DocumentWindow({}, spec::global::dialog_background_color, juce::DocumentWindow::closeButton, true)
    , showButtons_(showButtons)
{
    // Set before the children are added, so that they inherit it.
    setLookAndFeel(&lookAndFeel);
    setUsingNativeTitleBar(true);
    setBounds(centreX - windowSize / 2, centreY - windowSize / 2, windowSize, windowSize);
    const int w = getWidth();
    const int h = getHeight();

    const juce::Font titleFont = spec::dialogs::text_window_title_font();
    titleLabel.setFont(titleFont);
    titleLabel.setColour(juce::Label::textColourId, spec::dialogs::text_window_title_color);
    titleLabel.setBounds(inset, titleY, w - 2 * inset, static_cast<int>(std::ceil(titleFont.getHeight())));
    titleLabel.setText(from_utf8(title), juce::dontSendNotification);
    // Qualified to reach Component's version: ResizableWindow, a base of this window, declares its
    // own in debug builds to warn against children added beside a content component.
    Component::addAndMakeVisible(titleLabel);

    viewport.setBounds(
        inset, viewportY, w - 2 * inset, h - viewportBottomSpace + (showButtons ? 0 : buttonRowSpace));
    viewport.setScrollBarsShown(true, false);
    Component::addAndMakeVisible(viewport);

    textLabel.setColour(juce::Label::backgroundColourId, spec::global::selected_row_background);
    textLabel.setColour(juce::Label::textColourId, spec::dialogs::text_window_text_color);
    textLabel.setFont(spec::dialogs::text_window_text_font());
    textLabel.setBorderSize(textPadding);
    textLabel.setJustificationType(juce::Justification::bottom);
    textLabel.setText(from_utf8(text), juce::dontSendNotification);
    // The bar's width is kept free whether or not the bar shows, so the text never needs the
    // horizontal scrolling that is turned off above.
    const int labelWidth = viewport.getWidth() - viewport.getScrollBarThickness();
    // Must follow the font, border and text calls, since the measurement reads all three from the
    // label.
    const int needed = textHeightFor(textLabel, labelWidth);
    textLabel.setBounds(0, 0, labelWidth, text.empty() ? textHeight : needed);
    // False leaves the ownership here: the label is a member and must not be deleted by the
    // viewport.
    viewport.setViewedComponent(&textLabel, false);

    if (showButtons) {
        agreeButton.setButtonText(juce::String::fromUTF8(spec::legal::agree_button_text));
        agreeButton.setColour(juce::TextButton::buttonColourId, spec::global::green_button_color);
        agreeButton.setColour(juce::TextButton::textColourOnId, spec::global::green_button_text_color);
        // Centred at (400, 562) in the 600 x 600 window, so it spans y 540 to 584, below the
        // view's end at 524. The other button is centred at x 200.
        agreeButton.setBounds(juce::Rectangle<int>(buttonWidth, buttonHeight)
                                  .withCentre({ 2 * w / 3, h - buttonCentreAboveBottom }));
        agreeButton.onClick = [this] { exitModalState(agreed); };
        // Return and Escape answer for the window (keyPressed): a button holding the focus would take
        // Return as a press of itself, and a click into the text gives the focus to "I Disagree".
        agreeButton.setWantsKeyboardFocus(false);
        Component::addAndMakeVisible(agreeButton);

        disagreeButton.setButtonText(juce::String::fromUTF8(spec::legal::disagree_button_text));
        disagreeButton.setBounds(juce::Rectangle<int>(buttonWidth, buttonHeight)
                                     .withCentre({ w / 3, h - buttonCentreAboveBottom }));
        disagreeButton.onClick = [this] { exitModalState(disagreed); };
        disagreeButton.setWantsKeyboardFocus(false);
        Component::addAndMakeVisible(disagreeButton);
    }
}

ScrollingTextWindow::~ScrollingTextWindow()
{
    // lookAndFeel is declared after the labels and buttons and so is destroyed before them; it
    // must be detached while it still exists.
    setLookAndFeel(nullptr);
}

int ScrollingTextWindow::textHeightFor(const juce::Label& label, int width)
{
    const juce::BorderSize<int> border = label.getBorderSize();
    const float lineWidth = static_cast<float>(width - border.getLeftAndRight());
    // With 14 of padding on either side, a width of 28 or less leaves no room for text, and the
    // result is the vertical padding alone, 12 + 12 = 24.
    if (lineWidth <= 0.0f)
        return border.getTopAndBottom();
    // The label lays a text with line breaks out as one justified block (word-wrapped, nothing
    // squeezed); measure that block.
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(
        label.getFont(), label.getText(), 0.0f, 0.0f, lineWidth, juce::Justification::left);
    // -1 takes in the glyphs to the end, and false ignores white space, so trailing spaces add
    // nothing.
    const float textHeight = glyphs.getBoundingBox(0, -1, false).getHeight();
    // Rounded up so the last line is not cut: a block 100.2 high gives 101 + 24 = 125.
    return static_cast<int>(std::ceil(textHeight)) + border.getTopAndBottom();
}

void ScrollingTextWindow::closeButtonPressed()
{
    // Closing the window counts as disagreeing, so it can't be taken for consent.
    exitModalState(disagreed);
}

bool ScrollingTextWindow::keyPressed(const juce::KeyPress& key)
{
    // Without buttons there is nothing to agree to, so Return falls through to the base class. The
    // comparison includes modifiers: Shift+Return does not match.
    if (showButtons_ && key == juce::KeyPress(juce::KeyPress::returnKey)) {
        exitModalState(agreed);
        return true;
    }
    // "I Disagree" with the buttons; without them, as the close button (the window's only way out
    // where no window manager draws a title bar).
    if (key == juce::KeyPress(juce::KeyPress::escapeKey)) {
        exitModalState(disagreed);
        return true;
    }
    return juce::DocumentWindow::keyPressed(key);
}

} // namespace qoru::vael::ui
