// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>

namespace qoru::vael::interface {

/// A preset slot of the amplifier, counted from 0 (0 to 59 on the VX amplifiers); -1 names no slot
/// (no preset loaded yet, or a preset that lives in no slot). Slots are 0-based everywhere inside the
/// editor; only the message translator adds 1 for the wire.
struct AmpIndex {
    static constexpr std::int64_t none = -1;

    constexpr AmpIndex() = default;
    // Implicit on purpose: a slot is just a number, and call sites read better as `LoadPresetEvent(4)`.
    constexpr AmpIndex(std::int64_t slot)
        : index(slot)
    {
    }

    constexpr bool isSlot() const { return index >= 0; }

    friend constexpr auto operator<=>(const AmpIndex&, const AmpIndex&) = default;

    std::int64_t index = none;
};

} // namespace qoru::vael::interface
