// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/Event.h"

#include <vector>

namespace qoru::vael::interface {

/// Plans a multi-slot move as the single-slot shifts the amplifier understands.
///
/// A shift from f to t takes the preset out of f and puts it back at t when f > t, at t - 1 when
/// f < t; the presets in between move by one. The plan moves the selected slots into one contiguous
/// block in ascending order of their former slots, the first selected slot at or after the target
/// landing exactly on the target. Shifts that would leave a preset where it is are left out.
///
/// Stateless and pure: sends nothing and touches neither amplifier nor model. Any thread. Callers
/// pass valid slots; a slot of none in the selection is planned like any other number, a target of
/// none keeps every destination at none.
class MovePresets {
public:
    /// The ordered plan: every entry is an owned ShiftPresetEvent. Empty when nothing moves.
    std::vector<events::EventPtr> movePresets(const std::vector<AmpIndex>& selection, AmpIndex target);

    /// Sorts `selection` ascending and appends each slot at or after `target` to `atOrAfter`, each
    /// slot before it to `before`, in sorted order. Duplicates stay.
    void split(std::vector<AmpIndex> selection, const AmpIndex& target, std::vector<AmpIndex>& atOrAfter,
        std::vector<AmpIndex>& before) const;

    /// First pass: the slots at or after the target (ascending) go to target, target + 1, ...
    std::vector<events::EventPtr> moveToUpperTarget(
        const std::vector<AmpIndex>& atOrAfter, const AmpIndex& target);

    /// Second pass: the slots before the target go, highest first, to the slots counting down from
    /// the target. Reverses `before` in place.
    std::vector<events::EventPtr> moveToLowerTarget(std::vector<AmpIndex>& before, const AmpIndex& target);
};

} // namespace qoru::vael::interface
