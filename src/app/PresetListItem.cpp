// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetListItem.h"

namespace qoru::vael::ui {

// Hands both text colours to the draggable row base; the constructor is protected, so only
// subclasses create rows.
PresetListItem::PresetListItem(juce::Colour selectedText, juce::Colour unselectedText)
    : DraggableListItem(selectedText, unselectedText)
{
}

PresetListItem::~PresetListItem() = default;

} // namespace qoru::vael::ui
