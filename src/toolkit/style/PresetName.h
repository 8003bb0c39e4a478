// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// The two-line preset name editor.
namespace qoru::vael::ui::spec::preset_name {

inline const juce::Colour field_background_color { 0xff202324 };
inline const juce::Colour field_outline_color { 0xff2d3133 };
inline const juce::Colour sublabel_text_color { 0xffcccccc };

inline const std::string section_header_title = "Preset Name";
inline const std::string line1_label = "Line 1";
inline const std::string line2_label = "Line 2";
// Follows the number of letters, hence the leading blank.
inline const std::string footnote_info = " letters maximum per line";

} // namespace qoru::vael::ui::spec::preset_name
