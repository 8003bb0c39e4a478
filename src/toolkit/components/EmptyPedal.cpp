// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/EmptyPedal.h"

#include "assets/Resources.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/spec/Global.h"
#include "toolkit/spec/SignalChain.h"

namespace qoru::vael::ui {

namespace pedal = spec::signal_chain::empty_pedal;

EmptyPedal::EmptyPedal(const Resources& resources)
    : hoverColour_(hovered, pedal::hovered_color, pedal::color)
{
    background.set(spec::global::background_color);
    pedal_.drawable(resources.getDrawableForKey(pedal::asset_name));
    // Applied at once and on every change of the hover colour.
    bindings_.bind(
        hoverColour_, *this, [](EmptyPedal& self, const juce::Colour& colour) { self.recolour(colour); });
    addAndMakeVisible(pedal_);
    addAndMakeVisible(caption_);
    caption_.setJustificationType(juce::Justification::centred);
    caption_.setFont(pedal::font());
    caption_.setBorderSize({});
    bindings_.bind(hoverColour_, caption_);
    bindings_.bind(text, caption_);
    // A longer caption may need a smaller font.
    bindings_.bind(text, *this, [](EmptyPedal& self, const std::string&) { self.resized(); });
}

EmptyPedal::~EmptyPedal() = default;

// The picture is drawn in the two pedal colours: turn every occurrence of the other one into this.
void EmptyPedal::recolour(const juce::Colour& colour)
{
    if (juce::Drawable* drawable = pedal_.drawable()) {
        const juce::Colour other = colour == pedal::hovered_color ? pedal::color : pedal::hovered_color;
        drawable->replaceColour(other, colour);
    }
    pedal_.setNeedsToRasterize();
}

void EmptyPedal::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    pedal_.setBounds(getLocalBounds());
    juce::Font font = caption_.getFont().withPointHeight(static_cast<float>(h) * 10.0f / 71.0f);
    // A caption wider than the pedal ("REVERB" in a strip's box) is set smaller rather than cut.
    const float room = static_cast<float>(w) * 0.9f;
    if (const float width = font.getStringWidthFloat(caption_.getText()); width > room && room > 0.0f)
        font = font.withPointHeight(font.getHeightInPoints() * room / width);
    caption_.setFont(font);
    layout_baseline(caption_, juce::roundToInt(static_cast<float>(h) * 60.0f / 71.0f), 0, w);
}

} // namespace qoru::vael::ui
