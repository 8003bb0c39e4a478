// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"
#include "toolkit/property/ToggleProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

class Resources;

// The placeholder of an empty effect slot: the outline of a pedal with a caption near its foot,
// both light while the mouse is over it (`hovered`) and dark otherwise. The caption's size and
// baseline follow the height (10 and 60 seventy-firsts of it). Message thread only.
class EmptyPedal : public TalsenComponent {
public:
    // Takes the pedal picture from `resources`; nothing of it is kept.
    explicit EmptyPedal(const Resources& resources);
    ~EmptyPedal() override;

    // The caption (UTF-8); empty at start.
    Property<std::string> text;

    void resized() override;

private:
    void recolour(const juce::Colour& colour);

    DrawableComponent pedal_;
    juce::Label caption_;
    ToggleProperty<juce::Colour> hoverColour_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
