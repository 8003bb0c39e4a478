// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bars/PresetNavBar.h"

#include "app/DeviceListViewModel.h"
#include "app/Navigation.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/PresetList.h"
#include "views/bars/BarHelpers.h"

namespace qoru::vael::ui {

namespace {

// Stacks the preset header over a bordered list and keeps that list pointed at the active bank's
// presets. View changes and bank selections both end in refreshPresetList(), which reads the bank
// afresh, so repeated calls do no harm. Keys published by Navigation are fed straight into the
// list.
constexpr int headerHeight = 76;
constexpr int rowHeight = 44;

} // namespace

PresetNavBar::PresetNavBar(Navigation& navigation, DeviceListViewModel& devices, Resources& resources)
    : devices_(devices)
    , header_(devices, resources)
{
    setBorderedChild(&layout_);
    set_help_texts(header_, spec::info::preset_panel_title, spec::info::preset_panel_info);

    listContainer_.border.set({ 0, 0, 0, 1 });
    listContainer_.borderColour.set(spec::global::border_stroke_color);
    listContainer_.setBorderedChild(&presetList_);

    presetList_.setViewModel(&devices_.activeBankPresets());
    presetList_.setRowHeight(rowHeight);
    presetList_.setColour(juce::ListBox::backgroundColourId, spec::preset_list::background_color);
    presetList_.enableMultipleSelection(true);

    bindings_.add(Binding(navigation.listKeyPressed.connect([this](const juce::KeyPress& key) {
        // Focus moves here first, so the arrows that follow reach this list directly.
        presetList_.grabKeyboardFocus();
        // The key that brought the focus was already consumed by its sender, so it is handed over
        // by hand; without this the first press would only move the focus.
        presetList_.keyPressed(key);
    })));

    // With collapse, a hidden header gives its 76 points to the flexible list below.
    layout_.add(header_, headerHeight, LinearLayout::InvisibleBehavior::collapse);
    layout_.add(listContainer_, LinearLayout::flexible);
    header_.setVisible(navigation.view.value() != Navigation::View::settings);
    refreshPresetList();
    bindings_.bind(navigation.view, *this, [](PresetNavBar& bar, Navigation::View view) {
        bar.header_.setVisible(view != Navigation::View::settings);
        bar.refreshPresetList();
    });

    // Posted: the bank list stores its new active bank after announcing the selection.
    bindings_.add(Binding(devices_.selectionChanged.connect([this](const juce::SparseSet<int>&, bool, bool) {
        juce::MessageManager::callAsync([bar = juce::Component::SafePointer<PresetNavBar>(this)] {
            if (bar != nullptr)
                bar->refreshPresetList();
        });
    })));
}

PresetNavBar::~PresetNavBar()
{
    // The view model belongs to devices_, which outlives the bar, so the list is detached from it
    // before being destroyed.
    presetList_.setViewModel(nullptr);
}

void PresetNavBar::refreshPresetList()
{
    presetList_.setViewModel(&devices_.activeBankPresets());
    // Every bank other than Amp gets the factory texts, so a further bank would need its own case
    // here.
    if (devices_.bank.value() != PresetBank::Amp)
        set_help_texts(presetList_, spec::info::factory_presets_title, spec::info::factory_presets_info);
    else
        set_help_texts(presetList_, spec::info::my_amp_presets_title, spec::info::my_amp_presets_info);
}

} // namespace qoru::vael::ui
