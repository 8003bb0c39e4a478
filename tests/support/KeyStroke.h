// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::test {

/// A key press as plain data, for tables of test parameters. GoogleTest keeps every parameter until
/// after JUCE's leak counters are gone at exit, so a table holding juce::KeyPress objects would be
/// reported then as leaked key presses; a test makes its juce::KeyPress from this when it runs.
struct KeyStroke {
    int keyCode = 0;
    int modifiers = 0; ///< juce::ModifierKeys flags

    juce::KeyPress press() const { return juce::KeyPress(keyCode, juce::ModifierKeys(modifiers), 0); }
};

} // namespace qoru::test
