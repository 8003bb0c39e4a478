// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/SlotListViewModel.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// The check mark of the selected slot.
constexpr char selectedIconKey[] = "iconselected";

} // namespace

SlotListViewModel::SlotListViewModel(Resources& resources)
    : resources_(resources)
{
}

void SlotListViewModel::updateRowContent(
    int row, bool selected, SlotListItem& item, std::shared_ptr<PresetListItemObject> object, bool)
{
    // A null object gives an empty name, so a reused row does not keep showing its former text.
    const juce::String name = object != nullptr
        ? juce::String::fromUTF8(object->name.data(), static_cast<int>(object->name.size()))
        : juce::String();
    // This move empties object, so the name has to be taken out of it first.
    item.presetObject.set(std::move(object));
    item.preset(row, name);
    item.selected.set(selected);
    item.setSelectedIcon(resources_.getDrawableForKey(selectedIconKey));
    // Decides the row's top line, which row 0 goes without.
    item.row.set(row);
}

} // namespace qoru::vael::ui
