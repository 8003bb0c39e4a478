// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Layer.h"

namespace qoru::vael::ui {

// The module's name banner. Its type is the key of the banner picture; the type "name" has no
// picture: the views write the module's display name there.
class Banner : public Layer {
public:
    static constexpr const char* type_name = "name";

    float width = 0.0f;
    float height = 0.0f;

    juce::Rectangle<float> bounds() const { return { x, y, width, height }; }

    void serialize(nlohmann::json& out) const override;
    void deserialize(const nlohmann::json& in) override;
};

} // namespace qoru::vael::ui
