// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the signal chain views drawn from the embedded pictures and the shipped layout file,
// into sheets in the build tree (gallery/views_*.png) for people to look at: every amplifier and
// effect unit of each family as a detail picture with its knobs and as a strip pedal, and the
// overview and detail view of real factory presets at the editor's smallest and usual sizes.
#include "ViewBench.h"

#include "../../app/MessageLoop.h"
#include "../../toolkit/PaintedImage.h"
#include "app/NodeTreeFactory.h"
#include "model/EmbeddedDeviceData.h"
#include "model/NodeModelFactory.h"
#include "model/ProductProfileModel.h"
#include "toolkit/font/Font.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "views/signal_chain/EffectDetailContainer.h"
#include "views/signal_chain/EffectSkeuoComponent.h"
#include "views/signal_chain/SignalChainOverview.h"
#include "views/signal_chain/SignalChainSidebar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::Device;
using testing::factory_presets;
using testing::view_resources;

constexpr int margin = 20;
constexpr int captionHeight = 18;

// VAEL_GALLERY_DIR has to be defined by the build, as an absolute path, which juce::File expects.
juce::File gallery(const std::string& name)
{
    return juce::File(VAEL_GALLERY_DIR).getChildFile(name);
}

// The word becomes part of the file names. Any family but BrantorVX gets the Dravik word, so a
// further family needs its own branch or its sheets would overwrite those of Dravik.
std::string family_word(Device family)
{
    return family == Device::BrantorVX ? "brantor_vx" : "dravik_vx";
}

// Components placed in rows with a caption under each; paints them onto a dark sheet.
class Sheet : public juce::Component {
public:
    // Only the width is fixed; the height starts at one margin and grows with each picture added.
    explicit Sheet(int width)
    {
        setLookAndFeel(&lookAndFeel_);
        setSize(width, margin);
    }
    // The look and feel is a member and is destroyed before the Component base, so it has to be
    // detached here while both still exist.
    ~Sheet() override
    {
        removeAllChildren();
        setLookAndFeel(nullptr);
    }

    // Closes the current row and puts the title below it. The sheet's height is not changed here,
    // so a title comes into view only when a picture is added after it.
    void section(const juce::String& title)
    {
        newRow();
        texts_.push_back({ title, { margin, y_, getWidth() - 2 * margin, 24 }, true });
        y_ += 30;
    }

    // Paints `view` at once (views follow the one SignalChain, so a later preset would repaint
    // them) and places the picture.
    void add(const juce::String& caption, std::unique_ptr<juce::Component> view)
    {
        auto component = std::make_unique<juce::ImageComponent>();
        component->setImage(testing::paint_component(*view));
        component->setSize(view->getWidth(), view->getHeight());
        // The picture already carries its own size, so nothing below needs the view, and it is
        // gone before the caller shows the next preset.
        view.reset();
        const int w = component->getWidth();
        const int h = component->getHeight();
        // The second condition keeps a picture wider than the sheet from opening another row when
        // it already stands at the start of one. On a 1900 wide sheet the limit is 1880: a 318
        // wide strip at x 1600 would end at 1918 and wraps.
        if (x_ + w > getWidth() - margin && x_ > margin)
            newRow();
        component->setTopLeftPosition(x_, y_);
        addAndMakeVisible(*component);
        // Narrow pictures get at least 120 for their caption, and x_ advances by the same amount
        // so that neighbouring captions do not overlap. A 44 wide sidebar pedal therefore takes
        // 120 + 20 = 140.
        texts_.push_back({ caption, { x_, y_ + h + 2, std::max(w, 120), captionHeight }, false });
        x_ += std::max(w, 120) + margin;
        // The tallest picture sets the row height: a 266 high strip needs 266 + 18 + 6 = 290,
        // which covers the gap of 2 above the caption and 4 below it.
        rowHeight_ = std::max(rowHeight_, h + captionHeight + 6);
        // addAndMakeVisible does not take ownership, so the picture has to be kept here until the
        // sheet is destroyed.
        owned_.push_back(std::move(component));
        setSize(getWidth(), y_ + rowHeight_ + margin);
    }

    // Draws just the background and the texts; the pictures are child components, which JUCE
    // paints on top afterwards.
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff0b0d0e));
        for (const auto& text : texts_) {
            g.setColour(text.title ? juce::Colours::white : juce::Colour(0xffaaaaaa));
            g.setFont(text.title ? Font::brandFont(20.0f) : Font::defaultFont(12.0f));
            g.drawFittedText(text.text, text.area, juce::Justification::topLeft, 1);
        }
    }

private:
    // Adds no space while the current row is empty, so a section that follows a wrap or starts the
    // sheet leaves no extra gap.
    void newRow()
    {
        y_ += rowHeight_ + (rowHeight_ > 0 ? margin : 0);
        rowHeight_ = 0;
        x_ = margin;
    }

    // The area is in sheet coordinates; title chooses the large white brand font over the small
    // grey caption font.
    struct Text {
        juce::String text;
        juce::Rectangle<int> area;
        bool title;
    };
    // Declared ahead of the pictures so that it outlives them when the members are destroyed in
    // reverse order.
    VaelLookAndFeel lookAndFeel_;
    std::vector<std::unique_ptr<juce::Component>> owned_;
    std::vector<Text> texts_;
    int x_ = margin;
    int y_ = margin;
    int rowHeight_ = 0;
};

// One unit shown on its own: the component keeps its node and node object alive.
class UnitView : public juce::Component {
public:
    // Takes the node by value, so several views can be made from one node, each with its own copy.
    UnitView(const ZELTExtensionManager& zelt, model::NodeModel node_, bool detail, juce::Point<int> size)
        : node(std::move(node_))
        , object(node.nodeId(), node.isBypassed(), parseNode(node))
        , skeuo(zelt, view_resources(), node, detail, false, object)
    {
        addAndMakeVisible(skeuo);
        setSize(size.x, size.y);
        // Has to follow setSize, since the local bounds are empty until then.
        skeuo.setBounds(getLocalBounds());
    }

    // The order of these three members matters: object is built from node, and skeuo from both, so
    // each must be initialised before the next and destroyed after it.
    model::NodeModel node;
    NodeObject object;
    EffectSkeuoComponent skeuo;
};

// The helpers each fill one sheet for a family and write it as a PNG. The tests fail if a file
// can't be written or a preset or control they ask for does not exist, but they do not judge how
// the pictures look.
class SignalChainSheet : public testing::ViewBench {
protected:
    // Every amplifier and every effect unit of the family, as detail pictures with their knobs
    // and as the pedals of the strip.
    void unitSheet(Device unitFamily)
    {
        family = unitFamily;
        // The product profile decides which units are drawn, so an amplifier or effect added to it
        // appears on the sheet without a change here.
        const model::ProductProfileModel profile { std::string(
            unitFamily == Device::BrantorVX ? qoru::pp::vx::PP_BrantorVX : qoru::pp::vx::PP_DravikVX) };
        auto& factory = model::NodeModelFactory::instance();

        Sheet sheet(1900);
        sheet.section(
            "Amplifiers (" + juce::String(family_word(unitFamily)) + "): detail at 0.35, strip 318 x 266");
        for (const auto& amp : profile.amps()) {
            auto node = factory.create(amp.talsenId(), unitFamily, "amp");
            // A unit without a layout is still drawn, at an assumed size: 640 x 400 at 0.35 gives
            // a detail picture of 224 x 140.
            const auto* layout = zelt->modelFor(amp.talsenId());
            const juce::Point<int> intrinsic = layout != nullptr
                ? juce::Point<int>(layout->detailImage.getWidth(), layout->detailImage.getHeight())
                : juce::Point<int>(640, 400);
            sheet.add(amp.talsenId() + " detail",
                std::make_unique<UnitView>(*zelt, node, true,
                    juce::Point<int>(
                        static_cast<int>(intrinsic.x * 0.35f), static_cast<int>(intrinsic.y * 0.35f))));
            sheet.add(amp.talsenId() + " strip",
                std::make_unique<UnitView>(*zelt, node, false, juce::Point<int>(318, 266)));
        }
        for (const auto& category : profile.effectCategories()) {
            sheet.section("Effects: " + juce::String(category.categoryName())
                + " (detail at 0.4, strip 80 x 130, sidebar 44 x 71)");
            for (const auto& unit : category.effects()) {
                auto node = factory.create(unit.talsenId(), unitFamily, category.categoryName());
                // Same fallback as for the amplifiers, with the upright shape of a pedal: 320 x
                // 500 at 0.4 gives 128 x 200.
                const auto* layout = zelt->modelFor(unit.talsenId());
                const juce::Point<int> intrinsic = layout != nullptr
                    ? juce::Point<int>(layout->detailImage.getWidth(), layout->detailImage.getHeight())
                    : juce::Point<int>(320, 500);
                sheet.add(unit.talsenId() + " detail",
                    std::make_unique<UnitView>(*zelt, node, true,
                        juce::Point<int>(
                            static_cast<int>(intrinsic.x * 0.4f), static_cast<int>(intrinsic.y * 0.4f))));
                sheet.add("strip", std::make_unique<UnitView>(*zelt, node, false, juce::Point<int>(80, 130)));
                sheet.add(
                    "sidebar", std::make_unique<UnitView>(*zelt, node, false, juce::Point<int>(44, 71)));
            }
        }
        EXPECT_TRUE(testing::write_png(
            testing::paint_component(sheet), gallery("views_units_" + family_word(unitFamily) + ".png")));
    }

    // The overview and the detail view of three factory presets, at the editor's sizes.
    void presetSheet(Device presetFamily, std::initializer_list<std::size_t> rows)
    {
        family = presetFamily;
        const auto& presets = factory_presets(presetFamily);
        // Wide enough for two of the largest detail pictures side by side, each 428 + 1012 = 1440,
        // with a margin before, between and after them: 2940 in all.
        Sheet sheet(2 * 1440 + 3 * margin);
        for (const std::size_t row : rows) {
            // A row beyond the family's presets throws here and fails the test.
            const auto& preset = presets.at(row);
            const juce::String name = preset.presetInfo().displayName();
            sheet.section(juce::String(family_word(presetFamily)) + " factory preset "
                + juce::String(static_cast<int>(row)) + ": " + name);
            for (const auto& [w, h] : { std::pair { 852, 692 }, std::pair { 1012, 780 } }) {
                auto overview = std::make_unique<SignalChainOverview>(*chain, *zelt, view_resources());
                overview->setSize(w, h);
                // Shown once the overview exists and has its size; add then paints it before the
                // next pass changes the chain.
                show(preset);
                sheet.add("overview " + juce::String(w) + " x " + juce::String(h), std::move(overview));
            }
            for (const char* focus : { "amp", "stomp", "delay" }) {
                for (const auto& [w, h] : { std::pair { 852, 692 }, std::pair { 1012, 780 } }) {
                    auto view = std::make_unique<juce::Component>();
                    // The sidebar and the detail view stay owned by this loop, because the plain
                    // component around them only refers to its children. They must live until add
                    // has painted the picture; destroying the parent first is fine, as it merely
                    // detaches them.
                    auto sidebar = std::make_unique<SignalChainSidebar>(*chain, *zelt, view_resources());
                    auto detail = std::make_unique<EffectDetailContainer>(*chain, *zelt, view_resources());
                    view->setSize(428 + w, h);
                    sidebar->setBounds(0, 0, 428, h);
                    detail->setBounds(428, 0, w, h);
                    show(preset, focus);
                    view->addAndMakeVisible(*sidebar);
                    view->addAndMakeVisible(*detail);
                    sheet.add("detail of " + juce::String(focus) + ", sidebar 428 + " + juce::String(w)
                            + " x " + juce::String(h),
                        std::move(view));
                }
            }
        }
        EXPECT_TRUE(testing::write_png(
            testing::paint_component(sheet), gallery("views_presets_" + family_word(presetFamily) + ".png")));
    }
};

TEST_F(SignalChainSheet, BrantorUnits)
{
    unitSheet(Device::BrantorVX);
}

TEST_F(SignalChainSheet, DravikUnits)
{
    unitSheet(Device::DravikVX);
}

TEST_F(SignalChainSheet, BrantorPresets)
{
    // Every row yields eight pictures: two overviews, then three focused nodes at two sizes each.
    presetSheet(Device::BrantorVX, { 0, 7, 23 });
}

TEST_F(SignalChainSheet, DravikPresets)
{
    // Row 40 needs a Dravik list of at least 41 presets.
    presetSheet(Device::DravikVX, { 0, 11, 40 });
}

// The passing states: the value tooltip at a turning knob and a hovered empty slot. (The value
// editor needs keyboard focus, which a headless run cannot hold; the toolkit's sheet shows it.)
TEST_F(SignalChainSheet, States)
{
    const auto& preset = factory_presets(Device::BrantorVX).front();
    // Leaves exactly 1012 between the margins, the width of the detail view below.
    Sheet sheet(1012 + 2 * margin);
    sheet.section("States (brantor_vx factory preset 0)");

    {
        auto detail = std::make_unique<EffectDetailContainer>(*chain, *zelt, view_resources());
        detail->setSize(1012, 780);
        detail->setVisible(true);
        show(preset, "delay");
        Knob* knob = detail->skeuo().getAllKnobs().at("time");
        // Brings up the value display without mouse input, as no window is opened here.
        knob->showValue(true);
        // Copying a juce::Value shares its source, so the assignment below changes the node's own
        // display text and not just a local copy.
        juce::Value text = chain->active.value().nodeTree.node("delay").parameter("time").displayText;
        text = "520 ms";
        // juce::Value tells its listeners asynchronously, so the messages have to run before the
        // tooltip's text is set, and once more before the view is painted.
        ASSERT_TRUE(testing::pump_posted());
        detail->valueDisplay().setText("520 ms", juce::sendNotification);
        ASSERT_TRUE(testing::pump_posted());
        sheet.add("value tooltip at TIME, 1012 x 780", std::move(detail));
    }

    auto strip = std::make_unique<SignalChainLandscape>(*chain, *zelt, view_resources());
    strip->setSize(810, 266);
    // Replaces the chain only after the detail view has been painted and destroyed, so its picture
    // keeps the earlier state.
    show(testing::chain_of(Device::BrantorVX,
        { testing::emptied(testing::node_json(preset, "stomp")), testing::node_json(preset, "mod"),
            testing::node_json(preset, "amp"), testing::node_json(preset, "delay"),
            testing::emptied(testing::node_json(preset, "reverb")) }));
    // Only the empty STOMP slot is hovered; the empty REVERB slot stays as it is, so the sheet
    // shows both looks side by side.
    for (const auto& pedal : strip->pedals())
        if (pedal->getNodeID() == "stomp")
            pedal->getEmptyPedal().hovered.set(true);
    sheet.add("strip 810 x 266: empty STOMP hovered, empty REVERB", std::move(strip));

    EXPECT_TRUE(testing::write_png(testing::paint_component(sheet), gallery("views_states.png")));
}

} // namespace
} // namespace qoru::vael::ui
