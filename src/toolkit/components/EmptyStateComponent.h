// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// One centred message over the whole component, for an area with nothing else to show.
// Message thread only.
class EmptyStateComponent : public TalsenComponent {
public:
    EmptyStateComponent();
    ~EmptyStateComponent() override;

    // The message (UTF-8) in `font` and `colour`, centred, without a border.
    void setMessage(const std::string& text, const juce::Font& font, const juce::Colour& colour);
    const juce::Label& label() const { return label_; }

    void resized() override;

private:
    juce::Label label_;
};

} // namespace qoru::vael::ui
