// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// The grey title above a settings group (its owner gives it in capitals), its baseline 10 points
// above the bottom edge, 16 points in. Message thread only.
class SectionHeader : public TalsenComponent {
public:
    explicit SectionHeader(const std::string& title);
    ~SectionHeader() override;

    void resized() override;

    juce::Label label;
};

} // namespace qoru::vael::ui
