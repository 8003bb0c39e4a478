// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

// The preset rows.
namespace qoru::vael::ui::spec::preset_list {

inline const juce::Colour background_color = global::list_background_color;
// The insert line while a row is dragged.
inline const juce::Colour move_insert_color { 0xff0078ff };

// Heavy 14.
juce::Font slot_number_font();
// Default 14.
juce::Font label_font();

inline const juce::Justification slot_number_justification { juce::Justification::right };
inline const juce::Justification label_justitfication { juce::Justification::left };

inline constexpr char left_delete_button_key[] = "iconremovefx";
inline constexpr char left_delete_button_tooltip_text[] = "Clear preset";
inline constexpr char move_button_key[] = "icondraghandle";
inline constexpr char move_button_tooltip_text[] = "Move preset";

} // namespace qoru::vael::ui::spec::preset_list
