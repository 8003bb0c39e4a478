// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "device_types/PresetName.h"

namespace qoru::vael::interface {

/// What the selected-preset stream carries about the selected slot. The default value has an empty
/// name, slot -1 and a clean flag.
struct PresetListInfo {
    /// A copy of the name of the preset in the selected slot, held as the base class: both forms of
    /// the name are kept, the family-specific field rules are not.
    PresetName presetName { std::string(), std::string() };
    /// The selected slot.
    AmpIndex index;
    /// The current preset has edits that are not saved on the amplifier.
    bool isDirty = false;
};

} // namespace qoru::vael::interface
