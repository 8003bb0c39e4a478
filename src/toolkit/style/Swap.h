// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// The amplifier and effect model chooser.
namespace qoru::vael::ui::spec::swap {

inline const juce::Colour selected_font_color { 0xff2ac278 };
inline const juce::Colour unselected_font_color { 0xffaaaaaa };
// One step off the global green button colour.
inline const juce::Colour confirm_button_color { 0xff28925e };
inline const juce::Colour confirm_button_text_color { 0xffffffff };

inline const std::string amp_message = "Select an amp";
inline const std::string effect_message = "Select an effect";
inline const std::string done_button_title = "Done";
inline const std::string cancel_button_title = "Cancel";
inline constexpr char item_icon_name[] = "pedal_empty";
inline constexpr char selected_icon_name[] = "iconselected";

} // namespace qoru::vael::ui::spec::swap
