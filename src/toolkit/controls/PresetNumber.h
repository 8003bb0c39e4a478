// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

class Resources;

// The badge of the current preset's slot number ("01" to "60", empty for no slot) on a rounded
// background that tells the preset's state, first match wins: a staged factory preset or no
// amplifier grey, an auditioned preset green, a changed preset red, otherwise blue. It may show a
// play icon in place of the number. 37 x 30 preferred. The header bar binds the properties.
//
// Every property the colour depends on repaints the badge. Message thread only.
class PresetNumber : public juce::Component {
public:
    // Takes the play icon from `resources`; nothing of it is kept.
    explicit PresetNumber(const Resources& resources);
    ~PresetNumber() override;

    // 0-based; AmpIndex::none (or any other negative) shows no number.
    Property<interface::AmpIndex> slot { interface::AmpIndex() };
    Property<bool> dirty;
    Property<bool> auditioning;
    Property<bool> staged;
    Property<bool> connected;

    // Writes the slot into the label: slot + 1 in two digits, or nothing.
    void applySlotToLabel();
    // The icon in place of the number (true) or the number (false).
    void showIcon(bool show);
    static constexpr int preferredWidth() { return 37; }
    static constexpr int preferredHeight() { return 30; }
    // The background colour for the current state.
    juce::Colour background() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    DrawableComponent icon_;
    juce::Label number_;
};

} // namespace qoru::vael::ui
