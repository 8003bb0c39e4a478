// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/ListItem.h"

#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

// Keeps a row's colours in step with its selection, and lets a model's signal switch whether the
// row takes clicks or leaves them to the list.
ListItem::ListItem(juce::Colour selectedText, juce::Colour unselectedText)
    : backgroundColours(
        selected, spec::global::selected_row_background, spec::global::unselected_row_background)
    , textColours(selected, selectedText, unselectedText)
{
    // Both ends belong to the row, so the binding needs no keeping.
    bind(backgroundColours, background);
    setInterceptsMouseClicks(false, false);
}

ListItem::~ListItem() = default;

void ListItem::attach(SignalSource<void(const bool&)>& selectable, bool currentValue, bool clickableChildren)
{
    // Assigning the new connection drops the earlier one, so a re-attached row follows one signal.
    selectable_ = selectable.connect([this, clickableChildren](const bool& rowsSelectable) {
        setInterceptsMouseClicks(!rowsSelectable, clickableChildren);
    });
    // Applies the present state without waiting for an emission.
    setInterceptsMouseClicks(!currentValue, clickableChildren);
}

} // namespace qoru::vael::ui
