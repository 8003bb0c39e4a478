// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetListViewModel.h"

#include <utility>

namespace qoru::vael::ui {

// Drives a preset list's selection steps, slot lookup and row contents. The base receives a lambda
// that reads rowFactory_ on each call, not the factory itself, so a factory set later through
// setRowFactory serves the next row made. As rowFactory_ is initialised after the base, the lambda
// must not run during the base's construction. Both step methods go through steppedRow, whose -1
// for an empty list stops them from selecting.
PresetListViewModel::PresetListViewModel(RowFactory rows)
    : ListViewModel(RowFactory(
        [this]() -> std::unique_ptr<PresetListItem> { return rowFactory_ ? rowFactory_() : nullptr; }))
    , rowFactory_(std::move(rows))
{
}

PresetListViewModel::~PresetListViewModel() = default;

void PresetListViewModel::setRowFactory(RowFactory rows)
{
    rowFactory_ = std::move(rows);
}

int PresetListViewModel::steppedRow(int step) const
{
    const int count = static_cast<int>(items().size());
    if (count == 0)
        return -1;
    const int row = singleSelectedRow();
    if (row < 0 || row >= count)
        return 0;
    // Adding count keeps the remainder from going negative: with 4 rows, step -1 from row 0 gives
    // (0 - 1 + 4) % 4 = 3.
    return (row + step + count) % count;
}

void PresetListViewModel::upOnePreset()
{
    // A selection of a row that does not exist would reach the shell as the user's choice.
    if (const int row = steppedRow(1); row >= 0)
        selectSingleRow(row, true);
}

void PresetListViewModel::downOnePreset()
{
    if (const int row = steppedRow(-1); row >= 0)
        selectSingleRow(row, true);
}

int PresetListViewModel::currentSlot() const
{
    return singleSelectedRow();
}

interface::AmpIndex PresetListViewModel::firstEmptySlotOrCurrent() const
{
    const auto& rows = items();
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row] != nullptr && rows[row]->empty)
            return static_cast<std::int64_t>(row);
    return singleSelectedRow();
}

void PresetListViewModel::updateRowContent(
    int row, bool selected, PresetListItem& item, std::shared_ptr<PresetListItemObject> object, bool editing)
{
    const juce::String name = object != nullptr
        ? juce::String::fromUTF8(object->name.data(), static_cast<int>(object->name.size()))
        : juce::String();
    // Read before the move below, which leaves object null.
    const bool dirty = object != nullptr && object->dirty;
    item.presetObject.set(std::move(object));
    item.preset(row, name);
    item.setDirty(dirty);
    item.selected.set(selected);
    item.setEditing(editing);
    item.row.set(row);
}

bool PresetListViewModel::hasClickableChildren()
{
    return true;
}

} // namespace qoru::vael::ui
