// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

// The dialogs, settings blocks and windows of this layer: the values the shared tables of the
// toolkit do not hold. Fonts are functions returning a new font on every call (message thread
// only).
namespace qoru::vael::ui::spec::dialogs {

// Brand 20: the title in a dialog's header band.
juce::Font header_title_font();
// Default 14: the question of the overwrite and clear dialogs.
juce::Font question_font();
// Heavy 14: the label above a slot list.
juce::Font list_label_font();

inline const juce::Colour backup_message_color = global::dialog_title_text_color;
inline const juce::Colour backup_note_color = global::dialog_message_text_color;

inline const std::string rename_title = "RENAME";
inline const std::string save_text = "Save";
// The longest backup name that can be typed.
inline constexpr int backup_name_max_length = 100;

// The agreement and licensing windows.
// Brand 20.
juce::Font text_window_title_font();
// Default 14.
juce::Font text_window_text_font();
inline const juce::Colour text_window_title_color = global::dialog_title_text_color;
inline const juce::Colour text_window_text_color = global::dialog_message_text_color;

// The settings footer: "<product> <version with build>", "Copyright © <year> <maker>", the rights.
inline const std::string footer_copyright_prefix = "Copyright \xc2\xa9 ";
inline const std::string footer_rights_text = "All rights reserved.";

// The about window's credits.
inline const std::string credits_heading = "Team";

} // namespace qoru::vael::ui::spec::dialogs
