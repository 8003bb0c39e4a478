// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace qoru::vael::ui {

// How a list's drag image stacks the dragged rows (ListView::createSnapshotOfRows).
struct DragImageLayout {
    // Rows drawn, one under the other.
    int stacked = 0;
    // Room left free at the top and the left of the rows, in points: 5 when two or more rows
    // are stacked, otherwise 0.
    int inset = 0;
    // Stacked rows above the pointer's row, so the image sits with the pointer's row under the
    // pointer.
    int rowsAbove = 0;
    // The number the badge shows, every dragged row including those off screen; 0 for no badge
    // (a single dragged row).
    int badgeCount = 0;
    // 16, or 14 when ten or more rows are stacked.
    float badgeFontSize = 0.0f;
};

// The layout for dragging `rows` of a list whose rows `visibleRows` are on screen, with the
// pointer over `pointerRow` (-1: over none). `hasComponent` says whether a visible row has a row
// component; `maximumStacked` is how many rows fit the list's height, plus one.
DragImageLayout drag_image_layout(const juce::SparseSet<int>& rows, juce::Range<int> visibleRows,
    int pointerRow, const std::function<bool(int row)>& hasComponent, int maximumStacked);

} // namespace qoru::vael::ui
