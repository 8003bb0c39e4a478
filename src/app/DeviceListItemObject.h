// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PresetListViewModel.h"
#include "assets/Resources.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace qoru::vael::ui {

// The row object of one bank of the bank list, held by std::shared_ptr: what the bank row shows
// (title, icon, connection state and subtitle, the toggle) and the bank's preset list, which it
// owns. Properties emit on change and start empty or false unless the constructor sets them.
// The asset registry must outlive it. Message thread only.
class DeviceListItemObject {
public:
    // Stores the values without emitting and takes the preset list.
    DeviceListItemObject(Resources& resources, std::string title, std::string iconKey,
        std::unique_ptr<PresetListViewModel> presetList, std::string toggleLabel);
    ~DeviceListItemObject();

    DeviceListItemObject(const DeviceListItemObject&) = delete;
    DeviceListItemObject& operator=(const DeviceListItemObject&) = delete;

    // Row title.
    Property<std::string> title;
    // Asset key of the row icon.
    Property<std::string> iconKey;
    // An amplifier is connected.
    Property<bool> connected;
    // The connected amplifier's name, or "Disconnected".
    Property<std::string> subtitle;
    // The row shows the connection indicator and the subtitle.
    Property<bool> showsConnection;
    // Label of the row's toggle.
    Property<std::string> toggleLabel;
    // Value of the row's toggle.
    Property<bool> toggleValue;
    // The row shows the toggle (enabled while connected).
    Property<bool> hasToggle;
    // The bank's preset list.
    const std::unique_ptr<PresetListViewModel> presetList;

    // A new drawable of the icon named by iconKey; null when the registry has none.
    std::unique_ptr<juce::Drawable> iconDrawable() const;

private:
    Resources& resources_;
};

} // namespace qoru::vael::ui
