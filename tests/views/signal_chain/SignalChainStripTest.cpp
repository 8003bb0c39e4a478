// SPDX-License-Identifier: GPL-3.0-or-later
// The signal chain strips on the real SignalChain: the geometry of both layouts and their cables,
// following and focusing the active preset, the section stages.
#include "ViewBench.h"

#include "../../toolkit/CaseName.h"

#include "../../app/MessageLoop.h"
#include "app/NodeTreeFactory.h"
#include "assets/LazyImage.h"
#include "assets/SkeuoLayout.h"
#include "views/signal_chain/CableRenderer.h"
#include "views/signal_chain/SignalChainLandscape.h"
#include "views/signal_chain/SignalChainPortrait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using testing::PrintTo;

using interface::Device;
using model::SignalChainModel;
using testing::chain_of;
using testing::emptied;
using testing::factory_presets;
using testing::node_json;
using testing::renamed;
using testing::view_resources;
using Rects = std::vector<juce::Rectangle<int>>;

// Brantor factory preset 0: a compressor, a tremolo, the amplifier, a delay and a reverb.
const SignalChainModel& two_and_two()
{
    // The returned reference points into the static map behind factory_presets(), so it stays
    // valid for the whole test run and callers need not copy it.
    return factory_presets(Device::BrantorVX).front();
}

nlohmann::json node(const std::string& id)
{
    // Finds nodes by id in two_and_two() only, so the usable ids are stomp, mod, amp, delay and
    // reverb. The result is a copy that a test may edit freely.
    return node_json(two_and_two(), id);
}

SignalChainModel without_pre_effects()
{
    // With neither stomp nor mod the amplifier is the first pedal, which leaves the section before
    // it empty.
    return chain_of(Device::BrantorVX, { node("amp"), node("delay"), node("reverb") });
}

SignalChainModel three_pre_effects()
{
    // The repeated compressor needs an id of its own: chain_of() writes connections by node id, so
    // two nodes called stomp could not be told apart.
    return chain_of(Device::BrantorVX,
        { node("stomp"), node("mod"), renamed(node("stomp"), "stomp2"), node("amp"), node("delay"),
            node("reverb") });
}

SignalChainModel one_pre_effect()
{
    return chain_of(Device::BrantorVX, { node("stomp"), node("amp"), node("delay"), node("reverb") });
}

Rects pedal_bounds(const SignalChainComponent& strip)
{
    // The list includes the amplifier, in chain order, so the expected rectangles must name it at
    // its place between the effects.
    Rects bounds;
    for (const auto& pedal : strip.pedals())
        bounds.push_back(pedal->getBounds());
    return bounds;
}

std::vector<float> run_heights(const SignalChainComponent& strip)
{
    // The start height is enough, because a run is horizontal: its start and end share the same y.
    std::vector<float> heights;
    for (const auto& run : strip.cableRuns())
        heights.push_back(run.getStartY());
    return heights;
}

struct LandscapeCase {
    const char* name;
    int width, height;
    // A function rather than a model, so that a preset is built when its test runs and not while
    // the cases are being registered.
    std::function<SignalChainModel()> preset;
    Rects pedals;
    // The x centre of each section, before, at and after the amplifier. For DesignBox the first
    // two pedals span 36 to 212, which gives 124. A section without pedals reports 0.
    SignalChainLandscape::Centers centers;
    juce::Rectangle<int> cables;
    // The run lies on the centre line of the cable, so its y is a whole-pixel top edge plus half
    // the cable width: 141 + 3 = 144 at width 6, and 211 + 4.5 at width 9.
    float runY, cableWidth;
};

class LandscapeGeometry : public testing::ViewBench, public ::testing::WithParamInterface<LandscapeCase> { };

TEST_P(LandscapeGeometry, PedalsAmplifierCableAndCentres)
{
    const auto& c = GetParam();
    SignalChainLandscape strip(*chain, *zelt, view_resources());
    strip.setSize(c.width, c.height);
    std::vector<SignalChainLandscape::Centers> reported;
    // Connected before show(), so the report caused by the new preset is caught. Several reports
    // may arrive on the way; only the last one has to match.
    strip.centersChanged.connect(
        [&](const SignalChainLandscape::Centers& centers) { reported.push_back(centers); });
    show(c.preset());

    EXPECT_EQ(pedal_bounds(strip), c.pedals);
    EXPECT_EQ(strip.getCenters(), c.centers);
    // Must be fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), c.centers);
    EXPECT_EQ(strip.cableDrawing().getBounds(), c.cables);
    // The landscape layout draws one straight run through all pedals, unlike the winding cable of
    // the portrait layout. The check also guards the index below.
    ASSERT_EQ(strip.cableRuns().size(), 1u);
    EXPECT_FLOAT_EQ(strip.cableRuns()[0].getStartY(), c.runY);
    EXPECT_EQ(strip.cable_width(), static_cast<int>(c.cableWidth));
}

// The cases scale and shift one design box of 810 by 266. At 1215 by 399 everything grows by 1.5:
// a pedal of 80 by 130 becomes 120 by 195, and the amplifier's centre of 366 + 238.5 is cut to
// 604. At width 1000 and the same height nothing grows, and the spare 190 pixels go to the left,
// so the first pedal moves from 36 to 226 and the first centre from 124 to 314.
INSTANTIATE_TEST_SUITE_P(Layouts, LandscapeGeometry,
    ::testing::Values(LandscapeCase { "DesignBox", 810, 266, two_and_two,
                          { { 36, 68, 80, 130 }, { 132, 68, 80, 130 }, { 244, 0, 318, 266 },
                              { 594, 68, 80, 130 }, { 690, 68, 80, 130 } },
                          { 124, 403, 682 }, { 0, 0, 810, 266 }, 144.0f, 6.0f },
        LandscapeCase { "OneAndAHalf", 1215, 399, two_and_two,
            { { 54, 102, 120, 195 }, { 198, 102, 120, 195 }, { 366, 0, 477, 399 }, { 891, 102, 120, 195 },
                { 1035, 102, 120, 195 } },
            { 186, 604, 1023 }, { 0, 0, 1215, 399 }, 211.0f + 4.5f, 9.0f },
        LandscapeCase { "NoPreEffects", 810, 266, without_pre_effects,
            { { 68, 0, 318, 266 }, { 418, 68, 80, 130 }, { 514, 68, 80, 130 } }, { 0, 227, 506 },
            { 0, 0, 810, 266 }, 144.0f, 6.0f },
        // Wider than the box: the box keeps to the right edge.
        LandscapeCase { "Wider", 1000, 266, two_and_two,
            { { 226, 68, 80, 130 }, { 322, 68, 80, 130 }, { 434, 0, 318, 266 }, { 784, 68, 80, 130 },
                { 880, 68, 80, 130 } },
            { 314, 593, 872 }, { 190, 0, 810, 266 }, 144.0f, 6.0f }),
    testing::CaseName {});

struct PortraitCase {
    const char* name;
    std::function<SignalChainModel()> preset;
    Rects pedals;
    // The y of each cable run from top to bottom: one through every row of pedals and one in every
    // gap between two rows, so n rows give 2n - 1 runs.
    std::vector<float> runs;
    // The vertical middle of each section over all its rows, cut to a whole number. One row from 0
    // to 71 gives 35; two rows from 0 to 182 give 91.
    int pre, amp, post;
};

class PortraitGeometry : public testing::ViewBench, public ::testing::WithParamInterface<PortraitCase> { };

TEST_P(PortraitGeometry, RowsOfTwoAndTheWindingCable)
{
    const auto& c = GetParam();
    SignalChainPortrait strip(*chain, *zelt, view_resources());
    // The height is the same for every case although ThreePreEffects reaches down to 402 + 71 =
    // 473. The pedals keep their size and run past the bottom instead of shrinking.
    strip.setSize(200, 362);
    show(c.preset());

    EXPECT_EQ(pedal_bounds(strip), c.pedals);
    EXPECT_EQ(run_heights(strip), c.runs);
    EXPECT_EQ(strip.getPreVerticalCenter(), c.pre);
    EXPECT_EQ(strip.getAmpVerticalCenter(), c.amp);
    EXPECT_EQ(strip.getPostVerticalCenter(), c.post);
    // An odd number of runs: the last goes left to right, so the plug ends inside the drawing.
    ASSERT_EQ(c.runs.size() % 2, 1u);
    // Runs alternate in direction starting from the left, so an odd last run ends at the right
    // edge, x = 200.
    EXPECT_EQ(strip.cableRuns().back().getEndX(), 200.0f);
    for (const auto& pedal : strip.pedals())
        EXPECT_TRUE(pedal->isVisible());
}

// Effects fill rows of two, and the amplifier has a row to itself. A lone effect keeps the left
// column at x = 47 and is not centred. A third effect before the amplifier opens a second row at
// 111, which pushes everything from the amplifier on down by 111: the amplifier from 111 to 222,
// the last row from 291 to 402. One effect needs as many rows as two, so OnePreEffect has the runs
// and centres of TwoAndTwo.
INSTANTIATE_TEST_SUITE_P(Layouts, PortraitGeometry,
    ::testing::Values(PortraitCase { "TwoAndTwo", two_and_two,
                          { { 47, 0, 44, 71 }, { 107, 0, 44, 71 }, { 19, 111, 160, 134 }, { 47, 291, 44, 71 },
                              { 107, 291, 44, 71 } },
                          { 41.5f, 96.5f, 182.5f, 276.5f, 332.5f }, 35, 178, 326 },
        PortraitCase { "ThreePreEffects", three_pre_effects,
            { { 47, 0, 44, 71 }, { 107, 0, 44, 71 }, { 47, 111, 44, 71 }, { 19, 222, 160, 134 },
                { 47, 402, 44, 71 }, { 107, 402, 44, 71 } },
            { 41.5f, 96.5f, 152.5f, 207.5f, 293.5f, 387.5f, 443.5f }, 91, 289, 437 },
        PortraitCase { "OnePreEffect", one_pre_effect,
            { { 47, 0, 44, 71 }, { 19, 111, 160, 134 }, { 47, 291, 44, 71 }, { 107, 291, 44, 71 } },
            { 41.5f, 96.5f, 182.5f, 276.5f, 332.5f }, 35, 178, 326 }),
    testing::CaseName {});

TEST(CableRendererDrawing, RunsAlternateAndJointsStayInside)
{
    CableRenderer renderer(200, 120, 4.0f, true);
    // The argument is the top edge of the cable; the run lies half the width of 4 lower, so 10
    // becomes 12.
    renderer.cable(10);
    renderer.cable(50);
    renderer.cable(90);
    const auto& runs = renderer.getRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], juce::Line<float>(0.0f, 12.0f, 200.0f, 12.0f));
    EXPECT_EQ(runs[1], juce::Line<float>(200.0f, 52.0f, 0.0f, 52.0f));
    // The joint is drawn half a cable width inside the edge, at 200 - 2 = 198 on the right and 0 +
    // 2 on the left. On the edge itself, half of its stroke would be cut off.
    EXPECT_EQ(renderer.makeVerticalCable(runs[0], runs[1]), juce::Line<float>(198.0f, 12.0f, 198.0f, 52.0f));
    EXPECT_EQ(renderer.makeVerticalCable(runs[1], runs[2]), juce::Line<float>(2.0f, 52.0f, 2.0f, 92.0f));
    const auto drawing = juce::Rectangle<float>(0.0f, 0.0f, 200.0f, 120.0f);
    EXPECT_TRUE(drawing.contains(renderer.cablePath().getBounds()));
    EXPECT_TRUE(drawing.contains(renderer.terminatorPath().getBounds()));
    // A renderer that was given no cable has no last run to put a plug on, so its path is empty.
    EXPECT_TRUE(CableRenderer(10, 10, 3.0f, true).terminatorPath().isEmpty());
}

class Strip : public testing::ViewBench {
protected:
    void SetUp() override
    {
        ViewBench::SetUp();
        strip = std::make_unique<SignalChainLandscape>(*chain, *zelt, view_resources());
        strip->setSize(810, 266);
        // Connected before any preset is shown, so selected also records a selection that showing
        // a preset would cause by mistake.
        strip->nodeSelected.connect([this](const NodeState& state) { selected.push_back(state); });
        chain->active.connect([this](const SignalChain::Active&) { ++emissions; });
    }
    void TearDown() override
    {
        // The strip was built on the chain and the extension manager, which ViewBench::TearDown()
        // destroys, so it has to go first.
        strip.reset();
        ViewBench::TearDown();
    }

    // Hands out shared ownership, so a test can hold a pedal after the strip has dropped it.
    // Returns null when no pedal has that id.
    std::shared_ptr<EffectSkeuoComponent> pedal(const std::string& nodeId) const
    {
        for (const auto& p : strip->pedals())
            if (p->getNodeID() == nodeId)
                return p;
        return nullptr;
    }

    const std::string& focused() const { return chain->active.value().focusedNodeId; }

    std::unique_ptr<SignalChainLandscape> strip;
    std::vector<NodeState> selected;
    int emissions = 0;
};

TEST_F(Strip, AFreshPresetFocusesItsAmplifierWithoutSelectingIt)
{
    show(two_and_two());
    // show() passed an empty focus, so the amplifier can only have become the focus in answer to
    // the new preset.
    EXPECT_EQ(focused(), "amp");
    // The count is exact so that a further round of updates to the active preset is noticed.
    EXPECT_EQ(emissions, 2);
    EXPECT_TRUE(selected.empty());
    ASSERT_EQ(strip->pedals().size(), 5u);
    std::vector<std::string> order;
    for (const auto& p : strip->pedals())
        order.push_back(p->getNodeID());
    EXPECT_EQ(order, (std::vector<std::string> { "stomp", "mod", "amp", "delay", "reverb" }));

    // A focus that the chain holds is kept.
    show(two_and_two(), "delay");
    EXPECT_EQ(focused(), "delay");
}

TEST_F(Strip, ClickOnAPedalFocusesAndSelectsItsNode)
{
    show(chain_of(Device::BrantorVX,
        { emptied(node("stomp")), node("mod"), node("amp"), node("delay"), node("reverb") }));
    auto empty = pedal("stomp");
    ASSERT_NE(empty, nullptr);
    // What the click leads to puts a unit into the slot: the pedal is replaced under its own click.
    strip->nodeSelected.connect([this](const NodeState&) { show(two_and_two(), "stomp"); });
    empty->clicked().onClick();
    EXPECT_EQ(focused(), "stomp");
    ASSERT_EQ(selected.size(), 1u);
    // The recorded state still names the pass-through unit, because it describes the slot as it
    // was when clicked, before the handler filled it.
    EXPECT_EQ(selected[0], (NodeState { "stomp", "ZELT_Passthru", true, false }));
    // The old pedal is no longer shown, and outlived the click.
    ASSERT_NE(pedal("stomp"), nullptr);
    EXPECT_NE(pedal("stomp"), empty);
    EXPECT_FALSE(pedal("stomp")->isEmpty());
    EXPECT_EQ(empty->getParentComponent(), nullptr);
    // Gives up the test's own hold on the old pedal before the message loop runs, so that messages
    // posted during the click are handled without the test keeping that pedal alive.
    empty.reset();
    ASSERT_TRUE(testing::pump_posted());
}

// The first preset with the delay's mix turned up, the tremolo bypassed and the compressor's slot
// holding `stomp`.
SignalChainModel edited(nlohmann::json stomp)
{
    // Node ids and their order stay those of two_and_two(), so pedals can be compared index by
    // index across the reports.
    auto mod = node("mod");
    mod["dspUnitParameters"]["bypass"] = true;
    auto delay = node("delay");
    delay["dspUnitParameters"]["mix"] = 0.6;
    return chain_of(Device::BrantorVX, { std::move(stomp), mod, node("amp"), delay, node("reverb") });
}

TEST_F(Strip, AReportKeepsThePedalsOfUnchangedUnitsAndTheyFollowItsValues)
{
    show(two_and_two());
    // A copy that shares ownership of the pedals. While it lives, no new pedal can be created at
    // the address of an old one, which keeps the pointer comparisons below meaningful.
    const auto before = strip->pedals();
    const auto bounds = pedal_bounds(*strip);
    const double mix = pedal("delay")->getAllKnobs().at("mix")->getValue();

    // Only the focus changes: every pedal stays where it was.
    show(two_and_two(), "delay");
    EXPECT_EQ(strip->pedals(), before);
    EXPECT_EQ(pedal_bounds(*strip), bounds);

    // Values and a bypass change, and the compressor's slot is emptied.
    show(edited(emptied(node("stomp"))), "delay");
    const auto after = strip->pedals();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after[0], before[0]);
    EXPECT_TRUE(after[0]->isEmpty());
    EXPECT_EQ(before[0]->getParentComponent(), nullptr);
    // Starts at 1 because slot 0, the compressor, is the one whose unit changed.
    for (std::size_t i = 1; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << after[i]->getNodeID();
        EXPECT_EQ(after[i]->getParentComponent(), strip.get());
    }
    EXPECT_EQ(pedal_bounds(*strip), bounds);

    // What the report holds is shown, as by a fresh pedal of the same node.
    const auto& tree = chain->active.value().nodeTree;
    Knob* delayMix = pedal("delay")->getAllKnobs().at("mix");
    // Guards the next check: with the same mix in both presets, a knob that never moved would pass
    // too.
    EXPECT_NE(delayMix->getValue(), mix);
    EXPECT_DOUBLE_EQ(
        delayMix->getValue(), static_cast<double>(tree.node("delay").parameter("mix").value.getValue()));
    EXPECT_TRUE(pedal("mod")->getIndicator().state.value());
    EXPECT_TRUE(pedal("mod")->getBypassOverlay().isVisible());
    EXPECT_FALSE(pedal("delay")->getIndicator().state.value());

    // The kept pedals follow the new report's cells: the amplifier's later reports move them.
    juce::Value reported = tree.node("delay").parameter("mix").value;
    // A copied juce::Value refers to the same source as the original, so this assignment changes
    // the cell in the tree, just as a report would.
    reported = 0.25;
    EXPECT_DOUBLE_EQ(delayMix->getValue(), 0.25);
    juce::Value bypass = tree.node("mod").bypassValue();
    bypass = false;
    // juce::Value tells its listeners asynchronously, so the lamp and the overlay follow only once
    // the message loop has run. The knob above could be read at once.
    ASSERT_TRUE(testing::pump_posted());
    EXPECT_FALSE(pedal("mod")->getIndicator().state.value());
    EXPECT_FALSE(pedal("mod")->getBypassOverlay().isVisible());

    // Another unit in a slot gets a pedal of its own.
    show(edited(node("stomp")), "delay");
    EXPECT_NE(strip->pedals()[0], after[0]);
    EXPECT_FALSE(strip->pedals()[0]->isEmpty());
    EXPECT_EQ(strip->pedals()[1], before[1]);
    ASSERT_TRUE(testing::pump_posted());
}

struct StageCase {
    const char* name;
    std::function<SignalChainModel()> preset;
    SignalChainComponent::Stage stage;
    const char* focus; // nullptr: nothing is selected
};

class Stages : public Strip, public ::testing::WithParamInterface<StageCase> { };

TEST_P(Stages, FirstUsefulNodeOfTheSection)
{
    const auto& c = GetParam();
    show(c.preset());
    // Leaves only what showStage() selects, so the count of one below is exact.
    selected.clear();
    strip->showStage(c.stage);
    if (c.focus == nullptr) {
        EXPECT_TRUE(selected.empty());
        // The focus stays on the amplifier, where show() had put it.
        EXPECT_EQ(focused(), "amp");
        return;
    }
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].nodeId, c.focus);
    EXPECT_EQ(focused(), c.focus);
}

// The first slot of the section that holds a unit wins; if all are empty, the first slot is taken,
// as in PreAllEmpty. PostSkipsAnEmptySlot empties the delay slot and puts the delay unit under the
// id reverb, so the second slot is the first filled one.
INSTANTIATE_TEST_SUITE_P(Sections, Stages,
    ::testing::Values(StageCase { "PreFirstFilled", two_and_two, SignalChainComponent::Stage::pre, "stomp" },
        StageCase { "PreAllEmpty",
            [] {
                return chain_of(Device::BrantorVX,
                    { emptied(node("stomp")), emptied(node("mod")), node("amp"), node("delay"),
                        node("reverb") });
            },
            SignalChainComponent::Stage::pre, "stomp" },
        StageCase { "PostSkipsAnEmptySlot",
            [] {
                return chain_of(Device::BrantorVX,
                    { node("stomp"), node("mod"), node("amp"), emptied(node("delay")),
                        renamed(node("delay"), "reverb") });
            },
            SignalChainComponent::Stage::post, "reverb" },
        StageCase { "Amp", two_and_two, SignalChainComponent::Stage::amp, "amp" },
        // A section without pedals has nothing to focus (not the amplifier next to it).
        StageCase { "NoPreEffects", without_pre_effects, SignalChainComponent::Stage::pre, nullptr }),
    testing::CaseName {});

TEST_F(Strip, APresetAboutToLoadDecodesThePicturesOfTheUnitsItAddsAndShowsNothing)
{
    show(two_and_two());
    // Shares the compressor with the preset shown; every other unit is another.
    const SignalChainModel& next = factory_presets(Device::BrantorVX).at(1);
    // Picks the picture that stands for a unit in the chain: its own chain image if there is one,
    // otherwise the detail image. A unit without a layout gives a null image.
    auto picture = [this](const model::NodeModel& node) {
        const SkeuoLayout* layout = zelt->modelFor(node.talsenId());
        return layout == nullptr                 ? juce::Image()
            : layout->signalChainImage.isValid() ? layout->signalChainImage
                                                 : layout->detailImage;
    };
    // Copies of a juce::Image share their pixel data, so these handles show when the layouts' own
    // pictures get decoded.
    std::vector<juce::Image> added;
    juce::Image kept;
    for (const auto& node : next.nodeModelChainer()) {
        if (node.nodeId() == "stomp")
            kept = picture(node);
        else
            added.push_back(picture(node));
    }
    ASSERT_EQ(added.size(), 4u);
    // The resources are shared by the whole test binary. A picture decoded by an earlier test
    // would make the wait below pass without any prefetching.
    for (const auto& image : added)
        ASSERT_FALSE(LazyImage::isDecoded(image)) << "a picture shown before this test";
    const auto pedals = strip->pedals();
    const int before = emissions;

    strip->prefetchPicturesOf(next);
    // The pictures need not be decoded when prefetchPicturesOf() returns, so the loop is pumped
    // until all four are.
    EXPECT_TRUE(testing::pump_until([&] {
        return std::all_of(
            added.begin(), added.end(), [](const auto& image) { return LazyImage::isDecoded(image); });
    }));
    // The pedal the strip already has paints its own picture when it shows.
    EXPECT_FALSE(LazyImage::isDecoded(kept));
    EXPECT_EQ(strip->pedals(), pedals);
    EXPECT_EQ(emissions, before);
}

TEST_F(Strip, AnEmptyChainRemovesThePedalsAndKeepsTheCables)
{
    show(two_and_two());
    // Kept to compare identity: the same drawable must still be there afterwards, not an equal one
    // drawn again.
    const juce::Drawable* cables = strip->cableDrawing().drawable();
    ASSERT_NE(cables, nullptr);
    show(SignalChainModel {});
    EXPECT_TRUE(strip->pedals().empty());
    EXPECT_TRUE(strip->isEmpty());
    EXPECT_EQ(strip->cableDrawing().drawable(), cables);
    ASSERT_TRUE(testing::pump_posted());
}

TEST_F(Strip, AChainWithoutAmplifierShowsNothing)
{
    // SignalChain never shows such a preset (its node tree needs an amplifier); the strip copes.
    const auto preset = chain_of(Device::BrantorVX, { node("stomp"), node("mod"), node("delay") });
    std::vector<model::NodeModel> nodes(preset.nodeModelChainer().begin(), preset.nodeModelChainer().end());
    // Sets the active value directly instead of calling show(), and builds the node tree from the
    // bare node list.
    chain->active.set(SignalChain::Active { preset, NodeTree(parseNodes(nodes)), {} });
    EXPECT_EQ(strip->getNumChildComponents(), 1); // the cables
    EXPECT_TRUE(focused().empty());
    strip->showStage(SignalChainComponent::Stage::amp);
    // The preset does hold a delay, but no pedal is shown for it, so this stage has nothing to
    // select either.
    strip->showStage(SignalChainComponent::Stage::post);
    EXPECT_TRUE(selected.empty());
}

} // namespace
} // namespace qoru::vael::ui
