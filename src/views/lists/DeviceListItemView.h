// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DeviceListItem.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/controls/IndicatorLight.h"
#include "toolkit/controls/LinkButton.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The views' bank row (the row the bank list's factory makes, and the browser's Settings row): an
// icon, a title and a second line. A row with a connection shows a connection light and the
// amplifier's name (or "Disconnected") on that line; a row with a toggle shows the toggle's label
// and an "On"/"Off" link that shows the object's toggle value and flips it, enabled while an
// amplifier is connected. Texts are white while the row is selected and grey otherwise; the icon is dimmed on
// an unselected row.
//
// Each new itemObject drops the bindings to the previous one and binds again; a null object drops
// them and leaves the last texts and icon. The row takes no clicks itself; its children do.
// Laid out for 60-point rows. Message thread only.
class DeviceListItemView : public DeviceListItem {
public:
    DeviceListItemView();
    ~DeviceListItemView() override;

    // Mirrors the row object's toggle value; the link's text.
    Property<bool> optionState;

    // Binds the row to its object (see the class comment) and lays it out.
    void refresh();
    // Icon (24 x 24) at (16, 10); title on baseline 28 from x 48; the light (11 x 11) at (48, 35);
    // the second line on baseline 45 from x 63 beside the light, else from x 48, as wide as its
    // text; the link 1 point after it.
    void resized() override;

    const DrawableComponent& icon() const noexcept { return icon_; }
    const juce::Label& titleLabel() const noexcept { return titleLabel_; }
    const juce::Label& subLabel() const noexcept { return subLabel_; }
    const IndicatorLight& indicator() const noexcept { return indicator_; }
    LinkButton& optionButton() noexcept { return optionButton_; }

private:
    DrawableComponent icon_;
    juce::Label titleLabel_;
    juce::Label subLabel_;
    IndicatorLight indicator_;
    LinkButton optionButton_;
    // Bindings to the current row object; declared last, so they end first.
    Bindings bindings_;
};

} // namespace qoru::vael::ui
