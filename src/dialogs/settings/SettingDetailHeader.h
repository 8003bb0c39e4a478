// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace qoru::vael::ui {

// The header of a settings detail page: the back icon at (10, 20), 24 x 24, and the page title
// beside it (baseline 38, from x 44), on the row background. It does nothing on a click itself:
// its owner connects clicked() to go back. Message thread only.
class SettingDetailHeader : public TalsenComponent {
public:
    SettingDetailHeader(const std::string& title, std::unique_ptr<juce::Drawable> iconDrawable);
    ~SettingDetailHeader() override;

    // Replaces the title text.
    void title(const std::string& text);

    void resized() override;

    DrawableComponent icon;
    juce::Label label;
};

} // namespace qoru::vael::ui
