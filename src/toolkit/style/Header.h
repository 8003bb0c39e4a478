// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

// The header bar with the current preset.
namespace qoru::vael::ui::spec::header {

// Holds the look and wording of the header bar, where the colour of a preset tells its state. The
// state colours are described to the user in words by preset_header_info in Info.h, so the two
// have to change together. Inside this namespace an unqualified background_color means this one,
// not the darker global one.
inline const juce::Colour background_color { 0xff26282a };
inline const juce::Colour title_text_color { 0xffcccccc };
inline const juce::Colour preset_number_text_color { 0xffffffff };
// Blue: a clean preset.
inline const juce::Colour clean_preset_color { 0xff0054de };
// Red: a changed preset.
inline const juce::Colour dirty_preset_color { 0xffd52b1e };
inline const juce::Colour factory_preset_color { 0xffaaaaaa };
// Green: an auditioned preset.
inline const juce::Colour auditioning_preset_color { 0xff2ac278 };
// Equal to auditioning_preset_color but set separately, so a new green has to be entered twice.
inline const juce::Colour auditioning_border_color { 0xff2ac278 };
// A copy made at start-up, so Global.h has to stay included above.
inline const juce::Colour audition_button_background_color = global::green_button_color;
inline const juce::Colour audition_button_text_color { 0xffffffff };

// Brand 20.
juce::Font title_font();

inline constexpr char audition_button_text[] = "Audition";
inline constexpr char auditioning_button_text[] = "Auditioning...";
inline constexpr char save_button_text[] = "Save";
inline constexpr char save_as_button_text[] = "Save As";
inline constexpr char edit_done_button_text[] = "Done";
inline constexpr char up_button_icon_key[] = "iconarrowup";
inline constexpr char down_button_icon_key[] = "iconarrowdown";
inline constexpr char back_button_icon_key[] = "iconarrowleft";
inline constexpr char settings_button_icon_key[] = "iconmoretabbar";
inline constexpr char edit_button_icon_key[] = "iconeditlist";

} // namespace qoru::vael::ui::spec::header
