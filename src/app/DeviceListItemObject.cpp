// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeviceListItemObject.h"

#include <utility>

namespace qoru::vael::ui {

// Builds a bank's row object from moved-in values, taking ownership of its preset list, and looks
// the icon up by the current iconKey at each call, so a changed key shows in the next drawable.
DeviceListItemObject::DeviceListItemObject(Resources& resources, std::string rowTitle, std::string icon,
    std::unique_ptr<PresetListViewModel> bankPresets, std::string toggleText)
    : title(std::move(rowTitle))
    , iconKey(std::move(icon))
    , toggleLabel(std::move(toggleText))
    , presetList(std::move(bankPresets))
    , resources_(resources)
{
}

DeviceListItemObject::~DeviceListItemObject() = default;

std::unique_ptr<juce::Drawable> DeviceListItemObject::iconDrawable() const
{
    return resources_.getDrawableForKey(iconKey.value());
}

} // namespace qoru::vael::ui
