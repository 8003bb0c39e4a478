// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DeviceListItem.h"
#include "app/PresetListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace qoru::vael::ui::testing {

// A preset row that keeps what the list showed in it.
class ShownPresetRow : public PresetListItem {
public:
    ShownPresetRow()
        : PresetListItem(juce::Colours::white, juce::Colours::grey)
    {
    }

    void preset(const interface::AmpIndex& slot, const juce::String& name) override
    {
        number = slot.index + 1;
        shownName = name;
    }
    void setDirty(bool edited) override { dirty = edited; }
    void setEditing(bool on) override { editing = on; }

    std::int64_t number = 0;
    juce::String shownName;
    bool dirty = true;
    bool editing = false;
};

inline std::unique_ptr<PresetListItem> make_preset_row()
{
    return std::make_unique<ShownPresetRow>();
}

// A bank row; it only holds the row object it was given.
class ShownBankRow : public DeviceListItem {
public:
    ShownBankRow()
        : DeviceListItem(juce::Colours::white, juce::Colours::grey)
    {
    }
};

inline std::unique_ptr<DeviceListItem> make_bank_row()
{
    return std::make_unique<ShownBankRow>();
}

} // namespace qoru::vael::ui::testing
