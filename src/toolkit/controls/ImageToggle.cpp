// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/ImageToggle.h"

namespace qoru::vael::ui {

ImageToggle::ImageToggle()
    : stateValue_(juce::var(false))
{
    stateValue_.addListener(this);
    // Members of this component only: nothing to disconnect.
    imageOn.connect([this](const juce::Image&) { refreshImages(); });
    imageOff.connect([this](const juce::Image&) { refreshImages(); });
    state.connect([this](const bool&) { refreshImages(); });
}

ImageToggle::~ImageToggle()
{
    stateValue_.removeListener(this);
}

bool ImageToggle::getState() const
{
    return static_cast<bool>(stateValue_.getValue());
}

void ImageToggle::setState(bool on)
{
    if (on == lastAppliedState_)
        return;
    // The value's own change message comes back through valueChanged and ends at the check above.
    if (getState() != on)
        stateValue_.setValue(on);
    lastAppliedState_ = on;
    state.set(on);
    repaint();
}

void ImageToggle::refreshImages()
{
    setImage(state.value() ? imageOn.value() : imageOff.value());
}

void ImageToggle::valueChanged(juce::Value& value)
{
    if (value.refersToSameSourceAs(stateValue_))
        setState(static_cast<bool>(value.getValue()));
}

} // namespace qoru::vael::ui
