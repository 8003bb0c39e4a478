// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the list rows, slot rows, a draggable list with its insert lines and the drag
// images painted onto one sheet in the build tree (gallery/toolkit_list.png, and twice the size
// in toolkit_list_2x.png), for people to look at.
#include "toolkit/list/DraggableListItem.h"
#include "toolkit/list/ListView.h"
#include "toolkit/list/SimpleListViewModel.h"
#include "toolkit/list/SlotListViewModel.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;

// JUCE ranges exclude their end, so { { 0, 1 }, { 2, 4 } } means rows 0, 2 and 3.
juce::SparseSet<int> rows_of(std::initializer_list<juce::Range<int>> ranges)
{
    juce::SparseSet<int> rows;
    for (const auto& range : ranges)
        rows.addRange(range);
    return rows;
}

// A draggable row with a name, as the preset rows built on it show one.
class NamedDragRow : public DraggableListItem {
public:
    NamedDragRow()
        : DraggableListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
    {
        name.setFont(spec::nav::label_font());
        // The label covers almost the whole row; if it took the mouse, presses would never reach
        // the draggable row beneath.
        name.setInterceptsMouseClicks(false, false);
        // Ties the label to the row's text colours, so selecting the row recolours the name
        // without any code here.
        bind(textColours, name);
        addAndMakeVisible(name);
    }
    void resized() override { name.setBounds(getLocalBounds().withTrimmedLeft(16)); }
    juce::Label name;
};

// Supplies a name for each row and leaves making and re-using the row components to ListViewModel.
class NamedDragRows : public ListViewModel<SimpleListItemObject, NamedDragRow> {
public:
    explicit NamedDragRows(std::vector<std::string> names)
    {
        // `names` is passed by value, so its strings can be moved into the objects without
        // touching the caller's.
        std::vector<std::shared_ptr<SimpleListItemObject>> objects;
        for (auto& text : names)
            objects.push_back(
                std::make_shared<SimpleListItemObject>(SimpleListItemObject { std::move(text) }));
        setItems(std::move(objects));
    }
    // A list re-uses its row components as it scrolls, so row number, selection and text are all
    // set on each call; one left out would show what the component held before.
    void updateRowContent(int row, bool selected, NamedDragRow& item,
        std::shared_ptr<SimpleListItemObject> object, bool) override
    {
        item.row.set(row);
        item.selected.set(selected);
        item.name.setText(object->text, juce::dontSendNotification);
    }
};

// Lists are added as child components, while captions and drag images are only recorded and
// painted later. Captions go behind the children and pictures in front of them. Nothing is drawn
// until the sheet is painted, so the order of the calls in the test does not matter for that.
class Sheet : public juce::Component {
public:
    void caption(const juce::String& text, juce::Rectangle<int> under)
    {
        // Starts 4 points below the given area: a list at y 40 that is 248 high ends at 288, so
        // its caption sits at 292. The width is fixed at 420, whatever the width of the list.
        captions_.push_back({ text, { under.getX(), under.getBottom() + 4, 420, 16 }, false });
    }
    void heading(const juce::String& text, int y)
    {
        captions_.push_back({ text, { 16, y, 1300, 20 }, true });
    }
    void picture(juce::ScaledImage image, juce::Point<int> at, const juce::String& text)
    {
        // The scaled bounds give the image's size in points, not pixels, so the caption sits right
        // even for a snapshot taken at a higher scale. Computed before the image is moved away in
        // the next line.
        const auto bounds = (image.getScaledBounds() + at.toDouble()).toNearestInt();
        pictures_.push_back({ std::move(image), at });
        caption(text, bounds);
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(spec::global::background_color);
        for (const auto& [text, area, isHeading] : captions_) {
            g.setColour(isHeading ? juce::Colours::white : spec::global::unselected_font_color);
            g.setFont(isHeading ? 15.0f : 12.0f);
            g.drawText(text, area, juce::Justification::centredLeft, true);
        }
    }
    void paintOverChildren(juce::Graphics& g) override
    {
        for (const auto& [image, at] : pictures_) {
            const auto area = image.getScaledBounds().toFloat() + at.toFloat();
            // The list colour goes down first, so the transparent parts of a drag image look as
            // they would over a list.
            g.setColour(spec::global::list_background_color);
            g.fillRect(area);
            g.drawImage(image.getImage(), area);
        }
    }

private:
    struct Caption {
        juce::String text;
        juce::Rectangle<int> area;
        bool isHeading;
    };
    struct Picture {
        juce::ScaledImage image;
        juce::Point<int> at;
    };
    std::vector<Caption> captions_;
    std::vector<Picture> pictures_;
};

// Returns nothing because the ASSERT macros leave the function with a plain return. They end only
// this function; the test that called it goes on.
void write_png(const juce::Image& image, const char* name)
{
    const juce::File file = juce::File(VAEL_GALLERY_DIR).getChildFile(name);
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // FileOutputStream opens an existing file at its end, so without this a second run would
    // append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

TEST(ListSheet, PaintsTheRowsListsAndDragImages)
{
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    Resources resources;
    Sheet sheet;
    sheet.setSize(1330, 880);
    // Held by pointer so that the references returned by `list` stay valid when the vector grows.
    std::vector<std::unique_ptr<ListView>> lists;
    // Size and row height are set before the model, because a list box makes components only for
    // the rows that fit its view. The caller must keep the model alive as long as the view, which
    // does not own it.
    auto list = [&](juce::ListBoxModel& model, juce::Rectangle<int> bounds, int rowHeight) -> ListView& {
        lists.push_back(std::make_unique<ListView>());
        ListView& view = *lists.back();
        view.setColour(juce::ListBox::backgroundColourId, spec::global::list_background_color);
        view.setRowHeight(rowHeight);
        view.setBounds(bounds);
        sheet.addAndMakeVisible(view);
        view.setViewModel(&model);
        return view;
    };

    // Text rows, 62 high: selected, hovered and in a disabled list.
    sheet.heading("SimpleListItem (300 x 62): row 1 selected, row 2 hovered; the same list disabled", 12);
    SimpleListViewModel<SimpleListItemObject> settings;
    settings.setItems({ std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Amp" }),
                          std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Preferences" }),
                          std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Cloud backup" }),
                          std::make_shared<SimpleListItemObject>(SimpleListItemObject { "About" }) },
        SelectionViewModel::makeSingleRowSelection(1));
    ListView& texts = list(settings, { 16, 40, 300, 4 * 62 }, 62);
    // There is no mouse here, so the hover is set by hand. getComponentForRowNumber gives null for
    // rows out of view; all four rows of 62 fit the height of 248, so row 2 is there.
    dynamic_cast<ListItem&>(*texts.getComponentForRowNumber(2)).hovered.set(true);
    sheet.caption("enabled", texts.getBounds());
    // Shows the same model in a second view, so row 1 is selected in both.
    ListView& disabledTexts = list(settings, { 336, 40, 300, 4 * 62 }, 62);
    disabledTexts.setEnabled(false);
    sheet.caption("disabled", disabledTexts.getBounds());

    // Slot rows, 44 high in a 412-wide list with an outline, as the save-as dialog shows them.
    sheet.heading("SlotListItem (412 x 44): slots 01 to 04 with 02 selected, 09 selected, 60 selected", 320);
    std::vector<std::shared_ptr<PresetListItemObject>> presets;
    const char* names[] = { "Clean Sparkle", "Crunch Rhythm", "Lead Boost", "Heavy Rhythm", "Blues Drive",
        "Ambient Wash", "Jazz Warm", "Country Twang", "Classic Rock", "Metal Chug" };
    // The ten names repeat, so slot 8 is "Classic Rock", and only the last slot gets the long
    // name. The three models below share these objects, each with its own selection.
    for (int slot = 0; slot < 60; ++slot)
        presets.push_back(std::make_shared<PresetListItemObject>(
            resources, slot == 59 ? "Long Name Of Thirty One Letters" : names[slot % 10]));
    SlotListViewModel firstSlots { resources };
    firstSlots.setItems(presets, SelectionViewModel::makeSingleRowSelection(1));
    // The two extra points are for the outline, one above and one below, which leaves exactly 176
    // for four rows of 44.
    ListView& slotsTop = list(firstSlots, { 16, 348, 412, 4 * 44 + 2 }, 44);
    slotsTop.setOutlineThickness(1);
    sheet.caption("rows 0 to 3, row 1 selected (no line above row 0)", slotsTop.getBounds());
    SlotListViewModel middleSlots { resources };
    middleSlots.setItems(presets, SelectionViewModel::makeSingleRowSelection(8));
    ListView& slotsMiddle = list(middleSlots, { 448, 348, 412, 4 * 44 + 2 }, 44);
    slotsMiddle.setOutlineThickness(1);
    // Scrolls by seven whole rows, 308 points, so row 7 is at the top and the selected row 8, slot
    // 09, comes second.
    slotsMiddle.getViewport()->setViewPosition(0, 7 * 44);
    sheet.caption("rows 7 to 10, slot 09 selected", slotsMiddle.getBounds());
    SlotListViewModel lastSlots { resources };
    lastSlots.setItems(presets, SelectionViewModel::makeSingleRowSelection(59));
    ListView& slotsEnd = list(lastSlots, { 880, 348, 412, 4 * 44 + 2 }, 44);
    slotsEnd.setOutlineThickness(1);
    sheet.caption(
        "rows 56 to 59, slot 60 selected, a name of 31 letters (the longest)", slotsEnd.getBounds());

    // A draggable list with its insert lines.
    sheet.heading(
        "DraggableListItem (300 x 62): insert line below row 1, above row 0 (upper half); drag images "
        "of one row, of rows 0, 2, 3 (badge 3), of twelve rows with one visible (badge 12)",
        570);
    NamedDragRows dragged({ "Clean Sparkle", "Crunch Rhythm", "Lead Boost", "Heavy Rhythm" });
    dragged.selectSingleRow(2, false);
    juce::Component source;
    ListView& below = list(dragged, { 16, 598, 300, 4 * 62 }, 62);
    // Sets the line directly with an empty description and no real drag. y 50 is in the lower half
    // of a row 62 high, so the line is below; with no exit or drop to follow, it stays for the
    // picture.
    dynamic_cast<DraggableListItem&>(*below.getComponentForRowNumber(1))
        .updateInsertLines({ juce::var(), &source, { 40, 50 } });
    sheet.caption("row 2 selected, dragging over row 1", below.getBounds());
    NamedDragRows draggedTop({ "Clean Sparkle", "Crunch Rhythm", "Lead Boost", "Heavy Rhythm" });
    ListView& above = list(draggedTop, { 336, 598, 300, 4 * 62 }, 62);
    // Row 0 with y 10, above the middle at 31, is the one case that gives the upper line.
    dynamic_cast<DraggableListItem&>(*above.getComponentForRowNumber(0))
        .updateInsertLines({ juce::var(), &source, { 40, 10 } });
    sheet.caption("dragging over the top of row 0", above.getBounds());

    // Drag images of the draggable list (on the list background).
    int x = 0;
    int y = 0;
    NamedDragRows many({ "Clean Sparkle", "Crunch Rhythm", "Lead Boost", "Heavy Rhythm", "Blues Drive",
        "Ambient Wash", "Jazz Warm", "Country Twang", "Classic Rock", "Metal Chug", "Fuzz Lead", "Slap Bass",
        "Octave Up", "Surf", "Doom", "Shimmer" });
    many.selectSingleRow(0, false);
    // x 1400 lies beyond the sheet's width of 1330, so the list itself is cut off in both
    // pictures. It must still be a real, sized list, or there would be no row components to take
    // snapshots of.
    ListView& source16 = list(many, { 1400, 0, 300, 4 * 62 }, 62); // off the sheet, only its rows are drawn
    // x and y receive the snapshot's offset within the list. The sheet places its pictures itself
    // and ignores them.
    sheet.picture(source16.createSnapshotOfRows(rows_of({ { 0, 1 } }), x, y), { 656, 598 }, "one row");
    // Hands the same items back just to give them another selection: row 0 and rows 2 to 3, three
    // in all, every one of them in view.
    many.setItems(many.items(), rows_of({ { 0, 1 }, { 2, 4 } }));
    sheet.picture(source16.createSnapshotOfRows(many.selection(), x, y), { 976, 598 }, "three rows");
    many.setItems(many.items(), rows_of({ { 0, 1 }, { 6, 17 } }));
    sheet.picture(
        source16.createSnapshotOfRows(many.selection(), x, y), { 656, 720 }, "twelve rows, one visible");

    // A software image keeps its pixels in plain memory, so painting does not depend on the
    // platform's own graphics. The `true` clears it to transparent first.
    juce::Image image(
        juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true, juce::SoftwareImageType());
    {
        // The extra block ends the graphics context before the image is written out, so that all
        // drawing is finished by then.
        juce::Graphics g(image);
        sheet.paintEntireComponent(g, false);
    }
    write_png(image, "toolkit_list.png");
    juce::Image doubled(
        juce::Image::ARGB, sheet.getWidth() * 2, sheet.getHeight() * 2, true, juce::SoftwareImageType());
    {
        juce::Graphics g(doubled);
        // Paints the whole sheet again under a scale of 2 instead of enlarging the first image, so
        // text and lines are drawn sharply at 2660 x 1760.
        g.addTransform(juce::AffineTransform::scale(2.0f));
        sheet.paintEntireComponent(g, false);
    }
    write_png(doubled, "toolkit_list_2x.png");
    // The views point to models that are declared after `lists` and would therefore be destroyed
    // before it. Emptying the vector here removes the views while their models still exist.
    lists.clear();
    // The look and feel is a local of this test, so the global default must let go of it before it
    // goes out of scope, or later tests would use a dangling pointer.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
