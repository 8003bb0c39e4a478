// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/DrawableButton.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

namespace {

// The room a text keeps from the edges of its button.
constexpr int textMargin = 8;

} // namespace

// Draws an optional background and the text, while the base button places the icon as its child
// within getImageBounds(). paintButton() takes the text's start from the same rectangle, so icon
// and text stay in line. Presses and releases go to the owner's handlers where these are set,
// otherwise to the base button.
DrawableButton::DrawableButton()
    : juce::DrawableButton("talsen_vael_button", juce::DrawableButton::ImageFitted)
    , font_(Font::defaultFont(14.0f))
{
    setColour(juce::DrawableButton::backgroundColourId, spec::global::button_background_color);
    setColour(juce::DrawableButton::textColourId, spec::global::button_text_color);
}

DrawableButton::~DrawableButton() = default;

void DrawableButton::setImageSize(int width, int height)
{
    imageWidth_ = width;
    imageHeight_ = height;
}

void DrawableButton::setDrawBackground(bool drawBackground)
{
    drawBackground_ = drawBackground;
}

void DrawableButton::setButtonFont(const juce::Font& font)
{
    font_ = font;
    repaint();
}

void DrawableButton::mouseDown(const juce::MouseEvent& event)
{
    if (mouseDownHandler)
        mouseDownHandler(event);
    else
        juce::DrawableButton::mouseDown(event);
}

void DrawableButton::mouseUp(const juce::MouseEvent& event)
{
    if (mouseUpHandler)
        mouseUpHandler(event);
    else
        juce::DrawableButton::mouseUp(event);
}

juce::Rectangle<float> DrawableButton::getImageBounds() const
{
    const int w = imageWidth_.value_or(getWidth());
    const int h = imageHeight_.value_or(getHeight());
    // The height alone gives both margins: an image 20 high in a button 32 high sits at (6, 6).
    const int margin = (getHeight() - h) / 2;
    return juce::Rectangle<int>(margin, margin, w, h).toFloat();
}

void DrawableButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (drawBackground_)
        getLookAndFeel().drawButtonBackground(
            g, *this, findColour(juce::DrawableButton::backgroundColourId), highlighted, down);
    const juce::String text = getButtonText();
    if (text.isEmpty())
        return;
    int start = 0;
    juce::Justification justification = juce::Justification::centred;
    if (getCurrentImage() != nullptr) {
        const juce::Rectangle<float> image = getImageBounds();
        // The left margin is repeated after the icon: 6 + 20 + 6 starts the text at 32. With no
        // image width set the icon takes the full button width, which leaves the text no room, so
        // set one when both are shown.
        start = juce::roundToInt(image.getX() * 2.0f + image.getWidth());
        justification = juce::Justification::centredLeft;
    }
    // withAlpha replaces the alpha of the text colour, so a translucent colour set by an owner is
    // drawn opaque while enabled.
    juce::Colour colour = findColour(juce::DrawableButton::textColourId).withAlpha(isEnabled() ? 1.0f : 0.3f);
    if (down)
        colour = colour.contrasting(0.05f);
    g.setColour(colour);
    // A text too long for the button keeps a margin from its edges and is set smaller evenly,
    // down to three quarters of its size; only a still longer one ends in an ellipsis.
    const juce::Rectangle<int> area(start, 0, juce::jmax(0, getWidth() - start), getHeight());
    // Beside an icon only the right edge needs a margin, since the icon's own gap serves on the
    // left. A button 100 wide with the text starting at 32 fits it to 60.
    const int margins = start > 0 ? textMargin : 2 * textMargin;
    g.setFont(fitted_font(font_, text, static_cast<float>(juce::jmax(0, area.getWidth() - margins)), 0.75f));
    g.drawText(text, area, justification, true);
}

} // namespace qoru::vael::ui
