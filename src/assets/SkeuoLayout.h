// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Alignment.h"
#include "assets/Banner.h"
#include "assets/ItemLayout.h"
#include "assets/Knobs.h"
#include "assets/Layer.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

class KnobSequenceLoader;

// Everything needed to draw one amplifier or effect module as a picture of the unit.
//
// `deserialize` fills the fields named by the layout file (overlay: absent keys leave fields as
// they were); the layout manager resolves the item layouts, sets the pictures (decoded when first
// drawn) and points the knob sequence at one of its loaders. Copies share the item layouts and the knob
// sequence; the knob sequence belongs to the layout manager, which outlives every layout it hands out.
class SkeuoLayout : public qoru::ISerializable {
public:
    Knobs knobs;
    const KnobSequenceLoader* knobSequence = nullptr;
    juce::Image legendImage;
    // In order of preference; shared with the manager's named arrangements.
    std::vector<std::shared_ptr<ItemLayout>> itemLayouts;
    juce::Image detailImage;
    juce::Image signalChainImage;
    juce::Image thumbnailImage;
    // Picture stem of the module.
    std::string background;
    // Thumbnail stem; empty means the background's thumbnail.
    std::string thumbnail;
    Layer indicator;
    juce::Image indicatorOffImage;
    juce::Image indicatorOnImage;
    Layer stomp;
    juce::Image stompOffImage;
    juce::Image stompOnImage;
    Banner banner;
    juce::Image bannerImage;
    // The maker's own design: the views use the brand title fonts and knob area.
    bool isTalsen = false;
    alignment::Horizontal detailAlignment = alignment::Horizontal::centre;

    // The first item layout that holds `count` knobs; when none does (or there are none), logs a
    // warning and returns a new one-row unbounded layout owned by the returned pointer alone.
    std::shared_ptr<ItemLayout> layoutForKnobCount(int count) const;
    // The item layout with the largest rowMax (the first of equals), or a new (1, -1) when none
    // has a bounded rowMax.
    std::shared_ptr<ItemLayout> widestKnobLayout() const;

    // Writes nothing: a layout is only ever read from the layout file.
    void serialize(nlohmann::json& out) const override;
    // Reads "background", "thumbnail", "isTalsen", "detailAlignment", then overlays "indicator",
    // "knobs", "stomp" and "banner"; other keys are ignored. Raises the JSON library's type_error
    // for a wrong value type.
    void deserialize(const nlohmann::json& in) override;
};

} // namespace qoru::vael::ui
