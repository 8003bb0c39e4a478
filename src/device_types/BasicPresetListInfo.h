// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"

#include <string>

namespace qoru::vael::interface {

/// What the selected-preset stream carries about the selected slot.
///
/// The preset name type lives in the model layer, above this one, so the record is a template over
/// it; the model layer names the instance `PresetListInfo` (`BasicPresetListInfo<PresetName>`).
/// `NameT` must be copyable and constructible from (display form, amplifier form); the default
/// value holds the name made from two empty strings, slot -1 and a clean flag.
template <typename NameT> struct BasicPresetListInfo {
    /// A copy of the name of the preset in the selected slot.
    NameT presetName = NameT(std::string(), std::string());
    /// The selected slot.
    AmpIndex index;
    /// The current preset has edits that are not saved on the amplifier.
    bool isDirty = false;
};

} // namespace qoru::vael::interface
