// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/SelectionViewModel.h"

#include <utility>

namespace qoru::vael::ui {

// Keeps a list's selection as a set of rows and tells listeners about it. Rows coming from the
// view enter through selection(rows), which ignores a set equal to the stored one; rows chosen by
// code enter through selectSingleRow, which skips that test. Both store the set first and then
// call announce, so slots already find the new rows in selection().
std::vector<int> sparse_set_to_indexes(const juce::SparseSet<int>& rows)
{
    std::vector<int> indexes;
    // size() counts rows, not ranges: for the ranges [2, 5) and [7, 8) it is 4, and the result is
    // 2, 3, 4, 7.
    indexes.reserve(static_cast<std::size_t>(rows.size()));
    for (const juce::Range<int>& range : rows.getRanges())
        for (int row = range.getStart(); row < range.getEnd(); ++row)
            indexes.push_back(row);
    return indexes;
}

void SelectionViewModel::selection(juce::SparseSet<int> rows)
{
    if (rows == selection_)
        return;
    selection_ = std::move(rows);
    // Runs after the store and before the signals, so an override acts on the new set ahead of any
    // slot.
    onViewUpdatedSelection(selection_);
    announce(true);
}

void SelectionViewModel::selectSingleRow(int row, bool byUser)
{
    selection_ = makeSingleRowSelection(row);
    announce(byUser);
}

void SelectionViewModel::fireSelectionChanged(bool byUser)
{
    announce(byUser);
}

int SelectionViewModel::singleSelectedRow() const
{
    // Indexing an empty SparseSet gives 0, which would pass for row 0, hence the test.
    return selection_.isEmpty() ? -1 : selection_[0];
}

juce::SparseSet<int> SelectionViewModel::makeSingleRowSelection(int row)
{
    juce::SparseSet<int> rows;
    // The range is half open: row 3 gives [3, 4). Row -1 gives a set holding -1, which is not
    // empty although singleSelectedRow also answers -1 for it.
    rows.addRange({ row, row + 1 });
    return rows;
}

bool SelectionViewModel::shouldSelectedRowsChange(int row)
{
    if (!canSelectRow || canSelectRow(row))
        return true;
    selectionRefused(row, true);
    return false;
}

void SelectionViewModel::onViewUpdatedSelection(const juce::SparseSet<int>&)
{
}

void SelectionViewModel::selectedRowsChanged(int)
{
    selectionChangedInView();
}

void SelectionViewModel::returnKeyPressed(int lastRowSelected)
{
    rowActivated(lastRowSelected, true);
}

void SelectionViewModel::announce(bool byUser)
{
    // Both signals see the selection as it is when each is emitted, and the first row is read
    // again for the second: a slot of the first may have changed the selection.
    const bool fromKeyboard = selectionIsFromKeyboard_;
    // The keyboard flag was copied beforehand, so both signals carry the same value even if a slot
    // changes it.
    selectionChanged(selection_, byUser, fromKeyboard);
    singleRowSelected(singleSelectedRow(), byUser, fromKeyboard);
}

} // namespace qoru::vael::ui
