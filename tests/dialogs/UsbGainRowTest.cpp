// SPDX-License-Identifier: GPL-3.0-or-later
// The USB gain row: the value texts, what a drag sends and what a report moves, and a fast drag
// against the amplifier paced like USB full speed, which must end with the amplifier at the
// released value without one command per step. The real settings model and connection manager on
// simulated amplifiers.
#include "dialogs/settings/panels/UsbGainRow.h"

#include "AppTestEnvironment.h"
#include "CaseName.h"
#include "SettingsBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::pump_posted;
using qoru::vael::ui::testing::pump_until;
namespace sim = qoru::sim;

// The wire kind of a USB gain set.
constexpr int usbGainSetKind = 114;

struct GainText {
    std::string name;
    float value;
    std::string text;
};

class FormatGain : public ::testing::TestWithParam<GainText> { };

TEST_P(FormatGain, WritesOneDecimalWithItsSign)
{
    EXPECT_EQ(UsbGainRow::format_gain(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(UsbGainRow, FormatGain,
    ::testing::Values(GainText { "Minimum", -15.0f, "-15.0" }, GainText { "Maximum", 15.0f, "+15.0" },
        GainText { "HalfStep", 0.5f, "+0.5" }, GainText { "Zero", 0.0f, "+0.0" },
        GainText { "NegativeZero", -0.0f, "+0.0" }, GainText { "NegativeHalf", -7.5f, "-7.5" }),
    CaseName {});

class GainRow : public qoru::vael::ui::testing::SettingsBench {
protected:
    void SetUp() override
    {
        SettingsBench::SetUp();
        row = std::make_unique<UsbGainRow>(*settings);
        row->setBounds(0, 0, 682, 58);
    }
    void TearDown() override
    {
        row.reset();
        SettingsBench::TearDown();
    }

    sim::SimAmp::Plugged<sim::NormalModeAmp> connectAmp(bool paced)
    {
        auto amp = SettingsBench::connect(sim::AmpModel::BrantorVX25, paced);
        EXPECT_TRUE(pump_until([&] { return row->valueLabel.getText().isNotEmpty(); })) << "the first report";
        return amp;
    }
    // The slider moved as the mouse moves it: between a drag's start and end.
    void dragTo(float value) { row->slider.setValue(value, juce::sendNotificationSync); }

    static long gainSets(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp)
    {
        const auto kinds = amp.amp->receivedKinds();
        return std::count(kinds.begin(), kinds.end(), usbGainSetKind);
    }

    std::unique_ptr<UsbGainRow> row;
};

TEST_F(GainRow, ShowsTheLimitsAndDimsTheSliderWhileDisabled)
{
    EXPECT_EQ(row->minLabel.getText(), "-15.0");
    EXPECT_EQ(row->maxLabel.getText(), "+15.0");
    EXPECT_EQ(row->unitLabel.getText(), "dB");
    // Whole in their 30 points, set smaller evenly rather than squeezed.
    for (const auto* limit : { &row->minLabel, &row->maxLabel }) {
        EXPECT_LE(
            limit->getFont().getStringWidthFloat(limit->getText()), static_cast<float>(limit->getWidth()));
        EXPECT_EQ(limit->getMinimumHorizontalScale(), 1.0f);
    }
    EXPECT_EQ(row->valueLabel.getText(), "") << "empty until the amplifier reports";
    EXPECT_DOUBLE_EQ(row->slider.getInterval(), 0.5);
    row->setEnabled(false);
    EXPECT_NEAR(row->slider.getAlpha(), 0.5f, 0.01f) << "half opacity";
    row->setEnabled(true);
    EXPECT_FLOAT_EQ(row->slider.getAlpha(), 1.0f);
}

TEST_F(GainRow, AReportMovesTheThumbOnlyOutsideADragAndIsNeverSentBack)
{
    const auto amp = connectAmp(false);
    const long before = gainSets(amp);
    settings->usbGainChanged(0.0f);
    pump_posted();
    EXPECT_EQ(row->valueLabel.getText(), "+0.0");

    settings->usbGainChanged(-4.5f);
    pump_posted();
    EXPECT_DOUBLE_EQ(row->slider.getValue(), -4.5);
    EXPECT_EQ(row->valueLabel.getText(), "-4.5");

    row->sliderDragStarted(&row->slider);
    settings->usbGainChanged(6.0f);
    pump_posted();
    EXPECT_DOUBLE_EQ(row->slider.getValue(), -4.5) << "the thumb stays under the mouse";
    EXPECT_EQ(row->valueLabel.getText(), "+6.0") << "the box shows the report";
    row->sliderDragEnded(&row->slider);
    pump_posted();
    EXPECT_EQ(gainSets(amp), before) << "reports are not sent back";
}

TEST_F(GainRow, AFastDragAgainstThePacedAmplifierEndsAtTheReleasedValue)
{
    const auto amp = connectAmp(true);
    const long before = gainSets(amp);
    int steps = 0;
    row->sliderDragStarted(&row->slider);
    for (int sweep = 0; sweep < 4; ++sweep)
        for (int i = 0; i <= 60; ++i, ++steps)
            dragTo(sweep % 2 == 0 ? -15.0f + 0.5f * static_cast<float>(i)
                                  : 15.0f - 0.5f * static_cast<float>(i));
    dragTo(7.5f);
    row->sliderDragEnded(&row->slider);

    ASSERT_TRUE(pump_until([&] { return amp.amp->usbGain() == 7.5f && row->valueLabel.getText() == "+7.5"; }))
        << "the amplifier ends at the released value, not behind it";
    pump_posted();
    EXPECT_DOUBLE_EQ(row->slider.getValue(), 7.5);
    const long sent = gainSets(amp) - before;
    EXPECT_GE(sent, 1);
    EXPECT_LT(sent, steps / 4) << "values collapse while one is on its way";
}

// The amplifier never answers a set (it refuses it, so no gain report comes): after ackTimeoutMs
// the value the slider took meanwhile goes anyway, and the row follows the amplifier again.
TEST_F(GainRow, AValueTheAmplifierNeverAnswersHoldsTheNextOneOnlyUntilTheTimeOut)
{
    using namespace std::chrono;
    const auto amp = connectAmp(false);
    const long before = gainSets(amp);
    amp.amp->refuseNext(usbGainSetKind);
    row->sliderDragStarted(&row->slider);
    dragTo(-6.0f);
    const auto sent = steady_clock::now();
    ASSERT_TRUE(pump_until([&] { return gainSets(amp) == before + 1; })) << "the first value never went";
    dragTo(4.5f);
    row->sliderDragEnded(&row->slider);

    ASSERT_TRUE(pump_until([&] { return amp.amp->usbGain() == 4.5f; }, seconds(10)))
        << "the latest value waited for ever";
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - sent).count();
    EXPECT_GE(waited, UsbGainRow::ackTimeoutMs - 150) << "it went before the time-out";
    EXPECT_EQ(gainSets(amp), before + 2);
    ASSERT_TRUE(pump_until([&] { return row->valueLabel.getText() == "+4.5"; }));
    pump_posted();
    EXPECT_DOUBLE_EQ(row->slider.getValue(), 4.5);
}

} // namespace
