// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace qoru::vael::ui {

// A label that paints from an image of itself rasterised for the pixel density of its display:
// every change of layout, colours, text, enablement or parent hierarchy drops the image, and a
// paint on a display of another scale, or after a change of font, justification or border, makes
// a new one. Message thread only.
class CachedLabel : public juce::Label {
public:
    CachedLabel();
    ~CachedLabel() override;

    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void parentHierarchyChanged() override;

protected:
    void textWasChanged() override;

private:
    juce::Image render(float scale) const;

    // What the cached image was made with, beyond the changes that drop it: the label announces no
    // change of these.
    struct Made {
        float scale;
        juce::Font font;
        juce::Justification justification;
        juce::BorderSize<int> border;
        bool operator==(const Made& other) const
        {
            return scale == other.scale && font == other.font && justification == other.justification
                && border == other.border;
        }
    };

    std::optional<juce::Image> cache_;
    std::optional<Made> made_;
};

} // namespace qoru::vael::ui
