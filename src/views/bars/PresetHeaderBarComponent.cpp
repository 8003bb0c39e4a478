// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bars/PresetHeaderBarComponent.h"

#include "app/DeviceListViewModel.h"
#include "assets/Resources.h"
#include "toolkit/style/Header.h"
#include "toolkit/style/Info.h"
#include "views/bars/BarHelpers.h"

#include <algorithm>
#include <array>

namespace qoru::vael::ui {

namespace {

// Shows either the two list buttons or Done, from two inputs: the active bank and the edit mode of
// the amplifier's preset list. A click only flips that edit mode; the connection to the property
// then calls updateButtons(), so a change made elsewhere reaches the buttons the same way. A bank
// selection posts its own update, which reads both inputs again once the bank has switched.
constexpr int buttonSize = 44;
constexpr int doneWidth = 65;
constexpr char plusIconKey[] = "iconplus";
// Factory presets cannot be edited.
constexpr std::array editableBanks { PresetBank::Amp };

} // namespace

PresetHeaderBarComponent::PresetHeaderBarComponent(DeviceListViewModel& devices, Resources& resources)
    : devices_(devices)
{
    fillWith(spec::header::background_color);

    // Posted: the bank list switches its active bank after announcing the selection.
    bindings_.add(Binding(devices_.selectionChanged.connect([this](const juce::SparseSet<int>&, bool, bool) {
        juce::MessageManager::callAsync([bar = juce::Component::SafePointer<PresetHeaderBarComponent>(this)] {
            if (bar == nullptr)
                return;
            // Reads the new active bank's own edit mode. For a bank that is not editable the value
            // makes no difference, since updateButtons() hides all three buttons.
            bar->updateButtons(bar->devices_.activeBankPresets().editMode.value());
            bar->resized();
        });
    })));

    // Names the amplifier's bank, not the active one, so that it changes the same property the
    // connection below watches.
    auto flipEditMode = [this] {
        Property<bool>& editMode = devices_.presetsForBank(PresetBank::Amp).editMode;
        editMode.set(!editMode.value());
    };
    editList_.onClick = flipEditMode;
    done_.onClick = flipEditMode;
    bindings_.add(
        Binding(devices_.presetsForBank(PresetBank::Amp).editMode.connect([this](const bool& editing) {
            updateButtons(editing);
        })));

    set_bar_icon(newPreset_, resources, plusIconKey);
    set_help_texts(newPreset_, spec::info::new_preset_title, spec::info::new_preset_info);
    // Added without being made visible, as are the other two: updateButtons() alone decides what
    // shows.
    addChildComponent(newPreset_);

    set_bar_icon(editList_, resources, spec::header::edit_button_icon_key);
    set_help_texts(editList_, spec::info::edit_preset_title, spec::info::edit_preset_info);
    addChildComponent(editList_);

    done_.setButtonText(spec::header::edit_done_button_text);
    set_help_texts(done_, spec::info::edit_preset_title, spec::info::edit_preset_info);
    addChildComponent(done_);

    // The buttons start as the active bank and its edit mode say.
    updateButtons(devices_.activeBankPresets().editMode.value());
}

PresetHeaderBarComponent::~PresetHeaderBarComponent() = default;

bool PresetHeaderBarComponent::shouldShowEditorButtons() const
{
    return std::find(editableBanks.begin(), editableBanks.end(), devices_.bank.value())
        != editableBanks.end();
}

void PresetHeaderBarComponent::updateButtons(bool editing)
{
    // The bank overrules the mode: with the factory bank active and editing true, Done stays
    // hidden as well.
    const bool editable = shouldShowEditorButtons();
    done_.setVisible(editing && editable);
    newPreset_.setVisible(!editing && editable);
    editList_.setVisible(!editing && editable);
}

void PresetHeaderBarComponent::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int y = (getHeight() - buttonSize) / 2;
    // Both right-hand positions leave the same 14-point margin: 58 - 44 for this button and 79 -
    // 65 for Done. New Preset ends 62 points from the edge, 4 short of this one. In a bar 76 high,
    // y is (76 - 44) / 2 = 16.
    editList_.setBounds(w - 58, y, buttonSize, buttonSize);
    newPreset_.setBounds(w - 106, y, buttonSize, buttonSize);
    done_.setBounds(w - 79, y, doneWidth, buttonSize);
}

} // namespace qoru::vael::ui
