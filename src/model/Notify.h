// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::model {

/// What a publication of the current preset stands for.
enum class Notify : std::int32_t {
    /// A preset loaded from a slot; the selection is published after it.
    PresetLoad = 0,
    /// A preset document applied as the current preset: an audition, the amplifier's report of its
    /// current preset, the answer to an undo or a redo.
    PresetDocument = 2,
    /// A node of the current preset deleted, replaced, inserted or moved.
    NodeOperation = 3,
};

} // namespace qoru::vael::model
