// SPDX-License-Identifier: GPL-3.0-or-later
// The knob over the shipped frame sets: its steps, the frame it shows across the travel, its
// layout and the signals its owner listens to.
#include "toolkit/controls/Knob.h"

#include "assets/PictureCache.h"
#include "toolkit/controls/PictureComponent.h"

#include "CaseName.h"
#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "ShippedAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::PrintTo;
using qoru::vael::ui::testing::shipped_knob;
using qoru::vael::ui::testing::shipped_legend;

std::unique_ptr<Knob> make_knob(
    const KnobSequenceLoader* frames, std::uint64_t steps, Knob::Position position = Knob::Position::bottom)
{
    return std::make_unique<Knob>(
        "Gain", juce::Font(14.0f), juce::Colours::white, position, 0, "gain", frames, steps);
}

// Children from back to front: legend, face, title.
juce::ImageComponent& face(Knob& knob)
{
    return dynamic_cast<juce::ImageComponent&>(*knob.getChildComponent(1));
}
juce::ImageComponent& legend(Knob& knob)
{
    return dynamic_cast<juce::ImageComponent&>(*knob.getChildComponent(0));
}
juce::Label& title(Knob& knob)
{
    return dynamic_cast<juce::Label&>(*knob.getChildComponent(2));
}

struct Steps {
    const char* name;
    std::uint64_t steps;
    bool withFrames;
    double interval;
};

class KnobSteps : public ::testing::TestWithParam<Steps> { };

TEST_P(KnobSteps, DivideTheTravel)
{
    const KnobSequenceLoader& frames = shipped_knob("barrel", SizeClass::small);
    ASSERT_EQ(frames.count(), 91);
    const auto knob = make_knob(GetParam().withFrames ? &frames : nullptr, GetParam().steps);
    EXPECT_DOUBLE_EQ(knob->getInterval(), GetParam().interval);
    EXPECT_DOUBLE_EQ(knob->getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMaximum(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobSteps,
    ::testing::Values(Steps { "FiveSteps", 5, true, 0.25 }, Steps { "TwoSteps", 2, true, 1.0 },
        Steps { "NoStepsByFrameCount", 0, true, 1.0 / 91.0 },
        Steps { "OneStepByFrameCount", 1, true, 1.0 / 91.0 },
        Steps { "NoStepsNoFramesIsContinuous", 0, false, 0.0 },
        Steps { "StepsWithoutFrames", 3, false, 0.5 }),
    qoru::vael::ui::testing::CaseName {});

struct Travel {
    const char* name;
    const char* style;
    SizeClass size;
    double value;
    int frame;
};

class KnobTravel : public ::testing::TestWithParam<Travel> { };

// With 91 steps over 91 frames every step is one frame.
TEST_P(KnobTravel, ShowsTheFrameOfTheValue)
{
    const Travel& c = GetParam();
    const KnobSequenceLoader& frames = shipped_knob(c.style, c.size);
    ASSERT_EQ(frames.count(), 91);
    const auto knob = make_knob(&frames, 91);
    knob->setSize(96, 120);
    knob->setValue(c.value);
    EXPECT_EQ(face(*knob).getImage(), frames.imageAt(c.frame)->first);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobTravel,
    ::testing::Values(Travel { "Start", "barrel", SizeClass::small, 0.0, 0 },
        Travel { "OneStep", "barrel", SizeClass::small, 1.0 / 90.0, 1 },
        Travel { "SnapsToTheNearestStep", "barrel", SizeClass::small, 0.3, 27 },
        Travel { "Middle", "chickenhead", SizeClass::medium, 0.5, 45 },
        Travel { "End", "fluted", SizeClass::large, 1.0, 90 }),
    qoru::vael::ui::testing::CaseName {});

TEST(KnobFace, FollowsAReferredValueAndWaitsForASize)
{
    const KnobSequenceLoader& frames = shipped_knob("barrel", SizeClass::small);
    const auto knob = make_knob(&frames, 91);
    knob->setValue(0.5);
    EXPECT_FALSE(face(*knob).getImage().isValid()) << "no size, no frame";
    knob->setSize(72, 96);
    EXPECT_EQ(face(*knob).getImage(), frames.imageAt(45)->first);

    // A value that arrives through the referred value without a notification shows at the next
    // paint; one outside the travel (not yet constrained by the slider) shows the nearest end.
    juce::Value parameter(0.0);
    knob->getValueObject().referTo(parameter);
    parameter.getValueSource().setValue(7.0);
    juce::Image canvas(juce::Image::ARGB, 72, 96, true);
    juce::Graphics g(canvas);
    knob->paintEntireComponent(g, false);
    EXPECT_EQ(face(*knob).getImage(), frames.imageAt(90)->first);
}

// The frames are drawn at half their pixels here (density 2 on a display of density 1): the face
// paints from a rendition at the size shown, the pixels that resampling the frame on every paint
// gave, and painting it again resamples nothing.
TEST(KnobFace, PaintsARenditionAtTheSizeShown)
{
    const KnobSequenceLoader& frames = shipped_knob("chickenhead", SizeClass::medium);
    const auto knob = make_knob(&frames, 91);
    knob->setValue(0.5);
    knob->setSize(72, 96);
    auto& shown = dynamic_cast<PictureComponent&>(face(*knob));
    const juce::Image frame = shown.getImage();
    ASSERT_TRUE(frame.isValid());
    ASSERT_LT(shown.getWidth(), frame.getWidth());

    juce::ImageComponent resampled;
    resampled.setImage(frame);
    resampled.setBounds(shown.getBounds());
    const juce::Image expected = qoru::vael::ui::testing::paint_component(resampled);

    auto& cache = qoru::vael::ui::testing::shipped_resources().pictureCache();
    const auto before = cache.counts().renditions;
    const juce::Image painted = qoru::vael::ui::testing::paint_component(shown);
    const juce::Image& drawn = shown.drawnPicture();
    EXPECT_NE(drawn.getPixelData(), frame.getPixelData());
    EXPECT_LE(drawn.getWidth(), shown.getWidth());
    EXPECT_EQ(cache.counts().renditions, before + 1);
    int worst = 0;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x) {
            const auto a = painted.getPixelAt(x, y);
            const auto b = expected.getPixelAt(x, y);
            worst
                = std::max({ worst, std::abs(a.getAlpha() - b.getAlpha()), std::abs(a.getRed() - b.getRed()),
                    std::abs(a.getGreen() - b.getGreen()), std::abs(a.getBlue() - b.getBlue()) });
        }
    EXPECT_LE(worst, 2) << "the same picture, within rounding";

    qoru::vael::ui::testing::paint_component(shown);
    EXPECT_EQ(cache.counts().renditions, before + 1) << "the rendition is kept";
    EXPECT_EQ(shown.drawnPicture().getPixelData(), drawn.getPixelData());
}

struct Handed {
    const char* name;
    double value;
    double travel;
};

class KnobHanded : public ::testing::TestWithParam<Handed> { };

// Whatever the knob is handed, directly or through the value it refers to, it ends on its travel,
// and the value with it. A NaN, unequal even to itself, would otherwise pass back and forth between
// the two for ever.
TEST_P(KnobHanded, EndsOnTheTravel)
{
    const Handed& c = GetParam();
    const KnobSequenceLoader& frames = shipped_knob("barrel", SizeClass::small);
    const auto knob = make_knob(&frames, 91);
    knob->setSize(72, 96);
    knob->setValue(c.value, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(knob->getValue(), c.travel);

    juce::Value parameter(0.25);
    knob->getValueObject().referTo(parameter);
    parameter = c.value;
    // Delivered at once, as the message loop would deliver it: a value left off the travel here
    // would come back with every delivery, and the loop would never be idle again.
    parameter.getValueSource().sendChangeMessage(true);
    ASSERT_EQ(static_cast<double>(parameter.getValue()), c.travel);
    EXPECT_DOUBLE_EQ(knob->getValue(), c.travel);
    bool idle = false;
    juce::MessageManager::callAsync([&] { idle = true; });
    EXPECT_TRUE(qoru::vael::ui::testing::run_until([&] { return idle; }));
    // A referred value shows at the next paint.
    juce::Image canvas(juce::Image::ARGB, 72, 96, true);
    juce::Graphics g(canvas);
    knob->paintEntireComponent(g, false);
    const int frame = static_cast<int>(std::lround(c.travel * 90.0));
    EXPECT_EQ(face(*knob).getImage(), frames.imageAt(frame)->first);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobHanded,
    ::testing::Values(Handed { "NotANumber", std::numeric_limits<double>::quiet_NaN(), 0.0 },
        Handed { "Infinity", std::numeric_limits<double>::infinity(), 1.0 },
        Handed { "MinusInfinity", -std::numeric_limits<double>::infinity(), 0.0 },
        Handed { "BelowTheTravel", -1.0, 0.0 }, Handed { "AboveTheTravel", 7.0, 1.0 },
        Handed { "OnAStep", 0.5, 0.5 }),
    qoru::vael::ui::testing::CaseName {});

TEST(KnobLayout, PlacesTheTitleAboveOrBelowTheSquare)
{
    const KnobSequenceLoader& frames = shipped_knob("barrel", SizeClass::small);
    auto top = std::make_unique<Knob>(
        "Bass", juce::Font(14.0f), juce::Colours::white, Knob::Position::top, 6, "bass", &frames, 0);
    top->setSize(72, 96);
    EXPECT_EQ(title(*top).getBounds(), juce::Rectangle<int>(0, 0, 72, 30));
    EXPECT_EQ(face(*top).getBounds(), juce::Rectangle<int>(0, 24, 72, 72));
    EXPECT_EQ(title(*top).getJustificationType(), juce::Justification::centredBottom);
    // The title font was chosen for 24 points of label: 30 points make it 1.25 times as high.
    EXPECT_NEAR(title(*top).getFont().getHeight(), juce::Font(14.0f).getHeight() * 1.25f, 0.01f);

    auto bottom = std::make_unique<Knob>(
        "Bass", juce::Font(14.0f), juce::Colours::white, Knob::Position::bottom, 6, "bass", &frames, 0);
    bottom->setSize(72, 96);
    EXPECT_EQ(title(*bottom).getBounds(), juce::Rectangle<int>(0, 66, 72, 30));
    EXPECT_EQ(face(*bottom).getBounds(), juce::Rectangle<int>(0, 0, 72, 72));
    EXPECT_EQ(bottom->getTitlePosition(), Knob::Position::bottom);
    EXPECT_EQ(bottom->getControlID(), "bass");
    EXPECT_EQ(bottom->getName(), "talsen_knob");

    EXPECT_FALSE(legend(*bottom).isVisible());
    const juce::Image scale = shipped_legend("dotwhite", SizeClass::small);
    ASSERT_TRUE(scale.isValid());
    bottom->setLegendImage(scale);
    EXPECT_TRUE(legend(*bottom).isVisible());
    EXPECT_EQ(legend(*bottom).getBounds(), face(*bottom).getBounds());
    bottom->setLegendImage({});
    EXPECT_FALSE(legend(*bottom).isVisible());
}

class KnobSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        knob = make_knob(&shipped_knob("barrel", SizeClass::small), 0);
        knob->setSize(72, 96);
        knob->setValue(0.5, juce::dontSendNotification);
        start = knob->getValue();
        knob->showValue.connect([this](bool show) { trace.push_back(show ? "show" : "hide"); });
        knob->doubleClicked.connect([this] { trace.push_back("double-click"); });
    }

    // With the left button down unless it is a wheel event (no clicks).
    juce::MouseEvent event(juce::Point<float> at, int clicks, bool dragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys buttons(clicks > 0 ? juce::ModifierKeys::leftButtonModifier : 0);
        return { juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, knob.get(), knob.get(), now, { 36.0f, 36.0f }, now, clicks,
            dragged };
    }

    std::unique_ptr<Knob> knob;
    double start = 0.0;
    std::vector<std::string> trace;
};

TEST_F(KnobSignals, DoubleClickAsksForTheTooltipAndKeepsTheValue)
{
    knob->mouseDoubleClick(event({ 36.0f, 36.0f }, 2, false));
    EXPECT_EQ(trace, (std::vector<std::string> { "show", "double-click" }));
    EXPECT_DOUBLE_EQ(knob->getValue(), start);
}

TEST_F(KnobSignals, TheWheelShowsTheValueAndOnlyADragEndHidesIt)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    knob->mouseWheelMove(event({ 36.0f, 36.0f }, 0, false), wheel);
    EXPECT_GT(knob->getValue(), start);
    EXPECT_EQ(trace, (std::vector<std::string> { "show" }));

    trace.clear();
    knob->mouseDown(event({ 36.0f, 36.0f }, 1, false));
    knob->mouseDrag(event({ 36.0f, 16.0f }, 1, true));
    knob->mouseUp(event({ 36.0f, 16.0f }, 1, true));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "hide");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "hide"), 1);
}

// A wheel has no release: the value goes once the wheel has rested, not before.
TEST_F(KnobSignals, TheValueHidesOnceTheWheelRests)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    knob->mouseWheelMove(event({ 36.0f, 36.0f }, 0, false), wheel);
    EXPECT_EQ(trace, (std::vector<std::string> { "show" }));
    const auto turned = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        qoru::vael::ui::testing::run_until([&] { return trace.back() == "hide"; }, Knob::wheelRestTime * 4));
    EXPECT_GE(
        std::chrono::steady_clock::now() - turned, Knob::wheelRestTime - std::chrono::milliseconds(100));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "hide"), 1);
}

} // namespace
