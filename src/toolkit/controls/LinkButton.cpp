// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/LinkButton.h"

#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

// Fixes the look once at construction and answers each cursor query with the hand, so the button
// keeps no state of its own.
LinkButton::LinkButton()
{
    setDrawBackground(false);
    setColour(juce::DrawableButton::textColourId, spec::global::link_button_text_color);
}

LinkButton::~LinkButton() = default;

juce::MouseCursor LinkButton::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

} // namespace qoru::vael::ui
