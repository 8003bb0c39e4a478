// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/BasicCurrentSignalChainInfo.h"
#include "model/SignalChainModel.h"

namespace qoru::vael::model {

/// What the current-signal-chain stream carries: a copy of the current preset and where it came
/// from. The default value holds the empty preset of the unknown family, slot -1, no flags.
using CurrentSignalChainInfo = interface::BasicCurrentSignalChainInfo<SignalChainModel>;

} // namespace qoru::vael::model
