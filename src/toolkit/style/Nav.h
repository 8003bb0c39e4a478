// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

// The navigation bars and the bank list.
namespace qoru::vael::ui::spec::nav {

// Gathers the colours, texts and icon names of the navigation views, while the fonts are functions
// built on call. Two of the colours are taken from the global palette, so a change there shows
// here too.
inline const juce::Colour background_color = global::list_background_color;
inline const juce::Colour indicator_connected_color { 0xff0a9e2e };
inline const juce::Colour indicator_disconnected_color = global::unselected_font_color;

// Default 14.
juce::Font label_font();
// Default 11, kerning 0.05.
juce::Font sub_label_font();
// Default 11, underlined.
juce::Font option_toggle_font();
// Default 13.
juce::Font info_view_font();

// Carries its own colon but no trailing blank; the On and Off words are separate texts.
inline constexpr char auto_audition_option_text[] = "Auto-Audition:";
inline constexpr char option_toggle_on_text[] = "On";
inline constexpr char option_toggle_off_text[] = "Off";
inline constexpr char indicator_disconnected_text[] = "Disconnected";
// The icon names are keys and not display text, so rewording one would lose its picture.
inline constexpr char icon_name_amp[] = "iconamp";
inline constexpr char icon_name_factory[] = "iconsongs";
inline constexpr char icon_name_settings[] = "iconampsettings";

} // namespace qoru::vael::ui::spec::nav
