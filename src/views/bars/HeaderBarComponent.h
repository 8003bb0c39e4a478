// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/HeaderPresetTitle.h"
#include "toolkit/property/Bindings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class DeviceListViewModel;
class DeviceState;
class Navigation;
class Resources;
class SignalChain;

// The bar above the main views: the loaded preset's slot badge and name, the Audition button of a
// staged factory preset, the previous and next preset arrows, a Back arrow in the effect detail
// view, Save / Save As and More Options. While a factory preset is auditioned it reads
// "Auditioning..." and draws a 3-point green line along its bottom edge.
//
//   state                       | Audition               | line  | Save                   | More Options |
//   badge amplifier preset loaded     | hidden                 | none  | "Save", enabled if dirty | shown |
//   number, blue or red factory preset staged       | "Audition", enabled    | none  | "Save As", disabled |
//   hidden       | number, grey factory preset auditioned   | "Auditioning...", off  | green | "Save As",
//   enabled     | hidden       | icon, green no amplifier                | hidden                 | none  |
//   disabled               | unchanged    | icon, grey
//
// The root component gives Save and More Options their actions (saveButton(), settingsButton()).
// The bar is disabled only by a bank change while the settings view is shown, and enabled again by
// the next preset state report. Keeps no reference to its sources; every connection ends with the
// bar, so the sources must only outlive it. Message thread only.
class HeaderBarComponent : public TalsenComponent {
public:
    HeaderBarComponent(Navigation& navigation, SignalChain& signalChain, DeviceState& deviceState,
        DeviceListViewModel& devices, Resources& resources);
    ~HeaderBarComponent() override;

    juce::TextButton& saveButton() noexcept { return save_; }
    DrawableButton& settingsButton() noexcept { return moreOptions_; }

    // Audition shown (`show`), reading "Audition" and enabled when `canAudition`, "Auditioning..."
    // and disabled otherwise; the green bottom line exactly while shown and not `canAudition`.
    void setAuditioning(bool show, bool canAudition);

    // Hides the title when the bar has been disabled.
    void enablementChanged() override;
    // 44-point buttons centred vertically: Back at x 20 (detail view; the title then starts at 84),
    // Next at w - 64, Previous at w - 112, More Options at w - 160 when shown; Save 80 and Audition
    // 194 points left of the leftmost arrow or More Options; the title up to Audition.
    void resized() override;

    HeaderPresetTitle& presetTitle() noexcept { return presetTitle_; }
    juce::TextButton& auditionButton() noexcept { return audition_; }
    DrawableButton& previousButton() noexcept { return previousPreset_; }
    DrawableButton& nextButton() noexcept { return nextPreset_; }
    DrawableButton& backButton() noexcept { return back_; }

private:
    Bindings bindings_;
    HeaderPresetTitle presetTitle_;
    DrawableButton moreOptions_;
    DrawableButton previousPreset_;
    DrawableButton nextPreset_;
    DrawableButton back_;
    juce::TextButton save_;
    juce::TextButton audition_;
    TalsenComponent divider_;
};

} // namespace qoru::vael::ui
