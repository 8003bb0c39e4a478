// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/property/Property.h"
#include "toolkit/property/ToggleProperty.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The base of every row component a list model makes (ListViewModel): the row's selected state,
// its background and text colours, the row index it shows and whether it lets clicks through to
// the list box.
//
// The background follows `selected` (spec::global::selected_row_background while selected,
// unselected_row_background otherwise). `textColours` is the pair of text colours given to the
// constructor, first while selected; rows bind their labels to it where selected text changes
// colour. A new row takes no clicks, neither itself nor on its children, until attach() says
// otherwise. The list box owns and re-uses rows: a row learns its index, selection and content
// anew on every refresh. Message thread only.
class ListItem : public TalsenComponent {
public:
    ListItem(juce::Colour selectedText, juce::Colour unselectedText);
    ~ListItem() override;

    // False at start.
    Property<bool> selected;
    ToggleProperty<juce::Colour> backgroundColours;
    ToggleProperty<juce::Colour> textColours;
    // The row index shown, -1 at start; set by the models whose rows need it.
    Property<int> row { -1 };
    // Set by models whose rows draw differently on the last row; false at start.
    Property<bool> lastRow;

    // Makes the row follow a Property<bool> (a model's rowsSelectable): while it is true the row
    // lets clicks through to the list box, while false it takes them itself; its children take
    // clicks when `clickableChildren` is true. `currentValue` is applied at once. Replaces (and
    // disconnects) any earlier attachment; the connection ends with the row.
    void attach(SignalSource<void(const bool&)>& selectable, bool currentValue, bool clickableChildren);

private:
    ScopedConnection selectable_;
};

} // namespace qoru::vael::ui
