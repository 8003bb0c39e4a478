// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/PresetNumber.h"

#include "assets/Resources.h"
#include "toolkit/style/Header.h"

#include <fmt/format.h>

namespace qoru::vael::ui {

// Turns observable properties into a badge. A new slot rewrites the label's text, while a change
// of one of the four state flags only asks for a repaint, in which paint works the colour out
// afresh. The background is painted here, and the number or the icon lies over it as a child
// component.
PresetNumber::PresetNumber(const Resources& resources)
{
    number_.setJustificationType(juce::Justification::centred);
    number_.setFont(spec::header::title_font());
    number_.setColour(juce::Label::textColourId, spec::header::preset_number_text_color);
    number_.setBorderSize({});
    addAndMakeVisible(number_);
    icon_.drawable(resources.getDrawableForKey("iconplay"));
    addChildComponent(icon_);

    // Members of this component only: nothing to disconnect.
    slot.connect([this](const interface::AmpIndex&) { applySlotToLabel(); });
    for (Property<bool>* colourSource : { &dirty, &auditioning, &staged, &connected })
        colourSource->connect([this](const bool&) { repaint(); });
}

PresetNumber::~PresetNumber() = default;

void PresetNumber::applySlotToLabel()
{
    const interface::AmpIndex& index = slot.value();
    // Index 0 reads "01" and index 9 reads "10"; an index that is no slot empties the text.
    number_.setText(index.isSlot() ? juce::String(fmt::format("{:02d}", index.index + 1)) : juce::String(),
        juce::dontSendNotification);
}

void PresetNumber::showIcon(bool show)
{
    icon_.setVisible(show);
    number_.setVisible(!show);
}

juce::Colour PresetNumber::background() const
{
    // The order decides when flags overlap: a preset both staged and dirty gets the factory
    // colour.
    if (staged.value() || !connected.value())
        return spec::header::factory_preset_color;
    if (auditioning.value())
        return spec::header::auditioning_preset_color;
    if (dirty.value())
        return spec::header::dirty_preset_color;
    return spec::header::clean_preset_color;
}

void PresetNumber::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // Half a unit is left free on each side, so the outline, 1 thick and centred on the path,
    // stays inside the bounds: 37 x 30 gives 36 x 29 at (0.5, 0.5).
    const auto area = bounds.withSizeKeepingCentre(
        juce::jmax(0.0f, bounds.getWidth() - 1.0f), juce::jmax(0.0f, bounds.getHeight() - 1.0f));
    g.setColour(background());
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(area, 3.0f, 1.0f);
}

void PresetNumber::resized()
{
    number_.setBounds(getLocalBounds());
    icon_.setSize(20, 20);
    icon_.setCentrePosition(
        juce::roundToInt(getWidth() * 0.5125f), juce::roundToInt(static_cast<float>(getHeight()) * 0.5f));
}

} // namespace qoru::vael::ui
