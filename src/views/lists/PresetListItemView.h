// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PresetListItem.h"
#include "device_types/AmpIndex.h"
#include "toolkit/controls/DrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// A row of the amplifier and factory preset lists: the slot number in two digits and the preset's
// name, both red while the preset has unsaved changes and otherwise white on the selected row and
// grey elsewhere. In the reorder and clear mode the row also shows a clear handle on the left and a
// move handle on the right. A 1-point line in spec::global::border_stroke_color runs along its top.
//
// The views' preset row (the row the preset lists' factory makes). It passes its handle's clear
// request, its drops and the start of a reorder drag to its row object's signals (nothing without an
// object). The list model fills it in this order: presetObject, preset(), setDirty(), selected,
// setEditing(), row. Laid out for 44-point rows. Message thread only.
class PresetListItemView : public PresetListItem {
public:
    PresetListItemView();
    ~PresetListItemView() override;

    // Shows `slot` (as slot + 1 in two digits: 01 for 0, 60 for 59) and `name`, and lays the row out.
    void preset(const interface::AmpIndex& slot, const juce::String& name) override;
    // The two-digit text of the slot last given to preset().
    juce::String presetNumberString() const;
    // Marks the preset as changed: both texts red while true, whatever the selection; the row's
    // selected or unselected text colour while false. Repaints.
    void setDirty(bool dirty) override;
    // The colour choice of setDirty, without repainting.
    void updateDirtyColors();
    // Shows (true) or hides the handles; a change lays the row out again.
    void setEditing(bool editing) override;
    // The handles' pictures from the row object's registry (every new presetObject).
    void refresh();

    bool isDirty() const noexcept { return dirty_; }
    bool isEditing() const noexcept { return editing_; }
    interface::AmpIndex slot() const noexcept { return slot_; }

    // Number right-aligned in 29 points at x 16 (x 47 while editing), name from x 53 (x 84) to 16
    // points before the right edge (while editing: to 6 points before the move handle), both on
    // baseline 28; while editing the 19-point clear handle at x 16 and the 13-point move handle 16
    // points in from the right, both centred vertically.
    void resized() override;

    const juce::Label& slotLabel() const noexcept { return slotLabel_; }
    const juce::Label& nameLabel() const noexcept { return nameLabel_; }
    DrawableButton& clearHandle() noexcept { return clearHandle_; }
    DrawableButton& moveHandle() noexcept { return moveHandle_; }

private:
    juce::String name_;
    interface::AmpIndex slot_;
    juce::Label nameLabel_;
    juce::Label slotLabel_;
    bool dirty_ = false;
    bool editing_ = false;
    DrawableButton clearHandle_;
    DrawableButton moveHandle_;
};

} // namespace qoru::vael::ui
