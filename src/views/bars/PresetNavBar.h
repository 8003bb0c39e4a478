// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/list/ListView.h"
#include "toolkit/property/Bindings.h"
#include "views/bars/PresetHeaderBarComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class DeviceListViewModel;
class Navigation;
class Resources;

// The preset column: the preset header bar (76 high, hidden in the settings view, where the list
// takes its place) over the preset list of the active bank. It shows the list that the bank list
// calls active at construction, after every main-view change and, posted, after every bank
// selection, and it takes the arrow keys the bank list hands on through Navigation. The rows come
// from the preset lists' own factory (PresetListItemView rows). The navigation state and the bank
// list must outlive the bar. Message thread only.
class PresetNavBar : public TalsenComponent {
public:
    PresetNavBar(Navigation& navigation, DeviceListViewModel& devices, Resources& resources);
    ~PresetNavBar() override;

    PresetHeaderBarComponent& header() noexcept { return header_; }
    ListView& presetList() noexcept { return presetList_; }

    // Shows the active bank's list, with its help texts.
    void refreshPresetList();

private:
    DeviceListViewModel& devices_;
    PresetHeaderBarComponent header_;
    LinearLayout layout_ { juce::FlexBox::Direction::column };
    TalsenComponent listContainer_;
    ListView presetList_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
