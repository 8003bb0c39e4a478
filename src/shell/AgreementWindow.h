// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// The end-user agreement's window, centred on (centreX, centreY): "I Agree" (also Return) ends its
// modal state with 1; "I Disagree" (also Escape) and the close button with 0. The caller makes it
// visible and enters its modal state.
std::unique_ptr<juce::DocumentWindow> make_agreement_window(int centreX, int centreY);

inline constexpr int agreementAccepted = 1;

} // namespace qoru::vael::ui
