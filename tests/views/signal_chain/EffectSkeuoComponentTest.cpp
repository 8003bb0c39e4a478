// SPDX-License-Identifier: GPL-3.0-or-later
// The amplifier and pedal pictures on the shipped layout file and pictures: where the knobs go,
// which parts show in the strip and in the detail view, the bypass cover, the value handler.
#include "ViewBench.h"

#include "../../toolkit/CaseName.h"

#include "../../app/MessageLoop.h"
#include "../../base/LogCapture.h"
#include "app/NodeTreeFactory.h"
#include "model/EmbeddedDeviceData.h"
#include "model/NodeModelFactory.h"
#include "model/ProductProfileModel.h"
#include "model/ZELTCache.h"
#include "views/signal_chain/EffectSkeuoComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using testing::PrintTo;

using interface::Device;
using testing::view_resources;

// One node of a unit, its node object and its picture at `scale` of the detail picture.
struct Unit {
    // Builds the node first, then the node object parsed from it, then the picture that is given
    // both. The picture gets a size straight away because the knob positions the tests read depend
    // on it.
    Unit(const ZELTExtensionManager& zelt, const std::string& talsenId, const std::string& nodeId,
        bool detail, float scale = 0.5f)
        : node(model::NodeModelFactory::instance().create(talsenId, Device::BrantorVX, nodeId))
        , object(node.nodeId(), false, parseNode(node))
        , skeuo(zelt, view_resources(), node, detail, false, object)
    {
        // The casts drop fractions, so an intrinsic width of 481 at the default 0.5 becomes 240.
        const auto size = skeuo.getIntrinsicSize() * scale;
        skeuo.setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    // Knob bounds in the picture's coordinates, in parameter order.
    std::vector<juce::Rectangle<int>> knobBounds() const
    {
        // Each knob's bounds are converted from its own coordinates to the picture's, so the
        // offset of the knob area is included in the numbers the tests expect.
        std::vector<juce::Rectangle<int>> bounds;
        for (auto* child : skeuo.getKnobLayout().getChildren())
            bounds.push_back(skeuo.getLocalArea(child, child->getLocalBounds()));
        return bounds;
    }

    // The order of these three members matters: members are initialised in declaration order, and
    // each one here is built from those above it. Destruction runs the other way, so the picture
    // goes before the node object it was given.
    model::NodeModel node;
    NodeObject object;
    EffectSkeuoComponent skeuo;
};

// Shared base of the tests here: most use the shipped layouts through zelt, while those that need
// particular knob settings build a manager of their own with editedLayout().
class SkeuoComponent : public testing::ViewBench {
protected:
    // A layout manager over the shipped layout file with `edit` applied to its "modules" block.
    std::unique_ptr<ZELTExtensionManager> editedLayout(const std::function<void(nlohmann::json&)>& edit)
    {
        // Parsed anew on each call, so an edit stays within the manager it was made for. The edit
        // gets a reference into this document, and dump() below then carries the change into the
        // manager.
        auto file = nlohmann::json::parse(testing::shipped_layout_text());
        edit(file["modules"]);
        // The callback reads the fixture's family when it is called, so a later change of family
        // is seen. It holds a pointer to the fixture, which must outlive the manager.
        return std::make_unique<ZELTExtensionManager>(
            view_resources(), [this] { return family; }, file.dump());
    }
};

TEST_F(SkeuoComponent, KnobsOfTheMakersPedalSitInTheKnobArea)
{
    // Three small knobs, spacing 12, "oneRowOfThree", at half size: the knob area (40, 18, 240, 216).
    Unit plate(*zelt, "ZELT_SteelPlate", "reverb", true);
    // Each step is the knob width plus the spacing, 72 + 12 = 84, giving x 40, 124 and 208; the
    // last knob ends at 280, the right edge of the area (40 + 240). The row is centred in the
    // height: 18 + (216 - 96) / 2 = 78.
    EXPECT_EQ(plate.knobBounds(),
        (std::vector<juce::Rectangle<int>> { { 40, 78, 72, 96 }, { 124, 78, 72, 96 }, { 208, 78, 72, 96 } }));
}

TEST_F(SkeuoComponent, AmplifierKnobsRunFromTheLayersOrigin)
{
    // The knob settings are written out here so the expected positions don't depend on the shipped
    // numbers for this amplifier. With knobs 96 wide and a spacing of 12 the step is 108, so the
    // five knobs start at x 320, 428, 536, 644 and 752.
    const auto layouts = editedLayout([](nlohmann::json& modules) {
        auto& knobs = modules["ZELT_Cadence"]["knobs"];
        knobs["x"] = 320;
        knobs["y"] = 73;
        knobs["spacing"] = 12;
        knobs["layouts"] = { "oneRow" };
    });
    Unit amp(*layouts, "ZELT_Cadence", "amp", true);
    const auto knobs = amp.knobBounds();
    // Checked before the loop, which would pass without comparing anything if there were no knobs.
    ASSERT_EQ(knobs.size(), 5u);
    for (std::size_t i = 0; i < knobs.size(); ++i)
        EXPECT_EQ(knobs[i], juce::Rectangle<int>(320 + 108 * static_cast<int>(i), 73, 96, 120))
            << "knob " << i;
}

TEST_F(SkeuoComponent, FourKnobsTakeTheFirstArrangementThatHoldsThem)
{
    // The list is in order of preference. Four knobs don't fit oneRowOfThree, so twoAndTwo is
    // expected to win, although threePerRow follows it in the list.
    const auto layouts = editedLayout([](nlohmann::json& modules) {
        modules["ZELT_VelvetComp"]["knobs"]["layouts"] = { "oneRowOfThree", "twoAndTwo", "threePerRow" };
    });
    Unit comp(*layouts, "ZELT_VelvetComp", "stomp", true);
    const auto knobs = comp.knobBounds();
    ASSERT_EQ(knobs.size(), 4u);
    EXPECT_EQ(knobs[0].getY(), knobs[1].getY());
    EXPECT_EQ(knobs[2].getY(), knobs[3].getY());
    // The second row starts exactly one knob height below the first: the rows touch, with no
    // spacing between them.
    EXPECT_EQ(knobs[2].getY() - knobs[0].getY(), knobs[0].getHeight());
    EXPECT_EQ(knobs[0].getX(), knobs[2].getX());
    EXPECT_EQ(knobs[1].getX(), knobs[3].getX());
}

// One row of the table: the unit, its node and the mode, then which parts must be visible. The
// rows are filled by position, so a new or moved field means changing every row. In "AmpStrip",
// for example, only background and knobs are true.
struct VisibilityCase {
    const char* name;
    const char* talsenId;
    const char* nodeId;
    bool detail;
    bool background, emptyPedal, bypassButton, indicator, banner, knobs;
};

// Joins the layout fixture with the table, so each row runs as a test of its own with a fresh
// fixture.
class SkeuoVisibility : public SkeuoComponent, public ::testing::WithParamInterface<VisibilityCase> { };

TEST_P(SkeuoVisibility, PartsShownByKindAndMode)
{
    const auto& c = GetParam();
    Unit unit(*zelt, c.talsenId, c.nodeId, c.detail);
    const auto& skeuo = unit.skeuo;
    EXPECT_EQ(skeuo.getBackground().isVisible(), c.background);
    EXPECT_EQ(skeuo.getEmptyPedal().isVisible(), c.emptyPedal);
    EXPECT_EQ(unit.skeuo.getBypassButton().isVisible(), c.bypassButton);
    EXPECT_EQ(skeuo.getIndicator().isVisible(), c.indicator);
    EXPECT_EQ(skeuo.getSilkscreenLabel().isVisible(), c.banner);
    // The knob layer counts as visible even for the empty unit, which has no knobs; the loop below
    // then has nothing to check.
    EXPECT_EQ(skeuo.getKnobLayout().isVisible(), c.knobs);
    // Knobs and footswitch turn and click only in the detail view.
    for (const auto& [id, knob] : skeuo.getAllKnobs()) {
        // The first flag tells whether the knob itself takes clicks, the second whether its
        // children do. Only the first is compared.
        bool takes = false, nested = false;
        knob->getInterceptsMouseClicks(takes, nested);
        EXPECT_EQ(takes, c.detail) << id;
    }
    bool self = false, children = false;
    unit.skeuo.getBypassButton().getInterceptsMouseClicks(self, children);
    // Checked for hidden footswitches too: an amplifier in the detail view has its button hidden,
    // yet the button must still be set to take clicks.
    EXPECT_EQ(self, c.detail);
}

// Amplifiers of other makers (Cadence) and of the maker's own (Aurelle) show their knobs in both.
INSTANTIATE_TEST_SUITE_P(Kinds, SkeuoVisibility,
    ::testing::Values(VisibilityCase { "EmptyStrip", "ZELT_Passthru", "stomp", false, false, true, false,
                          false, false, true },
        VisibilityCase {
            "EmptyDetail", "ZELT_Passthru", "stomp", true, false, true, false, false, false, true },
        VisibilityCase { "AmpStrip", "ZELT_Cadence", "amp", false, true, false, false, false, false, true },
        VisibilityCase { "AmpDetail", "ZELT_Cadence", "amp", true, true, false, false, true, false, true },
        VisibilityCase {
            "MakersAmpStrip", "ZELT_Aurelle", "amp", false, true, false, false, false, false, true },
        VisibilityCase {
            "MakersAmpDetail", "ZELT_Aurelle", "amp", true, true, false, false, true, false, true },
        VisibilityCase {
            "EffectStrip", "ZELT_SteelPlate", "reverb", false, true, false, true, true, true, true },
        VisibilityCase {
            "EffectDetail", "ZELT_SteelPlate", "reverb", true, true, false, true, true, true, true }),
    testing::CaseName {});

// Where a unit is drawn and at what size: the detail view, the overview's strip and the detail
// view's sidebar, at the sizes the landscape and portrait layouts give amplifiers and pedals.
struct Place {
    const char* name;
    bool detail;
    bool sidebar;
    // Used for units in the "amp" node; units in all other nodes get the effect size.
    juce::Point<int> amp;
    juce::Point<int> effect;
};

// Every amplifier and effect of both families, wherever it is shown, turns its knobs through the
// frames of its own knob style and size: none hidden, none drawn from a stand-in set.
TEST_F(SkeuoComponent, EveryUnitDrawsItsKnobsWhereverItIsShown)
{
    // The two flags are passed on to the picture separately: the sidebar is a non-detail view with
    // the sidebar flag set, the strip has neither.
    const Place places[] = { { "detail", true, false, { 798, 308 }, { 256, 400 } },
        { "strip", false, false, { 318, 266 }, { 80, 130 } },
        { "sidebar", false, true, { 160, 134 }, { 44, 71 } } };
    auto& factory = model::NodeModelFactory::instance();
    for (const Device unitFamily : { Device::BrantorVX, Device::DravikVX }) {
        // Kept in step with the family the nodes below are created for, since layout managers ask
        // for the family through a callback.
        family = unitFamily;
        const model::ProductProfileModel profile { std::string(
            unitFamily == Device::BrantorVX ? qoru::pp::vx::PP_BrantorVX : qoru::pp::vx::PP_DravikVX) };
        // Pairs of unit id and node id. An effect's category name serves as its node id, and the
        // pass-through unit is left out because it has no knobs to check.
        std::vector<std::pair<std::string, std::string>> units;
        for (const auto& amp : profile.amps())
            units.emplace_back(amp.talsenId(), "amp");
        for (const auto& category : profile.effectCategories())
            for (const auto& unit : category.effects())
                if (unit.talsenId() != model::kZELTPassthruTalsenID)
                    units.emplace_back(unit.talsenId(), category.categoryName());
        for (const auto& [talsenId, nodeId] : units)
            for (const auto& place : places) {
                const std::string where = talsenId + " " + place.name;
                auto node = factory.create(talsenId, unitFamily, nodeId);
                NodeObject object(node.nodeId(), false, parseNode(node));
                // Starts before the picture is built, so messages from its construction and from
                // the resize are caught as well. They are read once all knobs have been checked.
                qoru::testing::LogCapture log;
                EffectSkeuoComponent skeuo(
                    *zelt, view_resources(), node, place.detail, place.sidebar, object);
                const auto size = nodeId == "amp" ? place.amp : place.effect;
                skeuo.setSize(size.x, size.y);
                const auto* layout = zelt->modelFor(talsenId);
                ASSERT_NE(layout, nullptr) << where;
                ASSERT_NE(layout->knobSequence, nullptr) << where;
                // A frame set of another size than the layout asks for would show up here, even if
                // its images were valid.
                EXPECT_EQ(layout->knobSequence->knobSize(), layout->knobs.size) << where;
                EXPECT_TRUE(skeuo.getKnobLayout().isVisible()) << where;
                const auto knobs = skeuo.getAllKnobs();
                // A knob that was left out would otherwise go unnoticed, because the loop below
                // only looks at the knobs that exist.
                EXPECT_EQ(knobs.size(), node.parameters().visibleCount()) << where;
                for (const auto& [id, knob] : knobs) {
                    // The frame the knob should be showing, worked out from its value in the way a
                    // turn selects it: the value is taken as the travel, which gives an index,
                    // which gives the image.
                    const auto* frame
                        = layout->knobSequence->imageAt(layout->knobSequence->imageIndexForNormalizedTravel(
                            static_cast<float>(knob->getValue())));
                    ASSERT_NE(frame, nullptr) << where << " " << id;
                    // The knob's image is looked for among its children. Comparing two juce::Image
                    // objects asks whether they share the same pixel data, not whether they look
                    // alike, so a copy or a frame of another set does not count. An image with
                    // empty bounds does not count either, as nothing of it would be seen.
                    bool shown = false;
                    for (auto* child : knob->getChildren())
                        if (const auto* image = dynamic_cast<juce::ImageComponent*>(child))
                            shown = shown
                                || (image->getImage() == frame->first && !image->getBounds().isEmpty());
                    EXPECT_TRUE(shown) << where << " " << id << ": no knob image";
                    EXPECT_TRUE(
                        skeuo.getLocalBounds().contains(skeuo.getLocalArea(knob, knob->getLocalBounds())))
                        << where << " " << id << " "
                        << skeuo.getLocalArea(knob, knob->getLocalBounds()).toString() << " in "
                        << skeuo.getLocalBounds().toString();
                    // The knob area clips its knobs: a knob and its title stand wholly inside it.
                    const auto& area = skeuo.getKnobLayout();
                    EXPECT_TRUE(skeuo.getLocalArea(&area, area.getLocalBounds())
                                    .contains(skeuo.getLocalArea(knob, knob->getLocalBounds())))
                        << where << " " << id << " "
                        << skeuo.getLocalArea(knob, knob->getLocalBounds()).toString()
                        << " outside the knob area "
                        << skeuo.getLocalArea(&area, area.getLocalBounds()).toString();
                }
                // Messages of other levels are allowed; a single warning or error fails the unit
                // at this place.
                for (const auto& line : log.lines())
                    EXPECT_FALSE(line.starts_with("warning") || line.starts_with("error"))
                        << where << ": " << line;
            }
    }
}

TEST_F(SkeuoComponent, OutsideAWindowNothingIsDecoded)
{
    // Pictures of its own, so nothing another test decoded counts.
    const Resources resources;
    const ZELTExtensionManager layouts(resources, [this] { return family; });
    // Both modes use the same cache, so its counters add up over the loop and must still be zero
    // after the second round. The units have a size but no window.
    for (const bool detail : { false, true }) {
        Unit amp(layouts, "ZELT_Cadence", "amp", detail);
        Unit plate(layouts, "ZELT_SteelPlate", "reverb", detail);
        // Pending covers work that is queued and decodes covers work already done; either one
        // alone could miss a decode that was started.
        EXPECT_EQ(resources.pictureCache().pending(), 0u) << (detail ? "detail" : "strip");
        EXPECT_EQ(resources.pictureCache().counts().decodes, 0u) << (detail ? "detail" : "strip");
    }
}

TEST_F(SkeuoComponent, EmptySlotIsThePlaceholderPedalTitledWithItsSlot)
{
    // Has to exist before the unit, or messages logged during its construction would be missed.
    qoru::testing::LogCapture log;
    Unit empty(*zelt, "ZELT_Passthru", "stomp", false);
    EXPECT_TRUE(empty.skeuo.isEmpty());
    // The title is the node id in capitals: "stomp" becomes "STOMP".
    EXPECT_EQ(empty.skeuo.getEmptyPedal().text.value(), "STOMP");
    EXPECT_TRUE(empty.skeuo.getAllKnobs().empty());
    // The pass-through unit has no pictures by design: an empty slot is no fault to log.
    for (const auto& line : log.lines())
        EXPECT_FALSE(line.starts_with("warning") || line.starts_with("error")) << line;
}

TEST_F(SkeuoComponent, BypassDimsAStripPedalAndTurnsItsLightOff)
{
    // The same unit in both modes, to show the difference: bypass turns the light off in both, but
    // only the strip picture gets the dimming cover.
    Unit strip(*zelt, "ZELT_SteelPlate", "reverb", false);
    Unit detail(*zelt, "ZELT_SteelPlate", "reverb", true);
    const auto* layout = zelt->modelFor("ZELT_SteelPlate");
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(strip.skeuo.getBypassOverlay().isVisible());
    EXPECT_EQ(strip.skeuo.getIndicator().getImage(), layout->indicatorOnImage);

    strip.object.bypassValue(true);
    detail.object.bypassValue(true);
    // The pictures follow the node object through posted messages, so these must run before the
    // effect of the bypass can be checked.
    ASSERT_TRUE(testing::pump_posted());
    EXPECT_TRUE(strip.skeuo.getBypassOverlay().isVisible());
    EXPECT_EQ(strip.skeuo.getIndicator().getImage(), layout->indicatorOffImage);
    EXPECT_FALSE(detail.skeuo.getBypassOverlay().isVisible());
    EXPECT_EQ(detail.skeuo.getIndicator().getImage(), layout->indicatorOffImage);

    strip.object.bypassValue(false);
    ASSERT_TRUE(testing::pump_posted());
    EXPECT_FALSE(strip.skeuo.getBypassOverlay().isVisible());
}

TEST_F(SkeuoComponent, TurnedKnobGoesToTheValueHandlerOrIsLogged)
{
    Unit plate(*zelt, "ZELT_SteelPlate", "reverb", true);
    // The strip and detail pictures list their knobs by parameter id; the check below makes sure
    // "mix" is there before at() is called, which would throw.
    auto knobs = plate.skeuo.getAllKnobs();
    ASSERT_TRUE(knobs.count("mix"));
    Knob& mix = *knobs.at("mix");

    {
        qoru::testing::LogCapture log;
        // The synchronous notification runs the listeners before setValue() returns, so the log
        // can be read at once without pumping messages.
        mix.setValue(0.9, juce::sendNotificationSync);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("has no value handler for knob reverb mix"), std::string::npos) << lines[0];
    }

    std::vector<std::string> calls;
    std::vector<double> values;
    // From here on a turn calls the handler with the unit, node and control ids and the value. The
    // lambda records into the two vectors above, so they must be in scope for every turn that
    // follows.
    plate.skeuo.setValueHandler(
        [&](const std::string& unit, const std::string& node, const std::string& control, double value) {
            calls.push_back(unit + " " + node + " " + control);
            values.push_back(value);
        });
    mix.setValue(0.25, juce::sendNotificationSync);
    EXPECT_EQ(calls, std::vector<std::string> { "ZELT_SteelPlate reverb mix" });
    ASSERT_EQ(values.size(), 1u);
    // Compared with what the knob reads now and not with 0.25, so the check also holds if the knob
    // rounds what it is given.
    EXPECT_DOUBLE_EQ(values[0], mix.getValue());
    // The knob and the node tree share the value.
    EXPECT_DOUBLE_EQ(static_cast<double>(plate.object.parameter("mix").value.getValue()), mix.getValue());

    // A change from the amplifier moves the knob and sends nothing back.
    plate.object.parameter("mix").value = 0.5;
    // A juce::Value tells its listeners through the message queue, so the knob moves only once the
    // posted messages have run. The tolerance of 0.02 leaves room for rounding by the knob.
    ASSERT_TRUE(testing::pump_posted());
    EXPECT_NEAR(mix.getValue(), 0.5, 0.02);
    // Still the one call from the turn to 0.25. If the knob passed on reported values too, every
    // report would be sent back to where it came from.
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
} // namespace qoru::vael::ui
