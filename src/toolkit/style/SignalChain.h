// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"

// The signal-chain strips.
namespace qoru::vael::ui::spec::signal_chain {

namespace portrait {
inline const juce::Colour column_right_stroke_color { 0xff000000 };
inline const juce::Colour header_font_color { 0x80ffffff };
inline const juce::Colour title_font_color { 0xffcccccc };
// Brand 10, kerning 0.13.
juce::Font header_font();
// Brand 28.
juce::Font title_font();
inline constexpr char header_text[] = "AMP & FX";
inline constexpr char title_text[] = "Signal Chain";
} // namespace portrait

namespace badge {
inline const juce::Colour font_color { 0xffffffff };
inline const juce::Colour stroke_color { 0xff979797 };
// Brand 12.
juce::Font font();
inline constexpr char prefx_text[] = "PRE FX";
inline constexpr char amp_text[] = "AMP";
inline constexpr char postfx_text[] = "POST FX";
} // namespace badge

namespace cable {
inline const juce::Colour color { 0xff353535 };
inline const juce::Colour terminator_color { 0xff999999 };
} // namespace cable

namespace empty_pedal {
inline const juce::Colour color { 0xff353535 };
inline const juce::Colour hovered_color { 0xffcccccc };
// Brand 10.
juce::Font font();
inline constexpr char asset_name[] = "pedal_empty";
} // namespace empty_pedal

namespace bypass_pedal {
// The window background at alpha 0.7, laid over a bypassed pedal.
inline const juce::Colour overlay_color = global::background_color.withAlpha(0.7f);
} // namespace bypass_pedal

namespace context_menu {
inline constexpr char bypass[] = "Bypass";
inline constexpr char add[] = "Add";
inline constexpr char remove[] = "Remove";
} // namespace context_menu

} // namespace qoru::vael::ui::spec::signal_chain
