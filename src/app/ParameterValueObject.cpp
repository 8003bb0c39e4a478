// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParameterValueObject.h"

#include <utility>

namespace qoru::vael::ui {

ParameterValueObject::ParameterValueObject(
    std::string nodeId_, std::string controlId_, double normalized, const juce::String& text)
    : nodeId(std::move(nodeId_))
    , controlId(std::move(controlId_))
{
    value = normalized;
    displayText = text;
}

ParameterValueObject& ParameterValueObject::operator=(const ParameterValueObject& other)
{
    if (this != &other) {
        nodeId = other.nodeId;
        controlId = other.controlId;
        // juce::Value has no copy assignment; its assignment from a var would copy the contents
        // into this cell instead of sharing the other's.
        value.referTo(other.value);
        displayText.referTo(other.displayText);
    }
    return *this;
}

} // namespace qoru::vael::ui
