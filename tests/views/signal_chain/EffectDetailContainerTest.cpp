// SPDX-License-Identifier: GPL-3.0-or-later
// The effect detail view on the real SignalChain: following the focused node, where the picture,
// labels, swap button and cables go, and typing a value (against a simulated amplifier, whose unit
// definitions convert the text).
#include "ViewBench.h"

#include "../../toolkit/CaseName.h"

#include "../../app/AppTestEnvironment.h"
#include "../../app/MessageLoop.h"
#include "../../base/LogCapture.h"
#include "model/EmbeddedDeviceData.h"
#include "model/ProductProfileModel.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/style/DetailView.h"
#include "views/signal_chain/EffectDetailContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace qoru::vael::ui {
namespace {

using testing::PrintTo;

using interface::Device;
using testing::factory_presets;
using testing::view_resources;

const model::SignalChainModel& glass_clean()
{
    return factory_presets(Device::BrantorVX).front();
}

class DetailView : public testing::ViewBench {
protected:
    // A layout manager over the shipped layout file with `edit` applied to its "modules" block.
    void editLayout(const std::function<void(nlohmann::json&)>& edit)
    {
        auto file = nlohmann::json::parse(testing::shipped_layout_text());
        edit(file["modules"]);
        zelt = std::make_unique<ZELTExtensionManager>(
            view_resources(), [this] { return family; }, file.dump());
    }

    std::unique_ptr<EffectDetailContainer> makeDetail(int w, int h)
    {
        auto view = std::make_unique<EffectDetailContainer>(*chain, *zelt, view_resources());
        view->setSize(w, h);
        return view;
    }
};

TEST_F(DetailView, AmplifierAndEffectHeaders)
{
    auto detail = makeDetail(852, 692);
    show(glass_clean(), "amp");
    EXPECT_EQ(detail->getNodeID(), "amp");
    EXPECT_EQ(detail->category().getText(), "AMP");
    EXPECT_EQ(detail->title().getText(), "CADENCE CLEAN");
    EXPECT_EQ(detail->swap().getButtonText(), "Swap Amp");
    EXPECT_FALSE(detail->leftCableImage().isVisible());
    EXPECT_FALSE(detail->rightCableImage().isVisible());
    EXPECT_EQ(detail->swap().getBounds(), juce::Rectangle<int>(852 - 16 - 128, 64, 128, 45));
    // 36 high, or as tall as its font where that is taller.
    const int titleHeight
        = std::max(36, static_cast<int>(std::ceil(spec::detail_view::title_font().getHeight())));
    EXPECT_EQ(detail->title().getBounds(), juce::Rectangle<int>(36, 73, 426, titleHeight));

    show(glass_clean(), "mod");
    EXPECT_EQ(detail->category().getText(), "MODULATION");
    EXPECT_EQ(detail->swap().getButtonText(), "Swap Effect");
    EXPECT_EQ(detail->swap().getProperties()["infoTitle"].toString(), "Swap Effect");
    // Cables on both sides, scaled with the pedal, overlapping it by 5.
    const auto picture = detail->skeuo().getBounds();
    const float c = detail->skeuo().getScale();
    const auto left = detail->leftCableImage().getBounds();
    const auto right = detail->rightCableImage().getBounds();
    const auto image = detail->leftCableImage().getImage();
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(detail->leftCableImage().isVisible());
    EXPECT_EQ(left.getWidth(), static_cast<int>(std::ceil(static_cast<float>(image.getWidth()) * c)));
    EXPECT_EQ(left.getHeight(), static_cast<int>(std::ceil(static_cast<float>(image.getHeight()) * c)));
    EXPECT_EQ(left.getRight(), picture.getX() + 5);
    EXPECT_EQ(right.getX(), picture.getRight() - 5);
    EXPECT_EQ(left.getY(), picture.getY() + static_cast<int>(std::floor(567.0f * c)));
    EXPECT_EQ(right.getY(), left.getY());

    // An emission without a focus leaves the view as it was.
    show(glass_clean(), "");
    EXPECT_EQ(detail->getNodeID(), "mod");
}

// A report that leaves the focused node's unit as it is (a value, a bypass, another node's change)
// keeps the view's knobs, which then show and follow the report's values; another unit in the node
// gets knobs of its own.
TEST_F(DetailView, AReportOfTheSameUnitKeepsTheKnobsAndTheyFollowItsValues)
{
    auto detail = makeDetail(852, 692);
    const auto with = [](const char* id, const char* parameter, double value) {
        std::vector<nlohmann::json> nodes;
        for (const char* each : { "stomp", "mod", "amp", "delay", "reverb" })
            nodes.push_back(testing::node_json(glass_clean(), each));
        for (auto& node : nodes)
            if (node["nodeId"] == id)
                node["dspUnitParameters"][parameter] = value;
        return testing::chain_of(Device::BrantorVX, nodes);
    };
    show(with("delay", "mix", 0.2), "delay");
    const auto before = detail->skeuo().getAllKnobs();
    ASSERT_TRUE(before.contains("mix"));

    show(with("delay", "mix", 0.6), "delay");
    EXPECT_EQ(detail->skeuo().getAllKnobs(), before);
    EXPECT_DOUBLE_EQ(before.at("mix")->getValue(), 0.6);
    juce::Value reported = chain->active.value().nodeTree.node("delay").parameter("mix").value;
    reported = 0.25;
    EXPECT_DOUBLE_EQ(before.at("mix")->getValue(), 0.25);

    show(with("reverb", "mix", 0.9), "delay");
    EXPECT_EQ(detail->skeuo().getAllKnobs(), before);

    // Another node (here of another unit) is built afresh.
    show(with("reverb", "mix", 0.9), "reverb");
    EXPECT_EQ(detail->getNodeID(), "reverb");
    EXPECT_NE(detail->skeuo().getAllKnobs(), before);
}

TEST_F(DetailView, UnknownFocusIsLoggedAndChangesNothing)
{
    auto detail = makeDetail(852, 692);
    show(glass_clean(), "amp");
    qoru::testing::LogCapture log;
    show(glass_clean(), "chorus");
    EXPECT_EQ(detail->getNodeID(), "amp");
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("error Could not setup focused node!", 0), 0u) << lines[0];
}

// Every amplifier of both families in the detail view at the editor's smallest and default main
// areas (852 x 668 and 1012 x 756 beside the sidebar and under the header): a centred face never
// below half size and never cut, inside the fitting area (100, 150, w - 200, h - 300) whenever it
// can be at half size or more; a right-aligned face from x 100 to the right edge.
TEST_F(DetailView, EveryAmplifierIsPlacedInItsAreaAtTheEditorsSizes)
{
    const juce::Point<int> sizes[] = { { 852, 668 }, { 1012, 756 } };
    for (const Device amps : { Device::BrantorVX, Device::DravikVX }) {
        family = amps;
        const model::ProductProfileModel profile { std::string(
            amps == Device::BrantorVX ? qoru::pp::vx::PP_BrantorVX : qoru::pp::vx::PP_DravikVX) };
        const auto& base = factory_presets(amps).front();
        for (const auto& amp : profile.amps()) {
            auto node = testing::node_json(base, "amp");
            node["TalsenId"] = amp.talsenId();
            node["dspUnitParameters"] = nlohmann::json::object();
            for (const auto& size : sizes) {
                const std::string where = amp.talsenId() + " at " + size.toString().toStdString();
                auto detail = makeDetail(size.x, size.y);
                show(testing::chain_of(amps, { node }), "amp");
                const auto picture = detail->skeuo().getBounds();
                const auto intrinsic = detail->skeuo().getIntrinsicSize();
                ASSERT_GT(intrinsic.x, 0.0f) << where;
                EXPECT_TRUE(detail->getLocalBounds().contains(picture))
                    << where << ": " << picture.toString();
                if (detail->skeuo().getDetailAlignment() == alignment::Horizontal::right) {
                    EXPECT_EQ(picture.getX(), 100) << where;
                    EXPECT_NEAR(picture.getRight(), size.x, 1) << where;
                    continue;
                }
                EXPECT_GE(picture.getWidth(), static_cast<int>(std::ceil(intrinsic.x / 2.0f))) << where;
                const juce::Rectangle<int> area(100, 150, size.x - 200, size.y - 300);
                const float s = std::min(static_cast<float>(area.getWidth()) / intrinsic.x,
                    static_cast<float>(area.getHeight()) / intrinsic.y);
                if (s >= 0.5f) {
                    EXPECT_TRUE(area.contains(picture)) << where << ": " << picture.toString();
                }
            }
        }
    }
}

// Every amplifier's and effect's title at the smallest detail view: whole inside its label (set
// smaller evenly where it must be, never squeezed), the label as tall as its font.
TEST_F(DetailView, EveryTitleFitsItsLabelWhole)
{
    const auto& base = glass_clean();
    const model::ProductProfileModel profile { std::string(qoru::pp::vx::PP_BrantorVX) };
    std::vector<std::pair<std::string, std::string>> units;
    for (const auto& amp : profile.amps())
        units.emplace_back(amp.talsenId(), "amp");
    for (const auto& category : profile.effectCategories())
        for (const auto& unit : category.effects())
            if (unit.talsenId() != "ZELT_Passthru")
                units.emplace_back(unit.talsenId(), category.categoryName());
    auto detail = makeDetail(852, 668);
    const auto nominal = spec::detail_view::title_font();
    for (const auto& [talsenId, nodeId] : units) {
        auto node = testing::node_json(base, nodeId);
        node["TalsenId"] = talsenId;
        node["dspUnitParameters"] = nlohmann::json::object();
        std::vector<nlohmann::json> nodes;
        for (const char* id : { "stomp", "mod", "amp", "delay", "reverb" })
            nodes.push_back(id == nodeId ? node : testing::node_json(base, id));
        show(testing::chain_of(Device::BrantorVX, nodes), nodeId);
        const auto& title = detail->title();
        const auto font = title.getFont();
        EXPECT_LE(font.getStringWidthFloat(title.getText()), static_cast<float>(title.getWidth()))
            << title.getText();
        EXPECT_LE(font.getHeight(), nominal.getHeight());
        EXPECT_EQ(title.getMinimumHorizontalScale(), 1.0f);
        EXPECT_GE(static_cast<float>(title.getHeight()), nominal.getHeight());
    }
}

struct PlacementCase {
    const char* name;
    const char* alignment;
    int width, height;
    // The expected bounds from the picture's intrinsic size (iw, ih).
    std::function<juce::Rectangle<int>(float iw, float ih, int w, int h)> expected;
};

class DetailPlacement : public DetailView, public ::testing::WithParamInterface<PlacementCase> { };

TEST_P(DetailPlacement, PictureStaysInsideTheView)
{
    const auto& c = GetParam();
    editLayout([&](nlohmann::json& modules) { modules["ZELT_VelvetComp"]["detailAlignment"] = c.alignment; });
    auto detail = makeDetail(c.width, c.height);
    show(glass_clean(), "stomp");
    const auto intrinsic = detail->skeuo().getIntrinsicSize();
    ASSERT_GT(intrinsic.x, 0.0f);
    EXPECT_EQ(detail->skeuo().getBounds(), c.expected(intrinsic.x, intrinsic.y, c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(Alignments, DetailPlacement,
    ::testing::Values(
        // Right: from (100, 150) to the right edge while the height allows it...
        PlacementCase { "RightAligned", "right", 600, 2000,
            [](float iw, float ih, int w, int) {
                const float s = static_cast<float>(w - 100) / iw;
                return juce::Rectangle<int>(100, 150, static_cast<int>(iw * s), static_cast<int>(ih * s));
            } },
        // ... and never past the bottom edge of a low view.
        PlacementCase { "RightAlignedLowView", "right", 1012, 500,
            [](float iw, float ih, int, int h) {
                const float s = static_cast<float>(h - 150) / ih;
                return juce::Rectangle<int>(100, 150, static_cast<int>(iw * s), static_cast<int>(ih * s));
            } },
        // Centre, too small to fit: half size, centred horizontally, top at 150 or below.
        PlacementCase { "SmallView", "center", 400, 500,
            [](float iw, float ih, int w, int h) {
                const int hw = static_cast<int>(std::ceil(iw / 2.0f));
                const int hh = static_cast<int>(std::ceil(ih / 2.0f));
                return juce::Rectangle<int>(w / 2 - hw / 2, std::max(150, h / 2 - hh / 2), hw, hh);
            } },
        // ... but never wider than the view: the half-size picture is narrowed to the view.
        PlacementCase { "HalfWiderThanTheView", "center", 200, 500,
            [](float iw, float ih, int w, int h) {
                const int bh = static_cast<int>(ih * static_cast<float>(w) / iw);
                return juce::Rectangle<int>(0, std::max(150, h / 2 - bh / 2), w, bh);
            } },
        // Centre, very large: the intrinsic size, centred, never enlarged.
        PlacementCase { "LargeView", "center", 3000, 3000,
            [](float iw, float ih, int w, int h) {
                return juce::Rectangle<int>(0, 0, static_cast<int>(iw), static_cast<int>(ih))
                    .withCentre({ w / 2, h / 2 });
            } },
        // Centre, in between: fitted into (100, 150, w - 200, h - 300) and centred there.
        PlacementCase { "FittedView", "center", 1012, 1050,
            [](float iw, float ih, int w, int h) {
                const int aw = w - 200;
                const int ah = h - 300;
                const float s = std::min(static_cast<float>(aw) / iw, static_cast<float>(ah) / ih);
                const int fw = static_cast<int>(iw * s);
                const int fh = static_cast<int>(ih * s);
                return juce::Rectangle<int>(100 + aw / 2 - fw / 2, 150 + ah / 2 - fh / 2, fw, fh);
            } }),
    testing::CaseName {});

// Typing a value needs the amplifier's unit definitions: a simulated amplifier is connected.
class TypedEntry : public DetailView {
protected:
    void SetUp() override
    {
        DetailView::SetUp();
        amp = std::make_unique<Amp>(plug(sim::AmpModel::BrantorVX25));
        ASSERT_TRUE(waitSynchronised(sim::AmpModel::BrantorVX25));
        detail = makeDetail(1012, 780);
        // The delay's time knob shows milliseconds.
        show(glass_clean(), "delay");
        units = chain->getParameterDisplayUnits("ZELT_CrystalDelay", controlId);
        ASSERT_EQ(units, "ms");
        knob = detail->skeuo().getAllKnobs().at(controlId);
    }
    void TearDown() override
    {
        detail.reset();
        amp.reset();
        DetailView::TearDown();
    }

    // Opens the value editor the way a double-click on the knob does.
    juce::TextEditor* openEditor()
    {
        knob->doubleClicked();
        knob->showValue(true);
        detail->valueDisplay().showEditor();
        return detail->valueDisplay().getCurrentTextEditor();
    }

    void displayText(const juce::String& text)
    {
        // A copy of the cell: the same value the view listens to.
        juce::Value cell = chain->active.value().nodeTree.node("delay").parameter(controlId).displayText;
        cell = text;
    }

    // Parameter changes the amplifier has received.
    std::size_t parameterCommands() const
    {
        constexpr int setParameterKind = 34;
        const auto kinds = amp->amp->receivedKinds();
        return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), setParameterKind));
    }

    using Amp = sim::SimAmp::Plugged<sim::NormalModeAmp>;
    std::unique_ptr<Amp> amp;
    std::unique_ptr<EffectDetailContainer> detail;
    std::string controlId = "time";
    std::string units;
    Knob* knob = nullptr;
};

TEST_F(TypedEntry, EditorOpensWithTheNumberAloneSelected)
{
    displayText("520 " + juce::String(units));
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getText(), "520");
    EXPECT_EQ(editor->getHighlightedRegion(), juce::Range<int>(0, 3));
    EXPECT_NE(editor->getInputFilter(), nullptr);
    detail->valueDisplay().hideEditor(true);
}

TEST_F(TypedEntry, UnparsableEntryLeavesTheKnobAndTracksTheError)
{
    const double before = knob->getValue();
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Past the input filter: what the editor holds when it closes.
    editor->setInputFilter(nullptr, false);
    editor->setText("loud", false);
    qoru::testing::LogCapture log;
    detail->valueDisplay().hideEditor(false);
    ASSERT_TRUE(testing::pump_posted());
    EXPECT_FALSE(detail->valueDisplay().isVisible());
    EXPECT_DOUBLE_EQ(knob->getValue(), before);
    EXPECT_EQ(log.lines().at(0), "error Failed to parse parameter entry for ZELT_CrystalDelay time, loud");

    auto& environment = testing::AppTestEnvironment::get();
    ASSERT_TRUE(environment.flushAnalytics());
    const auto events = environment.tracked(analytics::error_parameter_entry);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["properties"][analytics::property_parameter_entry], "loud");
    EXPECT_EQ(events.back()["properties"][analytics::property_parameter_name], "time");
    EXPECT_EQ(events.back()["properties"][analytics::property_effect_name], "Crystal Delay");
}

TEST_F(TypedEntry, ParsedEntryTurnsTheKnobAfterTheEditorCloses)
{
    auto& environment = testing::AppTestEnvironment::get();
    ASSERT_TRUE(environment.flushAnalytics());
    const auto entered = environment.tracked(analytics::event_parameter_entry).size();
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const double before = knob->getValue();
    const auto sent = parameterCommands();
    editor->setText("1500", false);
    detail->valueDisplay().hideEditor(false);
    EXPECT_FALSE(detail->valueDisplay().isVisible());
    EXPECT_GT(knob->getValue(), before);
    // The change travels on later, as a knob drag does: to the amplifier.
    EXPECT_EQ(parameterCommands(), sent);
    ASSERT_TRUE(testing::pump_until([&] { return parameterCommands() > sent; }));
    ASSERT_TRUE(environment.flushAnalytics());
    EXPECT_EQ(environment.tracked(analytics::event_parameter_entry).size(), entered + 1);
}

} // namespace
} // namespace qoru::vael::ui
