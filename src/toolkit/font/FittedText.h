// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Text that does not fit its box is set smaller, evenly: never condensed, never cut.

// `font` made smaller, evenly (height and the kerning it scales with), until `text` fits `width`
// on one line; `font` itself when it fits already. Never below `smallest` of its size: a text
// that needs more is as narrow as that allows.
juce::Font fitted_font(const juce::Font& font, const juce::String& text, float width, float smallest = 0.5f);

// Sets `label`'s font to `font` fitted to the label's text and its width inside its border, and
// lets the label draw it at its full width (no horizontal squeeze).
void fit_label(juce::Label& label, const juce::Font& font);

} // namespace qoru::vael::ui
