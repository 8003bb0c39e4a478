// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "toolkit/controls/PresetNumber.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

class Resources;

// The header's title: the preset number badge, then the preset's display name in capitals. The
// header bar sets `presetName` and binds the badge's properties (number()). Message thread only.
class HeaderPresetTitle : public juce::Component {
public:
    explicit HeaderPresetTitle(const Resources& resources);
    ~HeaderPresetTitle() override;

    // Empty at start (an empty name label); a null name leaves the label as it is.
    Property<std::shared_ptr<interface::PresetName>> presetName;

    PresetNumber& number() { return number_; }

    // The badge at (0, 0) at its preferred size, the name 8 points to its right, 30 high.
    void resized() override;

private:
    PresetNumber number_;
    juce::Label name_;
    Bindings bindings_;
};

} // namespace qoru::vael::ui
