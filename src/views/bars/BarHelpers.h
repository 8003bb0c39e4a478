// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/DrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class Resources;

// Gives `component` the help texts the info view shows for it (the properties "infoTitle" and
// "infoMessage"), replacing earlier ones. Message thread only.
void set_help_texts(juce::Component& component, const char* title, const char* message);

// Shows the icon `key` of `resources` in `button`, drawn 14 x 14 (the bars' icon buttons). A key the
// registry lacks leaves the button without an icon. Message thread only.
void set_bar_icon(DrawableButton& button, const Resources& resources, const char* key);

} // namespace qoru::vael::ui
