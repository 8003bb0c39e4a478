// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/MutableSignalChainModel.h"

namespace qoru::vael::model {

MutableSignalChainModel::MutableSignalChainModel(const SignalChainModel& preset)
{
    info_ = preset.presetInfo();
    // Nodes are copied, but their parameter objects stay shared with `preset` until
    // replaceParametersWithCopies() runs.
    chain_ = preset.nodeModelChainer();
}

} // namespace qoru::vael::model
