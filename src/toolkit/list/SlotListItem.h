// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/list/ListItem.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// A row of a slot list (the save-as and preset-slot dialogs): the slot number in two digits, the
// preset's name, and a check icon on the right while the row is selected. Both texts take
// spec::save_as::selected_font_color while selected, unselected_font_color otherwise. A one-point
// line in spec::global::border_stroke_color runs along the top of every row but row 0.
// Laid out for rows 44 points high. Message thread only.
class SlotListItem : public ListItem {
public:
    SlotListItem();
    ~SlotListItem() override;

    // The row object shown; null at start.
    Property<std::shared_ptr<PresetListItemObject>> presetObject;

    // Shows slot `index` (as index + 1 in two digits: 01 for 0, 60 for 59) and `name`, and lays
    // the row out again.
    void preset(interface::AmpIndex index, juce::String name);
    // The two-digit text of the slot last given to preset ("00" before any).
    juce::String presetNumberString() const;
    // The check icon's picture; the row takes it over.
    void setSelectedIcon(std::unique_ptr<juce::Drawable> icon);

    // Number at x 16 (29 wide) and name at x 53 (to 16 points before the right edge), both with
    // their baseline at y 28; the 26-point icon 13 points in from the right, centred vertically.
    void resized() override;

    const juce::Label& numberLabel() const noexcept { return numberLabel_; }
    const juce::Label& nameLabel() const noexcept { return nameLabel_; }
    const DrawableComponent& selectedIcon() const noexcept { return selectedIcon_; }

private:
    interface::AmpIndex index_;
    juce::String name_;
    juce::Label nameLabel_;
    juce::Label numberLabel_;
    DrawableComponent selectedIcon_;
};

} // namespace qoru::vael::ui
