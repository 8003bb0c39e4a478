// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/IndicatorLight.h"

#include "toolkit/style/Nav.h"

namespace qoru::vael::ui {

// Derives the light's colour from `connected` and repaints when that colour changes. `connected`
// is declared before `colour_`, so it exists first.
IndicatorLight::IndicatorLight()
    : colour_(connected, spec::nav::indicator_connected_color, spec::nav::indicator_disconnected_color)
{
    colour_.connect([this](const juce::Colour&) { repaint(); });
}

IndicatorLight::~IndicatorLight() = default;

void IndicatorLight::paint(juce::Graphics& g)
{
    // In 12 by 8 the circle is 8 wide.
    const auto d = static_cast<float>(juce::jmin(getWidth(), getHeight()));
    g.setColour(colour_.value());
    g.fillEllipse(0.0f, 0.0f, d, d);
}

} // namespace qoru::vael::ui
