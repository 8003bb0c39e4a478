// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/panels/UsbGainRow.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/Settings.h"

#include <iomanip>
#include <sstream>

namespace qoru::vael::ui {

namespace {

// Lets the user drag the USB gain and shows what the amplifier reports back. Slider callbacks pass
// values to send(), which either hands one to the settings model or parks it in `pending_`. A
// report (updateGainFromAmp) or the timeout (timerCallback) then ends the wait and releases the
// parked value. `dragging_` separates the user's moves from those made by reports, and `inFlight_`
// keeps a second value from going out early.
constexpr float limitWidth = 30.0f;

void limit_label(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(spec::settings::row_subtitle_font());
    label.setColour(juce::Label::textColourId, spec::settings::row_subtitle_color);
    label.setBorderSize({});
}

} // namespace

std::string UsbGainRow::format_gain(float value)
{
    std::ostringstream out;
    if (value == 0.0f)
        value = 0.0f; // a reported -0.0 reads "+0.0"
    out << std::showpos << std::fixed << std::setprecision(1) << value;
    return out.str();
}

UsbGainRow::UsbGainRow(Settings& settings)
    : SettingsRow(spec::settings::setting_text_usb_gain, {})
    , settings_(settings)
{
    limit_label(minLabel, format_gain(settings_.usbGainMin()));
    limit_label(maxLabel, format_gain(settings_.usbGainMax()));
    limit_label(unitLabel, "dB");

    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange(settings_.usbGainMin(), settings_.usbGainMax(), settings_.usbGainStep());
    slider.setColour(juce::Slider::thumbColourId, spec::settings::usb_gain_slider_thumb_color);
    slider.addListener(this);

    gainReported_ = settings_.usbGainChanged.connect([this](float value) { updateGainFromAmp(value); });

    valueLabel.fitToText.set(false);

    addAndMakeVisible(minLabel);
    addAndMakeVisible(maxLabel);
    addAndMakeVisible(slider);
    addAndMakeVisible(valueLabel);
    addAndMakeVisible(unitLabel);
}

UsbGainRow::~UsbGainRow()
{
    // Both callbacks are cut off before the members they use are destroyed.
    stopTimer();
    slider.removeListener(this);
}

void UsbGainRow::sliderDragStarted(juce::Slider*)
{
    dragging_ = true;
}

void UsbGainRow::sliderDragEnded(juce::Slider*)
{
    dragging_ = false;
}

void UsbGainRow::sliderValueChanged(juce::Slider*)
{
    // Moving the thumb to a reported value also lands here; without this test the report would be
    // sent back to the amplifier as a new setting.
    if (dragging_)
        send(static_cast<float>(slider.getValue()));
}

void UsbGainRow::send(float value)
{
    if (inFlight_) {
        // Overwrites a value already parked, so passing 1.0, 1.5 and 2.0 during one wait leaves
        // just 2.0 to send.
        pending_ = value;
        return;
    }
    // Set before the call, so that a report arriving during it would already count as the answer.
    inFlight_ = true;
    startTimer(ackTimeoutMs);
    settings_.usbGain(value);
}

void UsbGainRow::timerCallback()
{
    // No report for the value sent: let the latest one go rather than wait for ever.
    stopTimer();
    // Must be cleared before send(), which would otherwise park the value again instead of sending
    // it.
    inFlight_ = false;
    if (pending_) {
        const float next = *pending_;
        pending_.reset();
        send(next);
    }
}

void UsbGainRow::updateGainFromAmp(float value)
{
    // Whatever its value, a report that arrives during a wait ends it.
    if (inFlight_) {
        stopTimer();
        inFlight_ = false;
        if (pending_) {
            const float next = *pending_;
            pending_.reset();
            // A parked value equal to the reported one needs no sending.
            if (next != value)
                send(next);
        }
    }
    // Evaluated after the possible send() above, which sets `inFlight_` again. If 1.0 is reported
    // while 2.0 was parked, the thumb stays put and the box reads "+1.0" until the next report.
    const bool settled = !dragging_ && !inFlight_;
    if (settled) {
        slider.setValue(value, juce::sendNotificationAsync);
        // Leaves the text alone while the value box has keyboard focus.
        if (valueLabel.hasKeyboardFocus(true))
            return;
    }
    valueLabel.setText(format_gain(value), juce::dontSendNotification);
}

void UsbGainRow::enablementChanged()
{
    slider.setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void UsbGainRow::resized()
{
    SettingsRow::resized();
    const int w = getWidth();
    const int h = getHeight();
    const int b = getTitleBaseline();
    // The limits ("-15.0", "+15.0") are set smaller evenly where their 30 points are too narrow.
    for (auto* limit : { &minLabel, &maxLabel }) {
        limit->setMinimumHorizontalScale(1.0f);
        limit->setFont(fitted_font(spec::settings::row_subtitle_font(), limit->getText(), limitWidth));
    }
    // Positions count from the right edge: at w = 600 the minimum spans 330 to 360, the slider 362
    // to 462, the maximum 464 to 494, the value 513 to 559 and the unit 569 to 599. The limits'
    // width of 30 must match `limitWidth`, which their fonts were fitted to.
    layout_baseline(minLabel, b, w - 270, 30);
    slider.setBounds(w - 238, h / 2 - 12, 100, 24);
    layout_baseline(maxLabel, b, w - 136, 30);
    valueLabel.setBounds(w - 87, 18, 46, 24);
    layout_baseline(unitLabel, b, w - 31, 30);
}

} // namespace qoru::vael::ui
