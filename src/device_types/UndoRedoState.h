// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::interface {

// Two independent flags, both false by default; states are equal when both flags match.
struct UndoRedoState {
    bool canUndo = false;
    bool canRedo = false;

    friend bool operator==(const UndoRedoState&, const UndoRedoState&) = default;
};

} // namespace qoru::vael::interface
