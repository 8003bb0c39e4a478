// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"

#include <vector>

namespace qoru::vael::interface {

/// The footswitch quick-access assignment: one slot per position, in position order
/// (8 positions on the Brantor VX50, 2 on the other models).
struct QASlots {
    std::vector<AmpIndex> slots;

    friend bool operator==(const QASlots&, const QASlots&) = default;
};

} // namespace qoru::vael::interface
