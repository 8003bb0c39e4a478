// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterType.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Decides which typed or pasted text a parameter's value editor takes, by the parameter's type.
// Let remaining be the editor's text without its highlighted region, and call a text all-zero
// when it is non-empty and consists of "0" alone:
// - list and list-bool: everything;
// - continuous: nothing once remaining has 7 characters; no second "."; no "0" after an all-zero
//   remaining; nothing without one of "0123456789.-"; otherwise the whole input. Typing neither
//   "0" nor "." over an empty or all-zero remaining replaces the zeros (the editor is cleared);
// - discrete: no "0" after an all-zero remaining, otherwise the whole input. Typing digits or "-"
//   without "0" into an empty or all-zero editor replaces the zeros;
// - none (and any other value): nothing.
// An accepted input is inserted whole. Message thread only (it runs inside the editor's insertion).
class ParameterInputFilter : public juce::TextEditor::InputFilter {
public:
    explicit ParameterInputFilter(model::ParameterType type);
    ~ParameterInputFilter() override;

    // The input when accepted, an empty string when rejected; may clear `editor` first.
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& input) override;

private:
    model::ParameterType type_;
};

} // namespace qoru::vael::ui
