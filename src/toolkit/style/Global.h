// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// The application-wide style table: colours, fonts, texts and asset keys that every screen and the
// look and feel share. Colours are constants of this header, made before main() runs; the tables
// that copy one of them include this header first, so the copy always sees the value. Fonts are
// functions returning a new font on every call (message thread only).
namespace qoru::vael::ui::spec::global {

inline const juce::Colour background_color { 0xff15191b };
inline const juce::Colour list_background_color { 0xff141819 };
inline const juce::Colour border_stroke_color { 0xff2b2f30 };
inline const juce::Colour modal_overlay_color { 0xb24a4a4a };
inline const juce::Colour menu_background_color { 0xff14181a };
inline const juce::Colour scroll_thumb_color { 0x40ffffff };
inline const juce::Colour effect_background_color { 0xff212427 };
inline const juce::Colour dialog_header_text_color { 0xffcccccc };
inline const juce::Colour dialog_header_color { 0xff26282a };
inline const juce::Colour dialog_border_color { 0x19ffffff };
inline const juce::Colour dialog_background_color { 0xff14181a };
inline const juce::Colour dialog_title_text_color { 0xffffffff };
inline const juce::Colour dialog_message_text_color { 0xffcccccc };
inline const juce::Colour selected_font_color { 0xffffffff };
inline const juce::Colour unselected_font_color { 0xffaaaaaa };
inline const juce::Colour selected_row_background { 0xff222222 };
inline const juce::Colour unselected_row_background { 0x00000000 };
inline const juce::Colour swap_list_selected_text_color { 0xff2ac278 };
inline const juce::Colour bubble_ball_color { 0xff0054de };
inline const juce::Colour button_background_color { 0xff333333 };
inline const juce::Colour button_text_color { 0xff809699 };
inline const juce::Colour button_border_color { 0xff111111 };
inline const juce::Colour link_button_text_color { 0xff07ace5 };
inline const juce::Colour bypass_button_normal_overlay_color { 0x00000000 };
inline const juce::Colour bypass_button_highlighted_overlay_color { 0x40666666 };
inline const juce::Colour bypass_button_down_overlay_color { 0x30000000 };
inline const juce::Colour tooltip_border_stroke_color { 0x66ffffff };
inline const juce::Colour tooltip_background_color { 0x99000000 };
inline const juce::Colour tooltip_text_color { 0xffffffff };
inline const juce::Colour spinner_color { 0xff999999 };
inline const juce::Colour transparent_color { 0x00000000 };
inline const juce::Colour green_button_color { 0xff27925e };
inline const juce::Colour green_button_text_color { 0xffffffff };

// Default 14.
juce::Font button_font();
// Default 12.
juce::Font tooltip_font();
// Brand 14, kerning 0.1.
juce::Font green_button_font();

inline const std::string dialog_cancel_button_title = "Cancel";
inline const std::string dialog_x_icon_key = "iconx";
inline const std::string dialog_x_tooltip_text = "Cancel";
inline constexpr char tuner_icon_name[] = "icontuneractive";

// The logical family and style names the font functions start from (see Font). The system font's
// styles are mapped onto the desktop font's own faces; the family of the other makers' amplifier
// and pedal titles is a free neo-grotesque sans of the same kind as the face those designs use.
namespace font {
inline constexpr char default_style_macos[] = "Regular";
inline constexpr char heavy_style_macos[] = "Heavy";
inline constexpr char non_talsen_pedal_style_macos[] = "Bold";
inline constexpr char non_talsen_amp_style_macos[] = "Bold";
inline constexpr char non_talsen_pedal_family_macos[] = "Nimbus Sans";
} // namespace font

} // namespace qoru::vael::ui::spec::global
