// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/ListViewModel.h"
#include "toolkit/list/SimpleListItem.h"
#include "toolkit/list/SimpleListItemObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// What SimpleListViewModel needs of its rows besides ListRowComponent: `item(juce::String)` shows
// the text, `selected` is the row's Property<bool>.
template <typename Row>
concept TextListRow = requires(Row& row)
{
    row.item(juce::String());
    row.selected.set(true);
};

// The ready-made model of a list of text rows. T is a row object with a `text` string
// (SimpleListItemObject); the row component is the toolkit's SimpleListItem unless another is
// named. Each refresh shows the object's text and the selection; a null object shows no text.
template <typename T, typename Row = SimpleListItem>
class SimpleListViewModel : public ListViewModel<T, Row> {
public:
    using ListViewModel<T, Row>::ListViewModel;

    void updateRowContent(int, bool selected, Row& item, std::shared_ptr<T> object, bool) override
    {
        static_assert(TextListRow<Row>, "a text row has item(juce::String) and a Property<bool> selected");
        item.item(object ? juce::String::fromUTF8(object->text.data(), static_cast<int>(object->text.size()))
                         : juce::String());
        item.selected.set(selected);
    }
};

} // namespace qoru::vael::ui
