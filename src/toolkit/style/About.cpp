// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/About.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::about {

// Builds the about window's label font and its two vertical gradients, by value.
juce::Font info_label_font()
{
    return Font::defaultFont(11.0f);
}

juce::ColourGradient gradient()
{
    auto gradient
        = juce::ColourGradient::vertical(juce::Colour(0xff161616), 0.0f, juce::Colour(0xff252829), 460.0f);
    // 0.74 of the 460 long run puts this stop at about y = 340.
    gradient.addColour(0.74, juce::Colour(0xff212223));
    return gradient;
}

juce::ColourGradient easter_egg_gradient()
{
    auto gradient
        = juce::ColourGradient::vertical(info_background_color, 549.0f, info_background_color, 749.0f);
    // The run is 200 long, so the transparent band spans y = 599 to 699.
    gradient.addColour(0.25, juce::Colour(0x00333333));
    gradient.addColour(0.75, juce::Colour(0x00333333));
    return gradient;
}

} // namespace qoru::vael::ui::spec::about
