// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>

namespace qoru::vael::ui {

// One parameter of the preset shown, as the views bind to it: the knob to `value`, its label to
// `displayText`.
//
// The two fields are juce::Value cells. A copy of the object, and a copy of either field, refers to
// the same cell as the original, so a view that took one sees every later change. Assigning one
// object to another makes the target's cells refer to the source's (juce::Value::referTo), the
// listeners of the target staying attached. Message thread only: setting a cell notifies its
// listeners there.
class ParameterValueObject {
public:
    // Takes both ids; `value` holds `normalized` (a double in 0..1), `displayText` the text.
    ParameterValueObject(
        std::string nodeId, std::string controlId, double normalized, const juce::String& text);

    ParameterValueObject(const ParameterValueObject&) = default;
    ParameterValueObject(ParameterValueObject&&) noexcept = default;
    ParameterValueObject& operator=(const ParameterValueObject& other);
    ParameterValueObject& operator=(ParameterValueObject&& other) noexcept = default;
    ~ParameterValueObject() = default;

    // Id of the node that owns the parameter.
    std::string nodeId;
    // The parameter's control id.
    std::string controlId;
    // The knob position, normalised to 0..1 (a double; a bool for "bypass" after construction of the
    // node, see NodeObject).
    juce::Value value;
    // The text shown beside the knob (a juce::String).
    juce::Value displayText;
};

} // namespace qoru::vael::ui
