// SPDX-License-Identifier: GPL-3.0-or-later
// The layout manager over a small layout file: defaults, knob arrangements, pictures, family
// overrides, the family switch and the refusals.
#include "assets/ZELTExtensionManager.h"
#include "LayoutFixture.h"
#include "assets/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using qoru::vael::interface::Device;
using qoru::vael::ui::KnobSequenceLoader;
using qoru::vael::ui::Resources;
using qoru::vael::ui::SizeClass;
using qoru::vael::ui::SkeuoLayout;
using qoru::vael::ui::ZELTExtensionManager;
using qoru::vael::ui::testing::LayoutFixtureTable;
using qoru::vael::ui::testing::LayoutLogCapture;
using qoru::vael::ui::testing::PrintTo;

// Builds layout managers from JSON text over a made-up picture table and checks the layouts that
// come out. Pictures and knob frames go into a LayoutFixtureTable, Resources registers them, and
// the manager joins that registry with the layout text and a callback naming the current device
// family. Layouts, pictures and knob sequences are resolved during construction, so the main
// fixture captures the log there, and its tests then look up finished models, often comparing
// pointers to prove sharing. Lookups that log, and managers that refuse their input, are tested
// with captures of their own.
constexpr const char* layout_file = R"({
  "defaultKnobLayouts": {
    "oneRow": {"rows": 1}, "twoAndTwo": {"rows": 2, "max": 2}, "oneRowOfThree": {"rows": 1, "max": 3}
  },
  "defaults": {
    "background": "", "isTalsen": false, "indicator": {"type": ""},
    "knobs": {"type": "barrel", "size": "small", "legend": "", "layouts": ["oneRow"]}
  },
  "modules": {
    "family": "brantor-vx",
    "ZELT_Amp": {"background": "1960_amp", "isTalsen": true,
                 "knobs": {"type": "skirted", "size": "medium", "legend": "dotwhite", "x": 174, "y": 36},
                 "indicator": {"type": "jewel", "x": 96, "y": 44}},
    "ZELT_Case": {"background": "case_talsen_generic_claret", "thumbnail": "case_talsen_generic_delay",
                  "knobs": {"layouts": ["twoAndTwo", "bogus"]},
                  "stomp": {"type": "pad", "x": 114, "y": 396}, "banner": {"type": "name", "width": 228}},
    "ZELT_Shared": {"background": "1960_amp", "knobs": {"legend": "dotgone"}},
    "ZELT_Empty": {}, "ZELT_Null": null, "ZELT_EmptyList": [], "ZELT_NoStyle": {"knobs": {"type": ""}}
  },
  "modules_override": [
    {"family": "dravik-vx", "ZELT_Amp": {"background": "first"}, "ZELT_OnlyFirst": {"background": "first"}},
    {"ZELT_Amp": {"background": "nowhere"}},
    {"family": "xyz", "ZELT_Amp": {"background": "nowhere"}},
    {"family": "dravik-vx", "ZELT_Amp": {"background": "second"}, "ZELT_Case": {}}
  ]
})";

// Pictures for the modules above; "1960_amp" has no signal-chain picture, the lamp no "on".
LayoutFixtureTable& fixture_pictures(LayoutFixtureTable& table)
{
    // Barrel exists just in small with three frames and skirted just in medium with two. The
    // fallback and logging tests rely on each style lacking the other sizes.
    table.addKnobSet("barrel", "s", 3).addKnobSet("skirted", "m", 2);
    // A key is made of a stem from the layout file and the role of the picture, with "amp_" in
    // front for an amp: background 1960_amp becomes amp_1960_amp_detail.
    for (const char* key :
        { "amp_1960_amp_detail", "amp_1960_amp_thumbnail", "case_talsen_generic_claret_detail",
            "case_talsen_generic_delay_thumbnail", "indicator_jewel_off", "stomp_pad_off" })
        table.addPicture(key);
    // The width of 5 identifies the legend picture in a later test. Returning the table lets a
    // constructor fill it and pass it on in one expression.
    return table.add("legend_dotwhite_m_2x_png", qoru::vael::ui::testing::png_bytes(5));
}

class LayoutManager : public ::testing::Test {
protected:
    // Relies on the member order: fixture is declared before resources, so it exists when the
    // initialiser fills it, and the manager is destroyed before the registry it was given.
    LayoutManager()
        : resources(fixture_pictures(fixture).table())
    {
        // Lives for this body alone. The registry is already built by now, so the saved text
        // covers the manager's construction; a test that expects a message from a lookup needs
        // another capture.
        LayoutLogCapture capture;
        // The callback reads the member when it is called, so a test switches the family by
        // assigning to it, without a new manager.
        manager = std::make_unique<ZELTExtensionManager>(
            resources, [this] { return family; }, layout_file);
        log = capture.text();
    }

    bool logged(const std::string& line) const { return LayoutLogCapture::has_line(log, line); }

    LayoutFixtureTable fixture;
    Resources resources;
    // With this value modelFor answers from the base family, which is what tests get unless they
    // assign another one.
    Device family = Device::Unrecognized;
    std::unique_ptr<ZELTExtensionManager> manager;
    std::string log;
};

TEST_F(LayoutManager, ModulesAreBuiltOverTheDefaults)
{
    const SkeuoLayout* amp = manager->modelFor("ZELT_Amp");
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->knobs.type, "skirted");
    EXPECT_EQ(amp->knobs.origin(), juce::Point<float>(174.0f, 36.0f));
    EXPECT_TRUE(amp->isTalsen);
    // The module names no arrangement, so the default list with "oneRow" applies although its own
    // knobs object replaces type, size and legend. Defaults are merged inside nested objects, not
    // just at the top level.
    ASSERT_EQ(amp->itemLayouts.size(), 1u);
    EXPECT_EQ(amp->itemLayouts[0]->rows(), 1);

    const SkeuoLayout* pedal = manager->modelFor("ZELT_Case");
    ASSERT_NE(pedal, nullptr);
    // The reverse case: the module's knobs object gives nothing but layouts, so type and size come
    // from the defaults.
    EXPECT_EQ(pedal->knobs.type, "barrel");
    EXPECT_EQ(pedal->knobs.size, SizeClass::small);
    // The file sets the width alone; position and height stay zero.
    EXPECT_EQ(pedal->banner.bounds(), juce::Rectangle<float>(0.0f, 0.0f, 228.0f, 0.0f));
    // Modules share the named arrangement itself, not copies of it.
    EXPECT_EQ(amp->itemLayouts[0], manager->modelFor("ZELT_Shared")->itemLayouts[0]);
}

TEST_F(LayoutManager, AnUnknownArrangementIsSkippedAndLogged)
{
    const SkeuoLayout* pedal = manager->modelFor("ZELT_Case");
    ASSERT_NE(pedal, nullptr);
    // The module lists "twoAndTwo" and "bogus". The unknown name leaves no empty slot behind, so
    // code that walks the list meets no null entry for it.
    ASSERT_EQ(pedal->itemLayouts.size(), 1u);
    // Two rows of at most two knobs each give 4.
    EXPECT_EQ(pedal->itemLayouts[0]->maxCount(), 4);
    EXPECT_TRUE(logged("error unknown knob layout \"bogus\" referenced!")) << log;
}

// Knob styles drawn at one size only and modules without a legend are normal: only a legend a
// module names but the table lacks is worth a line.
TEST_F(LayoutManager, OnlyALegendNamedButMissingIsLogged)
{
    // The module takes the size from the defaults, so the message shows 0 for small.
    EXPECT_TRUE(logged("error no assets for requested key dotgone 0 @2x")) << log;
    EXPECT_EQ(log.find("no assets for requested key barrel"), std::string::npos) << log;
    EXPECT_EQ(log.find("no assets for requested key skirted"), std::string::npos) << log;
    // Two spaces follow "key" because an empty legend name would be printed between them; the
    // check guards against looking up a legend that was not asked for.
    EXPECT_EQ(log.find("no assets for requested key  "), std::string::npos) << log;
    // The module is still built, with a null legend picture, so drawing code has to expect one.
    EXPECT_EQ(manager->modelFor("ZELT_Shared")->legendImage, juce::Image());
}

TEST_F(LayoutManager, EmptyEntriesAndModulesWithoutAKnobStyleHaveNoLayout)
{
    // An empty object, null and an empty array all count as no entry, and an empty knob type drops
    // the module too. A caller gets null for these just as for an id the file does not mention,
    // and must check for it.
    for (const char* id : { "ZELT_Empty", "ZELT_Null", "ZELT_EmptyList", "ZELT_NoStyle", "ZELT_Unlisted" })
        EXPECT_EQ(manager->modelFor(id), nullptr) << id;
}

TEST_F(LayoutManager, PicturesAndKnobSequencesAreResolvedOnce)
{
    const SkeuoLayout* amp = manager->modelFor("ZELT_Amp");
    ASSERT_NE(amp, nullptr);
    EXPECT_TRUE(amp->detailImage.isValid());
    EXPECT_TRUE(amp->thumbnailImage.isValid());
    // Without a signal-chain picture the strip shows the detail picture.
    EXPECT_EQ(amp->signalChainImage, amp->detailImage);
    // The width set in fixture_pictures shows that the legend came from the dotwhite picture of
    // the module's medium size.
    EXPECT_EQ(amp->legendImage.getWidth(), 5);
    EXPECT_TRUE(amp->indicatorOffImage.isValid());
    // The table has no "on" picture for the lamp. That leaves an invalid image and does not stop
    // the module from being built.
    EXPECT_FALSE(amp->indicatorOnImage.isValid());
    ASSERT_NE(amp->knobSequence, nullptr);
    EXPECT_EQ(amp->knobSequence->knobSize(), SizeClass::medium);
    // Compares pointers: the model refers to the loader the manager hands out, so modules of the
    // same style and size can share one set of frames.
    EXPECT_EQ(amp->knobSequence, manager->knobSequenceLoader("skirted", SizeClass::medium));

    const SkeuoLayout* pedal = manager->modelFor("ZELT_Case");
    ASSERT_NE(pedal, nullptr);
    // A case stem finds its detail picture without the "amp_" prefix.
    EXPECT_TRUE(pedal->detailImage.isValid());
    // Comes from the module's own thumbnail stem, case_talsen_generic_delay; the background stem
    // has no thumbnail in the table.
    EXPECT_TRUE(pedal->thumbnailImage.isValid());
    EXPECT_TRUE(pedal->stompOffImage.isValid());
    EXPECT_FALSE(pedal->stompOnImage.isValid());
    // A banner type without a picture is tolerated in the same way as a missing lamp or stomp
    // picture.
    EXPECT_FALSE(pedal->bannerImage.isValid());
    // Three is the frame count of the small barrel set, which the module reached through the
    // defaults.
    EXPECT_EQ(pedal->knobSequence->count(), 3);
}

// The layouts of an overriding family are those of the base family with its own modules laid on
// top. Two entries in the file name dravik-vx, and the later one replaces the earlier as a whole
// instead of being merged with it.
TEST_F(LayoutManager, TheLastOverrideOfAFamilyWinsOverTheBaseFamily)
{
    const SkeuoLayout* base = manager->modelFor(Device::BrantorVX, "ZELT_Amp");
    const SkeuoLayout* bass = manager->modelFor(Device::DravikVX, "ZELT_Amp");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(bass, nullptr);
    // The base family's amp has a medium skirted knob. Since this override gives just a
    // background, the small barrel of the defaults shows up here instead.
    EXPECT_EQ(bass->background, "second");
    // Built over the defaults, not over the base family's module.
    EXPECT_EQ(bass->knobs.type, "barrel");
    // Overrides do not accumulate: what only the first one added is gone.
    EXPECT_EQ(manager->modelFor(Device::DravikVX, "ZELT_OnlyFirst"), nullptr);
    // An empty entry does not remove the base family's layout; untouched ids share it.
    EXPECT_EQ(
        manager->modelFor(Device::DravikVX, "ZELT_Case"), manager->modelFor(Device::BrantorVX, "ZELT_Case"));
    // Equal pointers: an id without an override refers to the same layout object, so a change made
    // through one family would show in the other.
    EXPECT_EQ(manager->modelFor(Device::DravikVX, "ZELT_Shared"),
        manager->modelFor(Device::BrantorVX, "ZELT_Shared"));
}

// The second override has no family and the third an unknown one. Each is dropped alone, and the
// valid entry after them still applies, as the "second" background shows.
TEST_F(LayoutManager, ABrokenOverrideEntryIsLoggedAndSkipped)
{
    EXPECT_TRUE(
        logged("error failed to deserialize modules_override family "
               "ZELTExtensionManager::deserializeFamily family key must be specified in modules object"))
        << log;
    EXPECT_TRUE(logged("error failed to deserialize modules_override family "
                       "ZELTExtensionManager::deserializeFamily unknown family"))
        << log;
    // The broken entries also carry this id with the background "nowhere", so this proves that
    // they did not fall through to the base family.
    EXPECT_EQ(manager->modelFor(Device::BrantorVX, "ZELT_Amp")->background, "1960_amp");
}

TEST_F(LayoutManager, FollowsTheCurrentFamily)
{
    // Both pointers are taken with an explicit family first. Getting the same ones back after each
    // switch shows that switching selects among finished layouts and builds nothing.
    const SkeuoLayout* base = manager->modelFor(Device::BrantorVX, "ZELT_Amp");
    const SkeuoLayout* bass = manager->modelFor(Device::DravikVX, "ZELT_Amp");
    EXPECT_EQ(manager->baseFamily(), Device::BrantorVX);
    // No family yet: the base family answers.
    EXPECT_EQ(manager->modelFor("ZELT_Amp"), base);
    family = Device::DravikVX;
    EXPECT_EQ(manager->modelFor("ZELT_Amp"), bass);
    family = Device::BrantorVX;
    EXPECT_EQ(manager->modelFor("ZELT_Amp"), base);
    // A family the file does not describe has no layouts.
    family = Device::BrantorPW;
    // Differs from Unrecognized above: a known family that the file leaves out does not fall back
    // to the base family.
    EXPECT_EQ(manager->modelFor("ZELT_Amp"), nullptr);
}

TEST_F(LayoutManager, KnobLoadersFallBackToAnotherStyleOrSize)
{
    {
        // The inner scope ends this capture before the next one starts, so the two messages are
        // checked apart.
        LayoutLogCapture capture;
        const KnobSequenceLoader* loader = manager->knobSequenceLoader("velvet", SizeClass::small);
        // With the style unknown, the requested size decides: small leads to barrel, while skirted
        // exists in medium only.
        EXPECT_EQ(loader, manager->knobSequenceLoader("barrel", SizeClass::small));
        EXPECT_TRUE(capture.has("warning no KnobSequenceLoader for \"velvet\" found!")) << capture.text();
    }
    LayoutLogCapture capture;
    const KnobSequenceLoader* loader = manager->knobSequenceLoader("barrel", SizeClass::large);
    // With the style known, the style is kept and the size gives way, so a caller may get a loader
    // whose knobSize differs from the one requested. The 2 in the message is the large size class.
    EXPECT_EQ(loader, manager->knobSequenceLoader("barrel", SizeClass::small));
    EXPECT_TRUE(capture.has("warning no KnobSequenceLoader for \"barrel\" 2 found!")) << capture.text();
}

// The message is compared in full, except that "syntax" stands for any parse error, whose wording
// is left to the JSON library.
struct BadFile {
    const char* name;
    std::string text;
    std::string message;
};

class LayoutFileRefusal : public ::testing::TestWithParam<BadFile> { };

TEST_P(LayoutFileRefusal, TheManagerCannotBeBuilt)
{
    LayoutFixtureTable fixture;
    const Resources resources(fixture_pictures(fixture).table());
    LayoutLogCapture capture;
    // The handler for parse_error must come first, because that type derives from std::exception
    // and the general handler would take it and compare its text.
    try {
        ZELTExtensionManager manager(
            resources, [] { return Device::Unrecognized; }, GetParam().text);
        // FAIL returns from the test without throwing, so neither handler below sees it.
        FAIL() << "the file was accepted";
    } catch (const nlohmann::json::parse_error&) {
        EXPECT_EQ(GetParam().message, "syntax");
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The syntax cases are a trailing comma and a comment, both outside plain JSON. A module given as
// text is refused, whereas null, an empty object or an empty array in its place merely gives no
// layout. The last case fails inside the defaults, so a bad default stops the whole file even when
// no module is listed.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutFileRefusal,
    ::testing::Values(BadFile { "SyntaxError", R"({"modules": {"family": "brantor-vx",}})", "syntax" },
        BadFile { "Comment", "{\"modules\": {\"family\": \"brantor-vx\"} /* no */}", "syntax" },
        BadFile { "NoFamily", R"({"modules": {"ZELT_Amp": {}}})",
            "ZELTExtensionManager::deserializeFamily family key must be specified in modules object" },
        BadFile { "UnknownFamily", R"({"modules": {"family": "xyz"}})",
            "ZELTExtensionManager::deserializeFamily unknown family" },
        BadFile { "ModuleNotAnObject", R"({"modules": {"family": "brantor-vx", "ZELT_Amp": "barrel"}})",
            "ZELTExtensionManager::deserializeModel module layout must be an object" },
        BadFile { "WrongTypeInDefaults",
            R"({"defaults": {"knobs": {"x": "left"}}, "modules": {"family": "dravik"}})",
            "[json.exception.type_error.302] type must be number, but is string" }),
    qoru::vael::ui::testing::CaseName {});

TEST(LayoutManagerResources, WithoutModulesTheFileIsLoggedAndGivesNoLayouts)
{
    LayoutFixtureTable fixture;
    const Resources resources(fixture_pictures(fixture).table());
    LayoutLogCapture capture;
    // A file without the modules key is logged and accepted, unlike a modules object without a
    // family, which throws.
    const ZELTExtensionManager manager(
        resources, [] { return Device::BrantorVX; }, "{}");
    EXPECT_TRUE(capture.has("error no modules key found in modules file!")) << capture.text();
    EXPECT_EQ(manager.modelFor("ZELT_Amp"), nullptr);
}

TEST(LayoutManagerResources, ARegistryWithoutTheFileOrWithoutKnobFramesIsRefused)
{
    LayoutFixtureTable withoutFile;
    const Resources noFile(fixture_pictures(withoutFile).table());
    // Without a text argument the manager takes the layout file from the registry, and
    // fixture_pictures adds none.
    EXPECT_THROW(ZELTExtensionManager(noFile, [] { return Device::BrantorVX; }), std::runtime_error);

    LayoutFixtureTable withFile;
    withFile.add("ZELT_extender_json",
        R"({"modules": {"family": "brantor-vx", "ZELT_Amp": {"knobs": {"type": "barrel"}}}})");
    const Resources noFrames(withFile.table());
    // Stays active to the end of the test, so it also records the manager built later from the
    // extended table.
    LayoutLogCapture capture;
    try {
        ZELTExtensionManager manager(noFrames, [] { return Device::BrantorVX; });
        // A module asks for barrel, but the check concerns the whole registry: with no frame set
        // there is nothing to fall back to, so construction has to fail.
        FAIL() << "built without knob frames";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()), "ZELTExtensionManager: the resources hold no usable knob frame set");
    }

    // A set a knob cannot turn through is left out with its reason; the file is read from the registry.
    withFile.addKnobSet("fluted", "m", 1).addKnobSet("thrift", "m", 2);
    // A new registry is needed because noFrames was built before the two sets were added.
    const Resources oneFrame(withFile.table());
    const ZELTExtensionManager manager(oneFrame, [] { return Device::BrantorVX; });
    // A knob set of one frame is logged and left out instead of stopping construction; the 1 after
    // the name is the medium size class, not the frame count.
    EXPECT_TRUE(
        capture.has("error knob frame set \"fluted\" 1 @2x has 1 frame(s); a knob needs at least two"))
        << capture.text();
    // The dropped set resolves like any unknown style, here to the one set that is left.
    EXPECT_EQ(manager.knobSequenceLoader("fluted", SizeClass::medium),
        manager.knobSequenceLoader("thrift", SizeClass::medium));
    ASSERT_NE(manager.modelFor("ZELT_Amp"), nullptr);
    // The file asks for barrel, which this table lacks, so the module's sequence goes through the
    // same fallback and ends at thrift instead of null.
    EXPECT_EQ(
        manager.modelFor("ZELT_Amp")->knobSequence, manager.knobSequenceLoader("thrift", SizeClass::medium));
}

} // namespace
