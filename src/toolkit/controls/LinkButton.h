// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/DrawableButton.h"

namespace qoru::vael::ui {

// A DrawableButton drawn as a text link: no background, the link colour, the pointing hand.
// Message thread only.
class LinkButton : public DrawableButton {
public:
    LinkButton();
    ~LinkButton() override;

    juce::MouseCursor getMouseCursor() override;
};

} // namespace qoru::vael::ui
