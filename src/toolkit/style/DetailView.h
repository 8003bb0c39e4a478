// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// The effect detail view.
namespace qoru::vael::ui::spec::detail_view {

// Holds the colours, texts and image keys of the effect detail view, whose swap button has one
// text for the amplifier and another for effects.
inline const juce::Colour header_text_color { 0xff8d8e8f };
inline const juce::Colour title_text_color { 0xffe0e0e0 };
inline const juce::Colour swap_button_text_color { 0xff728183 };
// The first byte is alpha: 0x00 leaves the button as it is, 0x40 lays grey over it at about 25%,
// 0x30 black at about 19%.
inline const juce::Colour swap_button_overlay_color { 0x00000000 };
inline const juce::Colour swap_button_highlighted_color { 0x40666666 };
inline const juce::Colour swap_button_down_color { 0x30000000 };

// Brand 10, kerning 0.13.
juce::Font header_font();
// Brand 36, kerning 0.125.
juce::Font title_font();

inline constexpr char swap_button_amp_text[] = "Swap Amp";
inline constexpr char swap_button_effect_text[] = "Swap Effect";
inline constexpr char swap_button_icon_key[] = "iconswap2x";
inline constexpr char left_pedal_cable_image_key[] = "pedal_cable_left";
inline constexpr char right_pedal_cable_image_key[] = "pedal_cable_right";

} // namespace qoru::vael::ui::spec::detail_view
