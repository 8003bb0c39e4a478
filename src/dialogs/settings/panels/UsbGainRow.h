// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Settings.h"
#include "dialogs/settings/SettingsRow.h"
#include "toolkit/controls/TooltipLabel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

namespace qoru::vael::ui {

// The USB gain of the amplifier as an audio interface: a slider from the settings model's minimum
// to its maximum (-15 to +15 dB in steps of 0.5) with the limits written beside it, the value
// the amplifier reports in a small box, and "dB".
//
// A drag sends the values the slider takes, but never more than one at a time: each set is
// answered by the amplifier's gain report, and the values the slider passes meanwhile collapse
// into the latest, which goes out when that report arrives (or after ackTimeoutMs without one).
// So a fast drag neither floods the amplifier's command queue nor leaves it behind: the last value
// sent is always the one the thumb was released at. Reports move the thumb only while nothing is
// being dragged or still on its way; during a drag they show in the value box alone.
//
// The settings model must outlive the row. Message thread only.
class UsbGainRow : public SettingsRow, public juce::Slider::Listener, private juce::Timer {
public:
    // How long a sent value waits for the amplifier's report before the next may go anyway.
    static constexpr int ackTimeoutMs = 3500;

    explicit UsbGainRow(Settings& settings);
    ~UsbGainRow() override;

    // Shows a gain the amplifier reported.
    void updateGainFromAmp(float value);

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void resized() override;
    void enablementChanged() override;

    // "-15.0", "+0.5", "+0.0": one decimal, the sign always shown.
    static std::string format_gain(float value);

    juce::Label minLabel;
    juce::Slider slider;
    juce::Label maxLabel;
    TooltipLabel valueLabel;
    juce::Label unitLabel;

private:
    void send(float value);
    void timerCallback() override;

    Settings& settings_;
    bool dragging_ = false;
    // A value was sent and its report has not arrived.
    bool inFlight_ = false;
    // The latest value the slider took while one was in flight.
    std::optional<float> pending_;
    ScopedConnection gainReported_;
};

} // namespace qoru::vael::ui
