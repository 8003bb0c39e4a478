// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/KnobSequenceLoader.h"
#include "assets/Knobs.h"
#include "toolkit/controls/PictureComponent.h"
#include "toolkit/controls/ScaleableLabel.h"
#include "toolkit/signal/Signal.h"
#include "toolkit/timing/DelayedExecute.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace qoru::vael::ui {

// The rotary control of the amplifier and pedal pictures: a slider over the normalised travel
// 0 to 1 whose face is one frame of a knob frame sequence, with the parameter's name as a title
// above or below the knob square and an optional legend (the printed scale) behind it.
//
// Owners refer the slider's value object (getValueObject()) to the parameter's value, show the
// value tooltip while `showValue` says true, and open the tooltip's editor on `doubleClicked`.
// Component name "talsen_knob". Children from back to front: legend, knob face, title.
//
// The sequence is not owned and must outlive the knob. Message thread only.
class Knob : public juce::Slider {
public:
    using Position = Knobs::Position;

    // `labelInset` (points) is how far the title reaches into the knob square. With `steps` of 2
    // or more the value moves in steps - 1 equal intervals; otherwise in intervals of one over
    // the sequence's frame count (continuously when the sequence is null or has no frames).
    Knob(const std::string& title, const juce::Font& titleFont, juce::Colour titleColour,
        Position titlePosition, int labelInset, std::string controlId, const KnobSequenceLoader* sequence,
        std::uint64_t steps);
    ~Knob() override;

    // How long the mouse wheel rests before the value hides again.
    static constexpr std::chrono::milliseconds wheelRestTime { 1200 };

    // True asks the owner to show the value tooltip (any notified value change, a double-click),
    // false to hide it (the end of a mouse drag, or the wheel at rest for `wheelRestTime`).
    Signal<void(bool)> showValue;
    // After showValue(true); the value does not change.
    Signal<void()> doubleClicked;

    // Shows `legend` behind the knob; the legend is visible exactly while the image is valid.
    void setLegendImage(const juce::Image& legend);
    // Starts decoding the frame and legend it shows off the message thread (see LazyImage), for an
    // owner about to be painted.
    void prefetchPictures() const;
    Position getTitlePosition() const { return titlePosition_; }
    const std::string& getControlID() const { return controlId_; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    // Draws nothing itself (the face is the knob image); picks the frame for the current value,
    // so a value that arrived without notification shows at the next repaint.
    void paint(juce::Graphics& g) override;
    void resized() override;
    void valueChanged() override;

private:
    void updateKnobGraphic();

    Position titlePosition_;
    int labelInset_;
    std::string controlId_;
    const KnobSequenceLoader* sequence_;
    PictureComponent knobImage_;
    PictureComponent legendImage_;
    ScaleableLabel titleLabel_;
    int lastFrameIndex_ = 0;
    // Between a press and its release: the slider brackets wheel steps and key presses as drags
    // too, and only the end of a mouse drag hides the value.
    bool mousePressed_ = false;
    DelayedExecute wheelRest_;
};

} // namespace qoru::vael::ui
