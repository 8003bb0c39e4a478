// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Paints a rich text (fonts, colours, justification and wrapping of its own) into its bounds.
// Half transparent while disabled. Message thread only.
class AttributedLabel : public juce::Component {
public:
    AttributedLabel();
    ~AttributedLabel() override;

    // Takes the text over and repaints.
    void setText(juce::AttributedString text);
    const juce::AttributedString& getText() const { return text_; }

    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::AttributedString text_;
};

} // namespace qoru::vael::ui
