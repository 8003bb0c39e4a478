// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the base component, the swappable panel and the layouts painted onto one sheet in
// the build tree (gallery/toolkit_core.png), for people to look at.
#include "toolkit/components/SwappableComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/layout/KnobLayout.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/mouse/DraggingHandCursor.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"
#include "toolkit/style/PresetList.h"

#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using namespace qoru::vael::ui;

const juce::Colour sheetBackground = spec::global::background_color;
const juce::Colour rowBackground = spec::global::selected_row_background;
const juce::Colour captionColour = spec::global::unselected_font_color;
const std::array<juce::Colour, 4> blockColours { juce::Colour(0xff27925e), juce::Colour(0xff0054de),
    juce::Colour(0xff809699), juce::Colour(0xffb5651d) };

// A labelled block: a base component with a background and its name in the middle.
class Block : public TalsenComponent {
public:
    Block(juce::String name, juce::Colour colour)
        : name_(std::move(name))
    {
        background.set(colour);
    }
    void paint(juce::Graphics& g) override
    {
        // The base class paints first, so that its background lies under the name.
        TalsenComponent::paint(g);
        g.setColour(juce::Colours::white);
        g.setFont(12.0f);
        g.drawText(name_, getLocalBounds(), juce::Justification::centred, true);
    }

private:
    juce::String name_;
};

// A knob stand-in: a ring with a pointer.
class Knob : public juce::Component {
public:
    void paint(juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat().reduced(4.0f);
        // The shorter side sets the diameter, so the ring stays round in any cell: 56 x 64 shrinks
        // to 48 x 56 and gives a circle of 48. The margin of 4 leaves room for the outline, half
        // of which falls outside the circle.
        const float side = std::min(area.getWidth(), area.getHeight());
        const auto circle = area.withSizeKeepingCentre(side, side);
        g.setColour(juce::Colour(0xff333333));
        g.fillEllipse(circle);
        g.setColour(juce::Colour(0xffcccccc));
        g.drawEllipse(circle, 1.5f);
        // From the centre straight up to the rim; y grows downwards, hence the minus.
        g.drawLine(
            juce::Line<float>(circle.getCentre(), circle.getCentre().translated(0.0f, -side / 2.0f)), 2.0f);
    }
};

class Sheet : public juce::Component {
public:
    struct Caption {
        juce::String text;
        juce::Rectangle<int> area;
    };

    // Reads the bounds of `under` at the time of the call, in the sheet's coordinates, so the
    // component has to be a placed child of the sheet. Passing the result of place() meets this,
    // as arguments are evaluated before the call.
    void caption(juce::String text, juce::Component& under)
    {
        const auto below = under.getBounds().withY(under.getBottom() + 4).withHeight(16);
        // Widened to at least 220 because most captions are longer than a panel of 100 is wide.
        captions_.push_back({ std::move(text), below.withWidth(std::max(below.getWidth(), 220)) });
    }
    void heading(juce::String text, int y) { captions_.push_back({ std::move(text), { 16, y, 600, 20 } }); }

    void paint(juce::Graphics& g) override
    {
        // JUCE paints a parent before its children, so the fill and the captions lie beneath the
        // placed components.
        g.fillAll(sheetBackground);
        for (const Caption& c : captions_) {
            // Headings carry no flag; they are told apart by x 16 and height 20. A caption under a
            // panel at x 16 is 16 high, so it does not match. Changing the rectangle in heading()
            // means changing this test too.
            const bool isHeading = c.area.getX() == 16 && c.area.getHeight() == 20;
            g.setColour(isHeading ? juce::Colours::white : captionColour);
            g.setFont(isHeading ? 15.0f : 12.0f);
            g.drawText(c.text, c.area, juce::Justification::centredLeft, true);
        }
    }

private:
    std::vector<Caption> captions_;
};

std::unique_ptr<Block> block(const juce::String& name, std::size_t colour)
{
    // The index wraps round the palette, so any number is valid: 5 gives the colour at 1.
    return std::make_unique<Block>(name, blockColours[colour % blockColours.size()]);
}

TEST(ToolkitSheet, PaintsTheBaseComponentAndTheLayouts)
{
    Sheet sheet;
    sheet.setSize(720, 990);
    // Owns the components that are placed. addAndMakeVisible with a reference takes no ownership,
    // so everything on the sheet has to be held here or in one of the block vectors until the
    // sheet is written.
    std::vector<std::unique_ptr<juce::Component>> keep;
    // Adds, positions and takes over a component. The returned reference stays valid as `keep`
    // grows, since growing moves the pointers and not the components.
    auto place = [&](std::unique_ptr<juce::Component> c, juce::Rectangle<int> bounds) -> juce::Component& {
        sheet.addAndMakeVisible(*c);
        c->setBounds(bounds);
        keep.push_back(std::move(c));
        return *keep.back();
    };

    // Base components at the size of a list row.
    sheet.heading("TalsenComponent and SwappableComponent", 12);
    auto plain = std::make_unique<TalsenComponent>();
    plain->background.set(rowBackground);
    sheet.caption("background", place(std::move(plain), { 16, 40, 100, 62 }));

    auto topLine = std::make_unique<TalsenComponent>();
    topLine->background.set(rowBackground);
    topLine->border.set({ 1, 0, 0, 0 });
    topLine->borderColour.set(juce::Colours::white);
    sheet.caption("border top 1", place(std::move(topLine), { 136, 40, 100, 62 }));

    auto sides = std::make_unique<TalsenComponent>();
    sides->background.set(rowBackground);
    // Four different widths, in the order top, left, bottom, right, so that swapped sides would be
    // visible.
    sides->border.set({ 2, 3, 4, 5 });
    sides->borderColour.set(juce::Colours::orange);
    sheet.caption("border 2, 3, 4, 5", place(std::move(sides), { 256, 40, 100, 62 }));

    auto framed = std::make_unique<TalsenComponent>();
    auto inner = block("bordered child", 1);
    framed->border.set({ 4, 4, 4, 4 });
    framed->setBorderedChild(inner.get());
    // Taken before the move: place() takes over the pointer, but the object stays at its address,
    // so the reference can still be used afterwards.
    TalsenComponent& framedRef = *framed;
    sheet.caption("bordered child, 4", place(std::move(framed), { 376, 40, 140, 62 }));
    framedRef.resized();
    // The frame was given a raw pointer to the child, so the test keeps the child alive itself.
    keep.push_back(std::move(inner));

    auto pages = std::make_unique<SwappableComponent<int>>();
    pages->border.set({ 1, 1, 1, 1 });
    // Owns the pages, which are passed on as raw pointers. Declared at test scope, it lives until
    // after the sheet is written.
    std::vector<std::unique_ptr<Block>> pageBlocks;
    for (int i = 0; i < 3; ++i) {
        // The keys count from 0 and the names from 1, so the current key 1 set below should show
        // "page 2".
        pageBlocks.push_back(block("page " + juce::String(i + 1), static_cast<std::size_t>(i)));
        pages->addComponent(i, pageBlocks.back().get());
    }
    pages->current.set(1);
    sheet.caption("swappable, current 1", place(std::move(pages), { 536, 40, 140, 62 }));

    // Linear lines, each 400 by 40 with a frame showing the layout's own bounds.
    sheet.heading("LinearLayout (row 400 x 40; column 120 x 200)", 130);
    struct Line {
        juce::String name;
        std::vector<std::pair<int, int>> entries; // (block or -1 for a gap, size)
        bool packStart;
        // Both indices count the entries including gaps, in step with `i` in the loop below.
        int hiddenCollapse; // index of an entry added with collapse and hidden, -1 for none
        int hiddenKeep; // index of an entry hidden with keepSpace, -1 for none
    };
    const std::vector<Line> lines {
        { "fixed 60, flexible, fixed 90", { { 0, 60 }, { 1, LinearLayout::flexible }, { 2, 90 } }, false, -1,
            -1 },
        { "two flexible", { { 0, LinearLayout::flexible }, { 1, LinearLayout::flexible } }, false, -1, -1 },
        { "fixed 80, gap 20, fixed 120: centred", { { 0, 80 }, { -1, 20 }, { 1, 120 } }, false, -1, -1 },
        { "the same with packStart", { { 0, 80 }, { -1, 20 }, { 1, 120 } }, true, -1, -1 },
        { "3 of 80, first hidden with collapse", { { 0, 80 }, { 1, 80 }, { 2, 80 } }, false, 0, -1 },
        { "3 of 80, first hidden with keepSpace", { { 0, 80 }, { 1, 80 }, { 2, 80 } }, false, -1, 0 },
    };
    std::vector<std::unique_ptr<Block>> lineBlocks;
    int y = 158;
    for (const Line& line : lines) {
        auto frame = std::make_unique<TalsenComponent>();
        frame->border.set({ 1, 1, 1, 1 });
        frame->borderColour.set(juce::Colour(0xff555555));
        auto layout = std::make_unique<LinearLayout>(juce::FlexBox::Direction::row);
        for (std::size_t i = 0; i < line.entries.size(); ++i) {
            const auto [which, size] = line.entries[i];
            if (which < 0) {
                layout->addGap(size);
                continue;
            }
            // The label shows the requested size and not the resulting one, so a reader can
            // compare the number with what was painted.
            lineBlocks.push_back(block(size == LinearLayout::flexible ? "flex" : juce::String(size),
                static_cast<std::size_t>(which)));
            const bool collapse = static_cast<int>(i) == line.hiddenCollapse;
            layout->add(*lineBlocks.back(), size,
                collapse ? LinearLayout::InvisibleBehavior::collapse
                         : LinearLayout::InvisibleBehavior::keepSpace);
            // Hidden after it was added with its behaviour, and before the layout gets its bounds
            // further down.
            if (collapse || static_cast<int>(i) == line.hiddenKeep)
                lineBlocks.back()->setVisible(false);
        }
        layout->packStart.set(line.packStart);
        frame->addAndMakeVisible(*layout);
        // The same size as the frame, so the frame's one-pixel border marks the edge of the
        // layout.
        layout->setBounds(0, 0, 400, 40);
        // Moved away last, after the final use of `layout`; the frame refers to the object, which
        // stays where it is.
        keep.push_back(std::move(layout));
        sheet.caption(line.name, place(std::move(frame), { 16, y, 400, 40 }));
        // 40 for the line, 4 and 16 for its caption, and 8 of space. Six lines from 158 put the
        // last caption's end at 558, clear of the heading at 580; a seventh would run into it.
        y += 68;
    }

    auto columnFrame = std::make_unique<TalsenComponent>();
    columnFrame->border.set({ 1, 1, 1, 1 });
    columnFrame->borderColour.set(juce::Colour(0xff555555));
    auto column = std::make_unique<LinearLayout>(juce::FlexBox::Direction::column);
    // The blocks are added by reference, so this vector has to live until the sheet is written.
    std::vector<std::unique_ptr<Block>> columnBlocks;
    columnBlocks.push_back(block("40", 0));
    columnBlocks.push_back(block("flex", 1));
    columnBlocks.push_back(block("50", 2));
    column->add(*columnBlocks[0], 40);
    column->addGap(10);
    // The fixed parts take 40 + 10 + 50 = 100 of the height of 200, leaving 100 for this one.
    column->add(*columnBlocks[1], LinearLayout::flexible);
    column->add(*columnBlocks[2], 50);
    columnFrame->addAndMakeVisible(*column);
    column->setBounds(0, 0, 120, 200);
    keep.push_back(std::move(column));
    sheet.caption("column: 40, gap 10, flex, 50", place(std::move(columnFrame), { 456, 158, 120, 200 }));

    // Knobs: seven in rows of four, and a row of five items.
    sheet.heading("KnobLayout and layout_baseline", 580);
    auto knobFrame = std::make_unique<TalsenComponent>();
    knobFrame->border.set({ 1, 1, 1, 1 });
    knobFrame->borderColour.set(juce::Colour(0xff555555));
    auto knobs = std::make_unique<KnobLayout>();
    std::vector<std::unique_ptr<Knob>> knobItems;
    for (int i = 0; i < 7; ++i) {
        knobItems.push_back(std::make_unique<Knob>());
        knobs->add(*knobItems.back());
    }
    knobFrame->addAndMakeVisible(*knobs);
    // Two rows of at most four. A full row needs 4 x 56 + 3 x 12 = 260 of the width of 300. Seven
    // knobs leave the second row one short, which shows how an incomplete row is placed.
    knobs->setKnobLayoutBounds({ 0, 0, 300, 160 }, 2, 4, { 56, 64 }, 12.0f);
    keep.push_back(std::move(knobs));
    sheet.caption("7 knobs, 4 per row, 56 x 64, gap 12", place(std::move(knobFrame), { 16, 608, 300, 160 }));

    // A slot row in the slot list's fonts: number and name on the baseline 28, drawn in red.
    class BaselineRow : public TalsenComponent {
    public:
        BaselineRow()
        {
            background.set(rowBackground);
            for (auto* label : { &number, &name }) {
                label->setColour(juce::Label::textColourId, juce::Colours::white);
                // A faint fill, so that the extent of each label can be seen beside its text.
                label->setColour(juce::Label::backgroundColourId, juce::Colour(0x3327925e));
                // A JUCE label insets its text by default; without the border the text begins at
                // the label's own edge, at the x passed below.
                label->setBorderSize({});
                addAndMakeVisible(*label);
            }
            number.setFont(spec::preset_list::slot_number_font());
            number.setText("09", juce::dontSendNotification);
            name.setFont(spec::nav::label_font());
            name.setText("Blues Drive", juce::dontSendNotification);
        }
        void resized() override
        {
            layout_baseline(number, 28, 16, 29);
            // The 69 is the x of 53 plus a right margin of 16: in a row of 300 the name is 231
            // wide and ends at 284.
            layout_baseline(name, 28, 53, getWidth() - 69);
        }
        // Drawn over the children, as the labels' fills would otherwise tint the line. It covers
        // the pixel row just below y 28, so letters on the baseline should stand on it.
        void paintOverChildren(juce::Graphics& g) override
        {
            g.setColour(juce::Colours::red);
            g.fillRect(0, 28, getWidth(), 1);
        }
        juce::Label number;
        juce::Label name;
    };
    sheet.caption("baseline 28: number at 16, name at 53",
        place(std::make_unique<BaselineRow>(), { 356, 608, 300, 62 }));

    // The dragging hand over a row and over a light surface, as it shows, and four times as large.
    sheet.heading("Dragging hand cursor", 800);
    const juce::Image hand = dragging_hand_picture();
    int x = 16;
    for (const auto& [panel, zoom] :
        { std::pair { rowBackground, 1 }, std::pair { juce::Colour(0xffd8d8d8), 1 },
            std::pair { rowBackground, 4 }, std::pair { juce::Colour(0xffd8d8d8), 4 } }) {
        auto frame = std::make_unique<TalsenComponent>();
        frame->background.set(panel);
        // The picture at its zoom with a margin of 8 on each side.
        const int side = dragging_hand_size * zoom + 16;
        auto picture = std::make_unique<juce::ImageComponent>();
        // Low quality resampling keeps the enlarged pixels hard-edged, so that single pixels of
        // the cursor can be judged at four times the size.
        picture->setImage(hand.rescaled(dragging_hand_size * zoom, dragging_hand_size * zoom,
                              juce::Graphics::lowResamplingQuality),
            juce::RectanglePlacement::centred);
        picture->setBounds(8, 8, side - 16, side - 16);
        frame->addAndMakeVisible(*picture);
        keep.push_back(std::move(picture));
        sheet.caption(zoom == 1 ? "as shown" : "x 4", place(std::move(frame), { x, 828, side, side }));
        // A panel narrower than 60 still advances by 80, which leaves its caption some room before
        // the next one starts.
        x += std::max(side, 60) + 20;
    }

    // The one expectation concerns writing the picture. The components must still be alive at this
    // point, since the sheet refers to them without owning them.
    EXPECT_TRUE(
        qoru::vael::ui::testing::write_sheet(sheet, juce::File(VAEL_GALLERY_DIR "/toolkit_core.png")));
}

} // namespace
