// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/list/ListItem.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

class DeviceListItemObject;

// What the bank list (DeviceListViewModel) needs of a bank row: the contract the editor views' bank
// row implements, made by the factory handed to the bank list (DeviceListViewModel::setRowFactories).
//
// On each new `itemObject` the row drops its bindings and binds again: the object's icon
// (iconDrawable) and title; with showsConnection its connection indicator to `connected` and its
// second line to `subtitle`; with hasToggle `toggleLabel` beside a toggle bound to `toggleValue`
// and enabled while `connected`. `selected` comes from the list row base. Message thread only.
class DeviceListItem : public ListItem {
public:
    ~DeviceListItem() override;

    // The row object shown; emits on a new object only (pointer identity).
    Property<std::shared_ptr<DeviceListItemObject>> itemObject;

protected:
    DeviceListItem(juce::Colour selectedText, juce::Colour unselectedText);
};

} // namespace qoru::vael::ui
