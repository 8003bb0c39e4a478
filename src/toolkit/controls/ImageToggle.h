// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/PictureComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Shows one of two images by a boolean state kept in a juce::Value, so that owners can refer the
// state to another value (a pedal's bypass switch to the node's bypass value). `state` mirrors
// the value as a property; the image follows `state`, `imageOn` and `imageOff`.
// Message thread only.
class ImageToggle : public PictureComponent, public juce::Value::Listener {
public:
    ImageToggle();
    ~ImageToggle() override;

    // Shown while the state is true, and while it is false.
    Property<juce::Image> imageOn;
    Property<juce::Image> imageOff;
    // False at start.
    Property<bool> state;

    // The state value; refer it to another value to follow that one.
    juce::Value& getStateValue() { return stateValue_; }
    // The state value as a boolean.
    bool getState() const;
    // Applies `on`: writes it to the state value when that differs, then `state` and the image.
    void setState(bool on);
    // Shows imageOn or imageOff by `state`.
    void refreshImages();
    // A change of the state value (or of the value it refers to): setState with its boolean.
    void valueChanged(juce::Value& value) override;

private:
    juce::Value stateValue_;
    bool lastAppliedState_ = false;
};

} // namespace qoru::vael::ui
