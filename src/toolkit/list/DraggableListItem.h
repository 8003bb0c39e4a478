// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/ListItem.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// A row that accepts dragged rows of its list and reports where they were dropped.
//
// While rows are dragged over it the row shows a 2-point insert line in
// spec::preset_list::move_insert_color: along its bottom edge, except over the upper half of row 0,
// where the line runs along its top edge. A drop reports the dragged rows (the drag description,
// an array of row numbers) and the insert index: row + 1, or 0 for the upper half of row 0. The
// row index is `row`, which the list model sets. Message thread only.
class DraggableListItem : public ListItem, public juce::DragAndDropTarget {
public:
    DraggableListItem(juce::Colour selectedText, juce::Colour unselectedText);
    ~DraggableListItem() override;

    // Rows were dropped here, to be inserted before insertIndex. `rows` is empty when the drag
    // description is not an array of numbers.
    Signal<void(std::vector<int> rows, int insertIndex)> rowsDropped;
    // A reorder drag starts on this row (beginReorder); the listener starts the drag of the rows.
    Signal<void(int row, const juce::MouseEvent& event)> dragStarted;

    // Called by the row's move handle on a drag: when the row lies inside a
    // juce::DragAndDropContainer that is not dragging yet, emits dragStarted(row, event) and starts
    // the drag auto-repeat (every 16 ms); otherwise does nothing. The point is not used.
    void beginReorder(juce::Point<int> point, const juce::MouseEvent& event);

    // Shows the insert line the drag position asks for, and repaints.
    void updateInsertLines(const SourceDetails& details);
    // Hides both insert lines, and repaints.
    void hideInsertLines();

    bool insertBelow() const noexcept { return insertBelow_; }
    bool insertAbove() const noexcept { return insertAbove_; }

    // The base component's background and border, then the insert line.
    void paint(juce::Graphics& g) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    // Also scrolls the nearest enclosing viewport when the drag nears its edges.
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override;

private:
    // True for the upper half of row 0, the only place that inserts before the row.
    bool insertsBefore(juce::Point<int> position) const;

    bool insertBelow_ = false;
    bool insertAbove_ = false;
};

// The row numbers of a drag description: every element of an array, in order, when each is a
// number (whole numbers; a fraction is truncated); otherwise none, so a foreign or malformed
// description moves nothing.
std::vector<int> dragged_rows(const juce::var& description);

} // namespace qoru::vael::ui
