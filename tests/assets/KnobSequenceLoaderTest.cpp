// SPDX-License-Identifier: GPL-3.0-or-later
// Knob frame sequences: frames in table order, the travel-to-frame rule and the refusal of sets
// a knob cannot turn through.
#include "assets/KnobSequenceLoader.h"
#include "LayoutFixture.h"
#include "assets/Resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using qoru::vael::ui::KnobSequenceLoader;
using qoru::vael::ui::Resources;
using qoru::vael::ui::SizeClass;
using qoru::vael::ui::testing::LayoutFixtureTable;
using qoru::vael::ui::testing::PrintTo;

// The barrel set at small with 91 frames and the skirted_front set at medium without frame 33.
class KnobFrames : public ::testing::Test {
protected:
    // The frame sets are built once per suite, not per test, because the tests just read them.
    // KnobTravel inherits these statics and runs as a suite of its own, so it fills and frees them
    // again for itself.
    static void SetUpTestSuite()
    {
        fixture = new LayoutFixtureTable;
        fixture->addKnobSet("barrel", "s", 91).addKnobSet("skirted_front", "m", 91, 33);
        resources = new Resources(fixture->table());
        full = new KnobSequenceLoader(*resources, "barrel", SizeClass::small, 2);
        // Leaving out frame 33 must not make construction fail: the gapped set loads with 90
        // frames.
        gapped = new KnobSequenceLoader(*resources, "skirted_front", SizeClass::medium, 2);
    }
    static void TearDownTestSuite()
    {
        // Deleted in the reverse order of creation, so nothing goes before an object that was
        // built from it.
        delete gapped;
        delete full;
        delete resources;
        delete fixture;
    }

    static inline LayoutFixtureTable* fixture = nullptr;
    static inline Resources* resources = nullptr;
    static inline KnobSequenceLoader* full = nullptr;
    static inline KnobSequenceLoader* gapped = nullptr;
};

// One knob position, from 0 at the start of its travel to 1 at the end, and the frame index it
// must select in the full or the gapped set.
struct Travel {
    const char* name;
    bool gappedSet;
    float travel;
    int index;
};

class KnobTravel : public KnobFrames, public ::testing::WithParamInterface<Travel> { };

TEST_P(KnobTravel, RoundsToTheNearestFrameHalvesAwayFromZero)
{
    const KnobSequenceLoader& loader = GetParam().gappedSet ? *gapped : *full;
    EXPECT_EQ(loader.imageIndexForNormalizedTravel(GetParam().travel), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobTravel,
    ::testing::Values(Travel { "Start", false, 0.0f, 0 }, Travel { "End", false, 1.0f, 90 },
        Travel { "Middle", false, 0.5f, 45 }, Travel { "JustBelowHalfAFrame", false, 0.0055f, 0 },
        Travel { "JustAboveHalfAFrame", false, 0.0056f, 1 }, Travel { "GappedMiddleIsAHalf", true, 0.5f, 45 },
        Travel { "GappedEnd", true, 1.0f, 89 }),
    qoru::vael::ui::testing::CaseName {});

TEST_F(KnobFrames, FramesStandInAscendingFrameNumberAndAGapShiftsTheRestDown)
{
    // A fatal check, because the lookups below rely on these counts.
    ASSERT_EQ(full->count(), 91);
    ASSERT_EQ(gapped->count(), 90);
    EXPECT_EQ(full->knobSize(), SizeClass::small);
    EXPECT_EQ(gapped->knobSize(), SizeClass::medium);
    // Frame n of the fixture is n + 1 pixels wide.
    for (int index = 0; index < 91; ++index)
        EXPECT_EQ(full->imageAt(index)->first.getWidth(), index + 1) << index;
    // Index and frame number agree up to 32. From there on the gapped set is one behind: index 33
    // holds frame 34, 35 pixels wide, and index 89 holds frame 90, 91 pixels wide.
    EXPECT_EQ(gapped->imageAt(32)->first.getWidth(), 33);
    EXPECT_EQ(gapped->imageAt(33)->first.getWidth(), 35);
    EXPECT_EQ(gapped->imageAt(89)->second, juce::Rectangle<int>(0, 0, 91, 4));
    // The bounding box is that of the largest frame, here the last, so a view sized by it has room
    // for the whole turn.
    EXPECT_EQ(full->maximumBoundingBoxSize(), juce::Rectangle<int>(0, 0, 91, 4));
    EXPECT_EQ(full->pixelDensity(), 2.0f);
}

TEST_F(KnobFrames, CheckedAccessBeyondTheFrames)
{
    // Index -1 is a special case that yields null; other indices outside the set throw, whether
    // below -1 or just past the last frame.
    EXPECT_EQ(gapped->imageAt(-1), nullptr);
    EXPECT_NE(gapped->imageAt(89), nullptr);
    EXPECT_THROW(gapped->imageAt(90), std::out_of_range);
    EXPECT_THROW(gapped->imageAt(-2), std::out_of_range);
}

struct ShortSet {
    const char* name;
    int frames;
    const char* message;
};

class KnobSetRefusal : public ::testing::TestWithParam<ShortSet> { };

TEST_P(KnobSetRefusal, ASetOfFewerThanTwoFramesIsRefused)
{
    LayoutFixtureTable fixture;
    fixture.addKnobSet("thrift", "m", GetParam().frames).add("knob_thrift_m_05_2x_png", "");
    const Resources resources(fixture.table());
    try {
        // The refusal has to come from the constructor. If it returns, FAIL reports how many
        // frames it accepted.
        KnobSequenceLoader loader(resources, "thrift", SizeClass::medium, 2);
        FAIL() << "a set of " << loader.count() << " frame(s) was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobSetRefusal,
    ::testing::Values(ShortSet { "NoFrames", 0,
                          "knob frame set \"thrift\" 1 @2x has 0 frame(s); a knob needs at least two" },
        // The empty resource (frame 05) is skipped, so it does not count either.
        ShortSet {
            "OneFrame", 1, "knob frame set \"thrift\" 1 @2x has 1 frame(s); a knob needs at least two" }),
    qoru::vael::ui::testing::CaseName {});

TEST(KnobSequence, AFilmStripHoldsSquareFramesSideBySide)
{
    LayoutFixtureTable fixture;
    // The strip is 30 by 8 pixels, so its frames are 8 by 8: three fit, and the remaining 6
    // columns make no frame.
    fixture.addKnobSet("barrel", "s", 2)
        .add("knobstrip_barrel_strip_png", qoru::vael::ui::testing::png_bytes(30, 8));
    const Resources resources(fixture.table());
    KnobSequenceLoader loader(resources, "barrel", SizeClass::small, 2);
    loader.appendFilmStripAssets(resources, "barrel");
    ASSERT_EQ(loader.count(), 2 + 3);
    // Strip frames are appended after the two single ones, at indices 2 to 4. Index 4 is the third
    // square, which starts at x = 2 * 8 = 16 in the strip picture.
    EXPECT_EQ(loader.imageAt(4)->second, juce::Rectangle<int>(16, 0, 8, 8));
}

} // namespace
