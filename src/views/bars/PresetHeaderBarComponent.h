// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/property/Bindings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class DeviceListViewModel;
class Resources;

// The header of the preset column: New Preset (a plus) and Reorder / Clear Presets, or Done in
// their place while the amplifier's list is in its reorder and clear mode. The buttons exist only
// for the amplifier's presets: with the factory bank active the bar is empty.
//
//   active bank        | amplifier list's edit mode | shown
//   amplifier presets  | off                        | New Preset, Reorder / Clear Presets
//   amplifier presets  | on                         | Done
//   factory presets    | any                        | nothing
//
// Reorder / Clear and Done switch the amplifier list's edit mode whatever bank is active; the root
// component gives New Preset its action (plusButton()). The bank list must outlive the bar.
// Message thread only.
class PresetHeaderBarComponent : public TalsenComponent {
public:
    PresetHeaderBarComponent(DeviceListViewModel& devices, Resources& resources);
    ~PresetHeaderBarComponent() override;

    DrawableButton& plusButton() noexcept { return newPreset_; }

    // True while the active bank is one whose presets can be edited (the amplifier's).
    bool shouldShowEditorButtons() const;
    // Done while editing, the other two otherwise; none of them outside an editable bank.
    void updateButtons(bool editing);

    // 44-point buttons centred vertically: Reorder / Clear at w - 58, New Preset at w - 106, Done
    // (65 wide) at w - 79.
    void resized() override;

    DrawableButton& editButton() noexcept { return editList_; }
    juce::TextButton& doneButton() noexcept { return done_; }

private:
    DeviceListViewModel& devices_;
    Bindings bindings_;
    DrawableButton newPreset_;
    DrawableButton editList_;
    juce::TextButton done_;
};

} // namespace qoru::vael::ui
