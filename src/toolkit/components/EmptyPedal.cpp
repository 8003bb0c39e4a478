// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/EmptyPedal.h"

#include "assets/Resources.h"
#include "toolkit/font/FittedText.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/SignalChain.h"

namespace qoru::vael::ui {

namespace pedal = spec::signal_chain::empty_pedal;

// The picture's outline is 54 units wide with walls of 3: the caption keeps 3 more clear of each.
constexpr float caption_room = 42.0f / 54.0f;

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
    const juce::Font font = caption_.getFont().withPointHeight(static_cast<float>(h) * 10.0f / 71.0f);
    // A caption wider than the room inside the outline ("REVERB" in a strip's box) is set smaller
    // rather than cut or run into the outline.
    caption_.setMinimumHorizontalScale(1.0f);
    caption_.setFont(fitted_font(font, caption_.getText(), static_cast<float>(w) * caption_room));
    layout_baseline(caption_, juce::roundToInt(static_cast<float>(h) * 60.0f / 71.0f), 0, w);
}

} // namespace qoru::vael::ui
