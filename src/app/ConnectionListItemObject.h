// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/DeviceInfo.h"
#include "toolkit/property/Property.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace qoru::vael::ui {

// The row object of the amplifier chooser: one per listed amplifier, with the picture of its model,
// held by std::shared_ptr. Message thread only.
class ConnectionListItemObject {
public:
    ConnectionListItemObject(interface::DeviceInfo amplifier, juce::Image picture)
        : device(std::move(amplifier))
        , image(std::move(picture))
    {
    }

    ConnectionListItemObject(const ConnectionListItemObject&) = delete;
    ConnectionListItemObject& operator=(const ConnectionListItemObject&) = delete;

    // The amplifier of the row: model, name, identifier.
    Property<interface::DeviceInfo> device;
    // The picture shown in the row.
    Property<juce::Image> image;
};

} // namespace qoru::vael::ui
