// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The editor's dark look for the framework's own widgets: the colour scheme of windows, menus,
// scroll bars, list outlines, text buttons and text editors, and its own drawing of button
// backgrounds and texts, alert windows (the base of every in-window dialog), text editor
// backgrounds and outlines, popup menu backgrounds and tooltips.
//
// An instance must outlive every component that uses it: its owners set their look and feel back
// to none before destroying it. Message thread only.
class VaelLookAndFeel : public juce::LookAndFeel_V4 {
public:
    enum ColourIds {
        // The border of a button drawn by drawButtonBackground; a button that does not set it gets
        // spec::global::button_border_color.
        buttonBorderColourId = 0x1104009,
    };

    // The names of the component properties that give an alert window its header band: with
    // "hasHeader" a band in the dialog header colour across the top, with "hasHeaderRounded" as
    // well its upper corners rounded. Only their presence counts.
    static constexpr const char* hasHeaderProperty = "hasHeader";
    static constexpr const char* hasHeaderRoundedProperty = "hasHeaderRounded";

    // The editor's scheme and the colours of the style tables.
    VaelLookAndFeel();
    // Any scheme, no further colours.
    explicit VaelLookAndFeel(juce::LookAndFeel_V4::ColourScheme scheme);
    ~VaelLookAndFeel() override;

    static juce::LookAndFeel_V4::ColourScheme getVaelColourScheme();

    // A rounded fill in the button's colour (pressed: slightly more contrasting; hover changes
    // nothing) and a one-point border; both at alpha 1 when enabled, 0.3 when disabled.
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
        bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;
    // The button's text in the button font and its text-when-on colour (0.3 of its alpha when
    // disabled), fitted into at most two centred lines.
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawAsHighlighted,
        bool shouldDrawAsDown) override;
    // The header band (see hasHeaderProperty), the body in the window's own background colour with a
    // one-point border, and the text layout over the whole window: dialogs that put text into it
    // leave room for the band themselves.
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
        juce::TextLayout& textLayout) override;
    void fillTextEditorBackground(
        juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    // Enabled editors only; the focused colour only for an editable editor holding the focus.
    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    // A translucent rounded box with a light border and the text centred in white, wrapped at
    // 400 points into lines of balanced length.
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    // The framework's placement beside the pointer, sized to hold the text as drawTooltip lays it
    // out (the framework would measure it in a font of its own and could clip it).
    juce::Rectangle<int> getTooltipBounds(
        const juce::String& text, juce::Point<int> screenPosition, juce::Rectangle<int> parentArea) override;
};

} // namespace qoru::vael::ui
