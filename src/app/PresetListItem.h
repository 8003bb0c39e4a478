// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "toolkit/list/DraggableListItem.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// What the preset lists (PresetListViewModel) need of a preset row: the contract the editor views'
// preset row implements. The lists do not make rows themselves; whoever builds the views hands them
// a factory of rows (PresetListViewModel::setRowFactory).
//
// The row follows `presetObject` (re-reading its clear-button and drag-handle icons from the
// object's asset registry on each new object), shows what preset(), setDirty() and setEditing()
// give it, and reports its clear button, drag start and drops through the object's three signals.
// `selected` and `row` come from the list row base. Message thread only.
class PresetListItem : public DraggableListItem {
public:
    ~PresetListItem() override;

    // The row object shown; emits on a new object only (pointer identity).
    Property<std::shared_ptr<PresetListItemObject>> presetObject;

    // Shows slot + 1 as the two-digit number and `name` as the preset's name.
    virtual void preset(const interface::AmpIndex& slot, const juce::String& name) = 0;
    // Shows the number and name in the edited-preset colours while true.
    virtual void setDirty(bool dirty) = 0;
    // Shows (true) or hides the clear button and the drag handle.
    virtual void setEditing(bool editing) = 0;

protected:
    PresetListItem(juce::Colour selectedText, juce::Colour unselectedText);
};

} // namespace qoru::vael::ui
