// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/list/ListView.h"
#include "toolkit/mouse/RawMouseEvents.h"
#include "toolkit/property/Bindings.h"
#include "views/lists/DeviceListItemView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

class DeviceListItemObject;
class DeviceListViewModel;
class Navigation;
class Resources;

// The browser: the leftmost column of the main window, with the bank list ("My Amp Presets" with
// the connection state, "Factory Presets" with the Auto-Audition toggle) over a fixed Settings row.
// It decides the main view: pressing the Settings row shows the settings (view 2) and clears the
// bank selection; selecting a bank row returns to the overview (view 0). The up and down arrows
// pressed on the bank list never move the bank: they go to Navigation's listKeyPressed, from which
// the preset column moves the preset selection. Its bank list's rows come from the bank list's own
// factory (DeviceListItemView rows). The navigation state and the bank list must outlive the bar.
// Message thread only.
class MainNavBar : public TalsenComponent {
public:
    MainNavBar(Navigation& navigation, DeviceListViewModel& devices, Resources& resources);
    ~MainNavBar() override;

    // Shows the settings: view 2, no bank row selected, the Settings row selected.
    void selectSettings();
    // Back from the settings: the Settings row unselected, view 0.
    void deselectSettings();

    ListView& deviceList() noexcept { return deviceList_; }
    DeviceListItemView& settingsItem() noexcept { return settingsItem_; }

private:
    LinearLayout layout_ { juce::FlexBox::Direction::column };
    ListView deviceList_;
    std::shared_ptr<DeviceListItemObject> settingsItemObject_;
    DeviceListItemView settingsItem_;
    RawMouseEvents settingsMouseEvents_;
    Navigation& navigation_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
