// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui::testing {

// Whether the X server shows `component`'s desktop window now (mapped), after everything the
// framework has asked of the server so far; false without a desktop window.
bool mapped_on_server(juce::Component& component);

} // namespace qoru::vael::ui::testing
