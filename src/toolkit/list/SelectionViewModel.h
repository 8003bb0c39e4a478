// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

// Every row of `rows`, ascending, without repeats.
std::vector<int> sparse_set_to_indexes(const juce::SparseSet<int>& rows);

// The selection of a list as data with signals, so view models select rows and react to the
// user's selection without touching the list box. The list view (ListView) keeps the list box
// and this model equal: the user's selection arrives through selection(rows) and is announced
// with byUser true; a view model's own selectSingleRow(row, false) travels to the list box
// without coming back.
//
// "First selected row" is the lowest row of the selection, -1 when it is empty.
//
// A juce::ListBoxModel: getNumRows and paintListBoxItem are left to the derived model
// (ListViewModel implements them). Message thread only; never locks.
class SelectionViewModel : public juce::ListBoxModel {
public:
    SelectionViewModel() = default;
    ~SelectionViewModel() override = default;

    // When set, decides whether a row may become selected (shouldSelectedRowsChange).
    std::function<bool(int row)> canSelectRow;

    // The list box changed its selected rows; the list view answers by passing them to
    // selection(rows).
    Signal<void()> selectionChangedInView;
    Signal<void(const juce::SparseSet<int>& rows, bool byUser, bool fromKeyboard)> selectionChanged;
    // The first selected row (-1 for none).
    Signal<void(int row, bool byUser, bool fromKeyboard)> singleRowSelected;
    // The return key was pressed on a row.
    Signal<void(int row, bool byUser)> rowActivated;
    // canSelectRow refused a row.
    Signal<void(int row, bool byUser)> selectionRefused;

    const juce::SparseSet<int>& selection() const noexcept { return selection_; }
    // The user's selection, from the list box. Equal to the present one: nothing happens.
    // Otherwise it is stored, onViewUpdatedSelection is called, and selectionChanged then
    // singleRowSelected are emitted with byUser true.
    void selection(juce::SparseSet<int> rows);
    // Replaces the selection by the one row (any number, also -1; not checked against the rows)
    // and announces it, even when it already was the selection. onViewUpdatedSelection is not
    // called.
    void selectSingleRow(int row, bool byUser);
    // Announces the present selection again (selectionChanged, then singleRowSelected).
    void fireSelectionChanged(bool byUser);
    // The first selected row, -1 when the selection is empty.
    int singleSelectedRow() const;
    // The set holding just [row, row + 1).
    static juce::SparseSet<int> makeSingleRowSelection(int row);
    // Passed as fromKeyboard with every announcement; the list view raises it around the
    // selections it makes for arrow keys.
    void setSelectionChangeIsFromKeyboard(bool fromKeyboard) noexcept
    {
        selectionIsFromKeyboard_ = fromKeyboard;
    }

    // True when canSelectRow is empty or accepts the row; otherwise emits selectionRefused(row,
    // true) and answers false.
    virtual bool shouldSelectedRowsChange(int row);
    // Called by selection(rows) after a change from the view; empty here.
    virtual void onViewUpdatedSelection(const juce::SparseSet<int>& rows);

    // Framework callbacks: a selection change in the list box emits selectionChangedInView; the
    // return key emits rowActivated(row, true).
    void selectedRowsChanged(int lastRowSelected) override;
    void returnKeyPressed(int lastRowSelected) override;

protected:
    // Takes a new selection without any hook or signal (ListViewModel::setItems).
    void storeSelection(juce::SparseSet<int> rows) { selection_ = std::move(rows); }

private:
    void announce(bool byUser);

    juce::SparseSet<int> selection_;
    bool selectionIsFromKeyboard_ = false;
};

} // namespace qoru::vael::ui
