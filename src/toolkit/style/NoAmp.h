// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/style/Global.h"
#include "toolkit/style/WebPage.h"

// The placeholder shown while no amplifier is connected.
namespace qoru::vael::ui::spec::no_amp {

// Supplies the colours, wording and image keys of the no-amplifier placeholder. The colours are
// literals except the rescan button's green, which follows the global palette. Texts, keys and the
// help link are compile-time constants.
inline const juce::Colour label_text_color { 0xffffffff };
inline const juce::Colour message_text_color { 0xffcccccc };
inline const juce::Colour rescan_button_background_color = global::green_button_color;
inline const juce::Colour rescan_button_text_color { 0xffffffff };

// Brand 28.
juce::Font title_font();
// Default 14.
juce::Font detail_font();
// Default 14, underlined.
juce::Font help_link_font();

inline constexpr char title_text[] = "No Device Connected.";
inline constexpr char detail_text[] = "Plug your computer into your amp with a USB to micro USB Cable.";
inline constexpr char help_link_text[] = "Need Help?";
// A copy of the shared entry that holds only a path; WebPage::on() has to join it to the site
// before it can be opened.
inline constexpr WebPage help_link_url = support_page;
inline constexpr char rescan_button_text[] = "Rescan";
inline constexpr char connect_usb_image_key[] = "connectusb";
inline constexpr char rescan_icon_key[] = "iconrescan";

} // namespace qoru::vael::ui::spec::no_amp
