// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"

#include <string>

namespace qoru::vael::interface {

/// What the current-signal-chain stream carries about the current preset.
///
/// The signal chain type lives in the model layer, above this one, so the record is a template over
/// it; the model layer names the instance `CurrentSignalChainInfo`
/// (`BasicCurrentSignalChainInfo<SignalChainModel>`). `ChainT`'s default value must be the empty
/// chain of the unrecognised family, so that the default record is: empty chain, slot -1, all flags
/// false, no node id.
template <typename ChainT> struct BasicCurrentSignalChainInfo {
    /// A deep copy of the current preset.
    ChainT signalChain {};
    /// The slot the current preset came from; -1 when none.
    AmpIndex index;
    bool isDirty = false;
    /// The amplifier plays an auditioned preset that is stored in no slot.
    bool isAuditioning = false;
    /// True when this value results from loading the preset of an amplifier slot.
    bool slotLoaded = false;
    /// Hint for the views: the node a node edit concerns, "undo" for a preset that came back through
    /// undo or redo, empty otherwise.
    std::string nodeId;
};

} // namespace qoru::vael::interface
