// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// The save-to-slot dialog and the unsaved-changes question.
namespace qoru::vael::ui::spec::save_as {

// Holds the colours and texts of the save dialog and of the unsaved-changes question. Both colours
// equal those of the model chooser but are separate literals, so a change has to be made in both
// places to keep the lists alike.
inline const juce::Colour unselected_font_color { 0xffaaaaaa };
inline const juce::Colour selected_font_color { 0xff2ac278 };

inline const std::string dialog_title = "SAVE AS";
inline const std::string save_button_title = "Next";
inline const std::string list_box_label = "Select an amp slot";
inline const std::string unsaved_changes_title = "UNSAVED CHANGES";
inline const std::string unsaved_changes_message
    = "You have unsaved preset changes that will be discarded.\n Would you like to save your changes?";
// The question asks whether to save, so "No" is the answer that discards the changes and "Yes" the
// one that keeps them.
inline const std::string unsaved_changes_discard_text = "No";
inline const std::string unsaved_changes_confirm_text = "Yes";

} // namespace qoru::vael::ui::spec::save_as
