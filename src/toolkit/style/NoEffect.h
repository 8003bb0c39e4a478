// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

// The placeholder of an empty effect slot.
namespace qoru::vael::ui::spec::no_effect {

inline const juce::Colour label_text_color { 0xffcccccc };
inline const juce::Colour add_button_background_color = global::green_button_color;
inline const juce::Colour add_button_text_color { 0xffffffff };

// Default 16.
juce::Font detail_font();
// Default 14.
juce::Font button_font();

inline constexpr char detail_text[] = "No effect has been added.";
inline constexpr char add_button_text[] = "Add Effect";
inline constexpr char add_icon_key[] = "iconpluswhite";

} // namespace qoru::vael::ui::spec::no_effect
