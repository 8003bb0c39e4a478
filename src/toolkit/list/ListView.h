// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/IModelChanged.h"
#include "toolkit/list/SelectionViewModel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace qoru::vael::ui {

// The editor's list box: shows a list model (a ListViewModel, or any juce::ListBoxModel) and keeps
// the list box's selection and the model's SelectionViewModel equal in both directions.
//
// - The user's selection (a click, a key) reaches the model through selection(rows) and is
//   announced with byUser true; a key selection also with fromKeyboard true. Before a click or key
//   adds a row, the model's shouldSelectedRowsChange(row) is asked (canSelectRow); a refused row
//   stays unselected, the old selection is kept and the model emits selectionRefused.
// - The model's own selection changes (selectSingleRow(row, false)) are shown without
//   notification, so they never come back to the model; a single selected row is scrolled on
//   screen.
// - On modelChanged the rows are rebuilt and the model's selection is shown.
//
// Keys: interceptKeyPress sees every key first; up and down move the selection, wrapping around
// at both ends (unless cycling is off, or shift extends a multiple selection), and are reported
// unconsumed so parents see them too; return goes to the model (rowActivated). No other key is
// handled. Dragged rows are drawn stacked under the pointer with a count badge (createSnapshotOfRows).
//
// Rows are 62 points high unless setRowHeight says otherwise. The model must outlive its
// attachment (setViewModel(nullptr) or the list's destruction). Message thread only.
class ListView : public juce::ListBox {
public:
    ListView();
    ~ListView() override;

    // Takes every key before the list does; true consumes it. Holds a function that returns
    // false unless an owner replaces it; an emptied function counts as that one.
    std::function<bool(const juce::KeyPress&)> interceptKeyPress;

    // Shows `model` (null: none). Nothing happens when it is already the list box's model;
    // otherwise the old model is detached first.
    void setViewModel(juce::ListBoxModel* model);
    // Connects to the model's selection and row signals (those it has) and shows its selection.
    void attachViewModel(juce::ListBoxModel* model);
    // Disconnects from the model's signals and forgets its selection side.
    void detachViewModel();

    // Whether up and down wrap around at the ends; true at start.
    void selectionCyclesAround(bool cycles) noexcept { cyclesAround_ = cycles; }
    // Multiple selection, also for the list box; false at start.
    void enableMultipleSelection(bool enabled);

    // The list box's setSelectedRows(rows, notification); a single row is scrolled on screen.
    void setSelectionAndScroll(juce::SparseSet<int> rows, juce::NotificationType notification);
    // Selects `row` alone, scrolled on screen, as a keyboard selection: the model is asked first
    // and announces it with fromKeyboard true. A row outside the list selects nothing.
    void selectRowFromKeyboard(int row);

    bool keyPressed(const juce::KeyPress& key) override;
    // The drag image of `rows`: the visible ones stacked at the pointer's row at 0.75 opacity on
    // the selected-row background, inset by 5 points when two or more are stacked, with a badge
    // counting all of them when there is more than one. The image is made at the scale of the
    // list's display (1 without a display). x and y receive the image's position in the list.
    juce::ScaledImage createSnapshotOfRows(const juce::SparseSet<int>& rows, int& x, int& y) override;

    // The row height every list of the editor starts with.
    static constexpr int defaultRowHeight = 62;

private:
    void modelChanged();
    void listBoxSelectionChanged();
    void showModelSelection(const juce::SparseSet<int>& rows);
    // False when the model refuses one of the rows of `rows` that it has not selected yet.
    bool modelAccepts(const juce::SparseSet<int>& rows);
    int numRows();
    // The pointer's position in this list, or none when the list is not on screen.
    std::optional<juce::Point<int>> pointerPosition() const;

    SelectionViewModel* selectionModel_ = nullptr;
    ScopedConnection modelChanged_;
    ScopedConnection selectionChangedInView_;
    ScopedConnection selectionChanged_;
    bool cyclesAround_ = true;
    bool multipleSelection_ = false;
    // Raised while the list box's own selection changes are not the user's (rebuilding the rows)
    // or have been approved already (a key).
    bool ignoreListBoxSelection_ = false;
    bool selectionApproved_ = false;
};

} // namespace qoru::vael::ui
