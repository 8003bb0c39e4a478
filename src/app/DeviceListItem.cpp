// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeviceListItem.h"

#include "app/DeviceListItemObject.h"

namespace qoru::vael::ui {

// Passes both text colours to the list row base; binding to the row object is left to subclasses.
DeviceListItem::DeviceListItem(juce::Colour selectedText, juce::Colour unselectedText)
    : ListItem(selectedText, unselectedText)
{
}

DeviceListItem::~DeviceListItem() = default;

} // namespace qoru::vael::ui
