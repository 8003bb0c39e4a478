// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "device_types/AmpIndex.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

// The row object of a preset list (one per slot), shared by the preset lists and the slot lists
// of the save-as and preset-select dialogs; always held by std::shared_ptr. The row component
// showing it emits the three signals; the amplifier list forwards them to its own.
//
// Not copyable (it holds signals). The asset registry must outlive it. Message thread only.
struct PresetListItemObject {
    explicit PresetListItemObject(Resources& registry, std::string presetName = {}, bool isEmpty = false)
        : name(std::move(presetName))
        , empty(isEmpty)
        , resources(registry)
    {
    }

    // The preset's display name.
    std::string name;
    // The row shows the edited-preset colours; false when a list creates the object.
    bool dirty = false;
    // The slot holds its family's empty preset.
    bool empty = false;
    // The row's clear button was pressed; the argument is the row's slot.
    Signal<void(const interface::AmpIndex& slot)> clearRequested;
    // Rows of the list were dropped on this row, to be inserted before insertIndex.
    Signal<void(std::vector<int> rows, int insertIndex)> rowsDropped;
    // A reorder drag starts on this row's handle.
    Signal<void(int row, const juce::MouseEvent& event)> dragStarted;
    // Where the row component takes its icons from.
    Resources& resources;
};

} // namespace qoru::vael::ui
