// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>

namespace qoru::vael::ui {

// One model the change-effect dialog offers for a node: its row text, its thumbnail (may be
// empty), what applies it to the node, whether it is usable (carried, not shown) and whether it is
// the node's current model.
struct EffectItem {
    std::string name;
    juce::Image image;
    std::function<void()> action;
    bool enabled = true;
    bool selected = false;
};

} // namespace qoru::vael::ui
