// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace qoru::vael::ui {

// The editor's image-and-text button: the look and feel's button background, an icon at the left
// (as wide as its set image width, with equal left and top margins) and the button text beside it
// (centred-left; centred over the whole button when there is no icon). Set the icon with the
// framework's setImages(), the text with setButtonText().
//
// Component name "talsen_vael_button"; background juce::DrawableButton::backgroundColourId, text
// juce::DrawableButton::textColourId (alpha 0.3 while disabled, slightly contrasted while down).
// Message thread only.
class DrawableButton : public juce::DrawableButton {
public:
    using MouseHandler = std::function<void(const juce::MouseEvent&)>;

    DrawableButton();
    ~DrawableButton() override;

    // When set, called in place of the button's own press (or release) handling: no click
    // follows unless the handler makes one.
    MouseHandler mouseDownHandler;
    MouseHandler mouseUpHandler;

    // Both image dimensions; unset ones take the button's width or height. No repaint.
    void setImageSize(int width, int height);
    // Whether paintButton draws the background (true at start). No repaint.
    void setDrawBackground(bool drawBackground);
    void setButtonFont(const juce::Font& font);
    const juce::Font& getButtonFont() const { return font_; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // (m, m, w, h): w and h the image size (or the button's), m = (height - h) / 2.
    juce::Rectangle<float> getImageBounds() const override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Font font_;
    bool drawBackground_ = true;
    std::optional<int> imageWidth_;
    std::optional<int> imageHeight_;
};

} // namespace qoru::vael::ui
