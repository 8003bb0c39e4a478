// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "model/SignalChainModel.h"

#include <string>

namespace qoru::vael::model {

/// The state a cancelled user action returns to: the current preset (a deep copy) and how the
/// amplifier held it when the marker was captured.
struct MarkerState {
    SignalChainModel snapshot;
    std::string label;
    /// The preset had edits not saved on the amplifier.
    bool dirty = false;
    /// The preset was an audition, stored in no slot.
    bool auditioning = false;
    /// The slot the preset was loaded from.
    interface::AmpIndex ampIndex;
};

} // namespace qoru::vael::model
