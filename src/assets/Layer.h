// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace qoru::vael::ui {

// A positioned element of a module picture: a type word (what picture or style it uses) and an
// origin in points. Deserialising overlays: absent keys leave the fields as they were.
class Layer : public qoru::ISerializable {
public:
    std::string type;
    float x = 0.0f;
    float y = 0.0f;

    juce::Point<float> origin() const { return { x, y }; }

    // Writes "type", "x" and "y".
    void serialize(nlohmann::json& out) const override;
    // Reads "type", "x" and "y" where present; a wrong value type raises the JSON library's type_error.
    void deserialize(const nlohmann::json& in) override;
};

} // namespace qoru::vael::ui
