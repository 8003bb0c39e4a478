// SPDX-License-Identifier: GPL-3.0-or-later
// Proves the JUCE toolchain: a component is created and painted into an image off screen.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

class Swatch final : public juce::Component {
public:
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::orange);
        g.fillEllipse(getLocalBounds().reduced(10).toFloat());
    }
};

} // namespace

TEST(JuceSmoke, ComponentPaintsIntoImage)
{
    Swatch swatch;
    swatch.setSize(64, 64);
    juce::Image image(juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        swatch.paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(32, 32), juce::Colours::orange);
}
