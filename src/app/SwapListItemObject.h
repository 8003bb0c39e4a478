// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>

namespace qoru::vael::ui {

// The row object of the chooser of a unit that replaces a node of the chain: one per unit offered,
// in the chooser's order, held by std::shared_ptr; the chooser's rows bind to the two properties.
// Message thread only.
class SwapListItemObject {
public:
    SwapListItemObject(std::string unitName, juce::Image thumbnail)
        : name(std::move(unitName))
        , image(std::move(thumbnail))
    {
    }

    SwapListItemObject(const SwapListItemObject&) = delete;
    SwapListItemObject& operator=(const SwapListItemObject&) = delete;

    // The unit's display name.
    Property<std::string> name;
    // The unit's thumbnail.
    Property<juce::Image> image;
};

} // namespace qoru::vael::ui
