// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/ParameterInputFilter.h"

namespace qoru::vael::ui {

namespace {

bool all_zero(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0");
}

// The editor's text as it will be once the input replaces the highlighted region.
juce::String remaining_text(const juce::TextEditor& editor)
{
    const juce::String text = editor.getText();
    const juce::Range<int> selected = editor.getHighlightedRegion();
    return text.substring(0, selected.getStart()) + text.substring(selected.getEnd());
}

} // namespace

ParameterInputFilter::ParameterInputFilter(model::ParameterType type)
    : type_(type)
{
}

ParameterInputFilter::~ParameterInputFilter() = default;

// The framework's editor reads its selection for the insertion only after this returns, so a
// clear made here leaves an empty editor with the caret at 0 and the input lands there.
juce::String ParameterInputFilter::filterNewText(juce::TextEditor& editor, const juce::String& input)
{
    switch (type_) {
    case model::kParameterList:
    case model::kParameterListBool:
        return input;
    case model::kParameterContinuous: {
        const juce::String remaining = remaining_text(editor);
        if (remaining.length() >= 7)
            return {};
        if (input.contains(".") && remaining.contains("."))
            return {};
        if (input.contains("0") && all_zero(remaining))
            return {};
        if (!input.containsAnyOf("0123456789.-"))
            return {};
        if (!input.contains("0") && !input.contains(".") && (remaining.isEmpty() || all_zero(remaining)))
            editor.clear();
        return input;
    }
    case model::kParameterDiscrete: {
        if (input.contains("0") && all_zero(remaining_text(editor)))
            return {};
        const juce::String whole = editor.getText();
        if (input.isNotEmpty() && input.containsOnly("0123456789-") && !input.contains("0")
            && (whole.isEmpty() || all_zero(whole)))
            editor.clear();
        return input;
    }
    case model::kParameterNone:
        break;
    }
    return {};
}

} // namespace qoru::vael::ui
