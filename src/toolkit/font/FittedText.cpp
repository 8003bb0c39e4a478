// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/font/FittedText.h"

#include <algorithm>

namespace qoru::vael::ui {

juce::Font fitted_font(const juce::Font& font, const juce::String& text, float width, float smallest)
{
    const float natural = font.getStringWidthFloat(text);
    if (natural <= width || natural <= 0.0f)
        return font;
    // Widths grow with the height; the loop takes care of hinting and rounding.
    float scale = std::max(smallest, width / natural);
    auto fitted = font.withHeight(font.getHeight() * scale);
    while (scale > smallest && fitted.getStringWidthFloat(text) > width) {
        scale = std::max(smallest, scale - 0.01f);
        fitted = font.withHeight(font.getHeight() * scale);
    }
    return fitted;
}

void fit_label(juce::Label& label, const juce::Font& font)
{
    const auto inside = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    label.setMinimumHorizontalScale(1.0f);
    label.setFont(fitted_font(font, label.getText(), static_cast<float>(inside.getWidth())));
}

} // namespace qoru::vael::ui
