// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/Knob.h"

#include "toolkit/style/Knob.h"

#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

// The title's share of the knob bounds of the sequence's size class, in whole points.
juce::Rectangle<int> title_rectangle(const KnobSequenceLoader* sequence)
{
    const SizeClass size = sequence != nullptr ? sequence->knobSize() : SizeClass::medium;
    auto bounds = spec::knob::knob_bounds_in_points(size).toNearestInt();
    bounds.removeFromBottom(bounds.getWidth());
    return bounds;
}

double travel_interval(const KnobSequenceLoader* sequence, std::uint64_t steps)
{
    if (steps >= 2)
        return 1.0 / static_cast<double>(steps - 1);
    // Neither steps nor frames: no interval at all rather than a division by zero.
    const int frames = sequence != nullptr ? sequence->count() : 0;
    return frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
}

// The travel 0 to 1 in steps of `interval`, on which every value the knob is given lands: the
// nearest step inside the travel, and the start for a NaN. The slider passes a NaN through its own
// snapping, and a NaN is unequal even to itself: the slider and the value it refers to would
// hand it back and forth for ever, each taking it for a change.
juce::NormalisableRange<double> knob_travel(double interval)
{
    juce::NormalisableRange<double> travel(
        0.0, 1.0, {}, {}, [interval](double start, double end, double value) {
            if (std::isnan(value))
                return start;
            if (interval > 0.0)
                value = start + interval * std::floor((value - start) / interval + 0.5);
            return juce::jlimit(start, end, value);
        });
    travel.interval = interval;
    return travel;
}

} // namespace

Knob::Knob(const std::string& title, const juce::Font& titleFont, juce::Colour titleColour,
    Position titlePosition, int labelInset, std::string controlId, const KnobSequenceLoader* sequence,
    std::uint64_t steps)
    // Made rotary without a text box at once: the slider builds its text box in each style it is
    // given, and a strip shows dozens of knobs anew for each preset.
    : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    , titlePosition_(titlePosition)
    , labelInset_(labelInset)
    , controlId_(std::move(controlId))
    , sequence_(sequence)
{
    setName("talsen_knob");
    addAndMakeVisible(knobImage_);
    addAndMakeVisible(titleLabel_);
    addChildComponent(legendImage_);
    knobImage_.setInterceptsMouseClicks(false, false);
    legendImage_.setInterceptsMouseClicks(false, false);
    titleLabel_.toFront(false);

    titleLabel_.setColour(juce::Label::textColourId, titleColour);
    titleLabel_.setJustificationType(juce::Justification::centredTop);
    titleLabel_.setText(
        juce::String::fromUTF8(title.data(), static_cast<int>(title.size())), juce::dontSendNotification);
    titleLabel_.setIntrinsicSize(titleFont, title_rectangle(sequence_));

    onDragEnd = [this] {
        if (mousePressed_)
            showValue(false);
    };
    setNormalisableRange(knob_travel(travel_interval(sequence_, steps)));
}

Knob::~Knob() = default;

void Knob::setLegendImage(const juce::Image& legend)
{
    legendImage_.setImage(legend);
    legendImage_.setVisible(legend.isValid());
}

void Knob::prefetchPictures() const
{
    knobImage_.prefetch();
    legendImage_.prefetch();
}

void Knob::mouseDown(const juce::MouseEvent& event)
{
    mousePressed_ = true;
    wheelRest_.cancel();
    juce::Slider::mouseDown(event);
}

void Knob::mouseUp(const juce::MouseEvent& event)
{
    juce::Slider::mouseUp(event);
    mousePressed_ = false;
}

void Knob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove(event, wheel);
    // A wheel has no release: the value hides once the wheel has rested a moment, unless a drag
    // has begun meanwhile (its release hides it then).
    wheelRest_.execute(
        [this] {
            if (!mousePressed_)
                showValue(false);
        },
        wheelRestTime);
}

void Knob::mouseDoubleClick(const juce::MouseEvent&)
{
    // The slider's own double-click (a return to a default value) does not run.
    showValue(true);
    doubleClicked();
}

void Knob::paint(juce::Graphics&)
{
    updateKnobGraphic();
}

void Knob::resized()
{
    lastFrameIndex_ = 0;
    const int w = getWidth();
    const int h = getHeight();
    const int labelHeight = h - w + labelInset_;
    juce::Rectangle<int> square;
    if (titlePosition_ == Position::bottom) {
        square = { 0, 0, w, w };
        titleLabel_.setJustificationType(juce::Justification::centredTop);
        titleLabel_.setBounds(0, w - labelInset_, w, labelHeight);
    } else {
        square = { 0, h - w, w, w };
        titleLabel_.setJustificationType(juce::Justification::centredBottom);
        titleLabel_.setBounds(0, 0, w, labelHeight);
    }
    knobImage_.setBounds(square);
    legendImage_.setVisible(legendImage_.getImage().isValid());
    legendImage_.toBack();
    legendImage_.setBounds(square);
    updateKnobGraphic();
}

void Knob::valueChanged()
{
    showValue(true);
    updateKnobGraphic();
}

void Knob::updateKnobGraphic()
{
    if (sequence_ == nullptr)
        return;
    // The referred value may hold anything until the slider constrains it: keep the lookup inside
    // the travel (NaN counts as the start).
    const double value = getValue();
    const float travel = value >= 0.0 ? static_cast<float>(juce::jmin(value, 1.0)) : 0.0f;
    const KnobSequenceLoader::ImageIndex index = sequence_->imageIndexForNormalizedTravel(travel);
    if (index == lastFrameIndex_ && knobImage_.getImage().isValid())
        return;
    if (getWidth() == 0 || getHeight() == 0)
        return;
    lastFrameIndex_ = index;
    const KnobSequenceLoader::Frame* frame = sequence_->imageAt(index);
    if (frame == nullptr) {
        knobImage_.setImage({});
        return;
    }
    const auto& [picture, area] = *frame;
    knobImage_.setImage(area == picture.getBounds() ? picture : picture.getClippedImage(area));
}

} // namespace qoru::vael::ui
