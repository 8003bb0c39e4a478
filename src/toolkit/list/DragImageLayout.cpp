// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/DragImageLayout.h"

namespace qoru::vael::ui {

namespace {

// Computes the measurements of a drag image from the selected rows, the visible range and the
// pointer's row. With rows 2, 3, 4 and 9 selected, 0 to 5 visible and the pointer on 4, three rows
// stack if the maximum allows, and two count as above if both have components.
constexpr int stackInset = 5;
constexpr int rowsForSmallBadgeFont = 10;
constexpr float badgeFontSize = 16.0f;
constexpr float smallBadgeFontSize = 14.0f;

} // namespace

DragImageLayout drag_image_layout(const juce::SparseSet<int>& rows, juce::Range<int> visibleRows,
    int pointerRow, const std::function<bool(int row)>& hasComponent, int maximumStacked)
{
    int visibleSelected = 0;
    int above = 0;
    for (int row = visibleRows.getStart(); row < visibleRows.getEnd(); ++row) {
        if (!rows.contains(row))
            continue;
        ++visibleSelected;
        if (row < pointerRow && hasComponent && hasComponent(row))
            ++above;
    }
    DragImageLayout layout;
    layout.stacked = juce::jmax(0, juce::jmin(maximumStacked, visibleSelected));
    layout.inset = layout.stacked >= 2 ? stackInset : 0;
    layout.rowsAbove = above;
    // Counts the whole selection, including rows outside the visible range.
    layout.badgeCount = rows.size() > 1 ? rows.size() : 0;
    layout.badgeFontSize = layout.stacked < rowsForSmallBadgeFont ? badgeFontSize : smallBadgeFontSize;
    return layout;
}

} // namespace qoru::vael::ui
