// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every drawing of the look and feel, the colour scheme and the fonts onto one sheet in the
// build tree (gallery/look_and_feel.png) for a person to look at.
#include "toolkit/font/Font.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/DetailView.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/SaveAs.h"
#include "toolkit/style/SignalChain.h"

#include "PaintedImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using qoru::vael::ui::Font;
using qoru::vael::ui::VaelLookAndFeel;
namespace spec = qoru::vael::ui::spec;

// Paints groups of look-and-feel drawings one after another into a single fixed-width image and
// writes the used part of it as a PNG. Each draw function builds short-lived components or sample
// tables and hands paint callbacks to the sheet, which places, clips and captions them at its
// cursor. That cursor is what carries over from one group to the next, so the order of calls in
// the test is the order on the page. No pixel is compared here: the test fails only when the
// content outgrows the image or the file cannot be written.
constexpr int kSheetWidth = 1180;
constexpr int kMargin = 24;

// Lays drawings out in rows under section titles.
class Sheet {
public:
    // The image is cleared and then filled with the window background, so translucent drawings
    // blend with the colour given there. The height is fixed here and does not grow: anything
    // drawn below it is lost, which is why the test compares usedHeight() with it at the end.
    explicit Sheet(int height)
        : image_(juce::Image::ARGB, kSheetWidth, height, true, juce::SoftwareImageType())
        , g_(image_)
    {
        g_.fillAll(spec::global::background_color);
    }

    void section(const juce::String& title)
    {
        // Closes the open row first. At the start y_ and rowHeight_ are 0, so the first title
        // lands at 24; after a row of 36-high buttons (rowHeight_ 58) it lands 58 + 18 = 76
        // further down.
        y_ += rowHeight_ + (rowHeight_ > 0 ? 18 : kMargin);
        rowHeight_ = 0;
        x_ = kMargin;
        g_.setColour(juce::Colours::white);
        g_.setFont(Font::brandFont(16.0f));
        g_.drawText(title, kMargin, y_, kSheetWidth - 2 * kMargin, 20, juce::Justification::left);
        y_ += 28;
    }

    // One drawing of `width` x `height` with a caption below it, next in the row.
    void item(
        const juce::String& caption, int width, int height, const std::function<void(juce::Graphics&)>& draw)
    {
        // The right limit is 1180 - 24 = 1156. Drawings 120 wide start every 136 points, so the
        // eighth ends at 1096 and fits, while a ninth would end at 1232 and wraps. A drawing wider
        // than a whole row is neither scaled nor split.
        if (x_ + width > kSheetWidth - kMargin)
            newRow();
        {
            // The inner scope ends before the caption is drawn, which restores origin and clip.
            // Otherwise the caption, placed in sheet coordinates below the drawing, would be
            // shifted and clipped away.
            juce::Graphics::ScopedSaveState state(g_);
            g_.setOrigin(x_, y_);
            g_.reduceClipRegion(0, 0, width, height);
            draw(g_);
        }
        g_.setColour(spec::global::unselected_font_color);
        g_.setFont(Font::defaultFont(11.0f));
        // The caption gets at least 80 points even below a narrower drawing, but the cursor
        // advances by the drawing's own width. A narrow drawing such as the scroll bar therefore
        // belongs at the end of its row.
        g_.drawFittedText(
            caption, x_, y_ + height + 4, std::max(width, 80), 14, juce::Justification::left, 1);
        x_ += width + 16;
        // The 22 points cover the 4-point gap, the 14-point caption and 4 points to spare. The
        // tallest drawing decides where the next row starts.
        rowHeight_ = std::max(rowHeight_, height + 22);
    }

    void newRow()
    {
        y_ += rowHeight_ + 6;
        rowHeight_ = 0;
        x_ = kMargin;
    }

    // Paints the component with its children, without needing it on screen. Its size must be set
    // beforehand, because the slot is taken from it. Capturing by reference is fine because item()
    // runs the callback before it returns.
    void component(const juce::String& caption, juce::Component& c)
    {
        item(caption, c.getWidth(), c.getHeight(),
            [&](juce::Graphics& g) { c.paintEntireComponent(g, false); });
    }

    // Counts the row still being filled and a bottom margin, so it can be read right after the
    // last drawing without closing the row.
    int usedHeight() const { return y_ + rowHeight_ + kMargin; }
    const juce::Image& image() const { return image_; }

private:
    // Must stay declared before g_, which is constructed to draw into this image.
    juce::Image image_;
    juce::Graphics g_;
    int x_ = kMargin;
    int y_ = 0;
    int rowHeight_ = 0;
};

// One row of the button table. The highlighted and down flags are only passed to the drawing
// calls, while enabled and toggled are set on the button itself. Trailing members left out of an
// entry keep the defaults below.
struct ButtonState {
    const char* caption;
    const char* text;
    bool highlighted = false;
    bool down = false;
    bool enabled = true;
    bool toggled = false;
    // Optional changes for one button, run after the common setup so that they win over the common
    // size and colours.
    std::function<void(juce::TextButton&)> setUp = nullptr;
};

void draw_buttons(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    const std::vector<ButtonState> states = {
        { "normal", "Connect" },
        { "hovered", "Connect", true },
        { "pressed", "Connect", true, true },
        { "disabled", "Connect", false, false, false },
        { "toggled on", "Tuner", false, false, true, true },
        { "green", "Rescan", false, false, true, false,
            [](juce::TextButton& b) {
                b.setColour(juce::TextButton::buttonColourId, spec::global::green_button_color);
                b.setColour(juce::TextButton::textColourOnId, spec::global::green_button_text_color);
            } },
        { "green disabled", "Rescan", false, false, false, false,
            [](juce::TextButton& b) {
                b.setColour(juce::TextButton::buttonColourId, spec::global::green_button_color);
                b.setColour(juce::TextButton::textColourOnId, spec::global::green_button_text_color);
            } },
        { "own border colour", "Info View", false, false, true, false,
            [](juce::TextButton& b) {
                b.setColour(VaelLookAndFeel::buttonBorderColourId, spec::global::border_stroke_color);
            } },
        { "translucent colour", "Cancel", false, false, true, false,
            [](juce::TextButton& b) {
                // Alpha 0x40 is about a quarter opaque. It shows how the look and feel treats a
                // fill colour that is not opaque.
                b.setColour(juce::TextButton::buttonColourId, juce::Colour(0x40ffffff));
            } },
        { "two lines", "Update Firmware", false, false, true, false,
            [](juce::TextButton& b) { b.setSize(96, 44); } },
        { "connected left", "Off", false, false, true, false,
            [](juce::TextButton& b) { b.setConnectedEdges(juce::Button::ConnectedOnLeft); } },
        { "connected right", "On", false, false, true, false,
            [](juce::TextButton& b) { b.setConnectedEdges(juce::Button::ConnectedOnRight); } },
    };
    for (const auto& state : states) {
        juce::TextButton button(state.text);
        // The button only borrows the look and feel, so it is detached again at the end of each
        // pass.
        button.setLookAndFeel(&lookAndFeel);
        button.setSize(120, 36);
        button.setEnabled(state.enabled);
        button.setToggleState(state.toggled, juce::dontSendNotification);
        // Has to run before the colour is looked up and the slot is measured: the two-line entry
        // changes the size to 96 x 44, and others replace the fill colour.
        if (state.setUp)
            state.setUp(button);
        // Picks the colour id from the toggle state as TextButton itself does when it paints.
        // Calling the two drawing methods directly then allows hovered and pressed looks without
        // any mouse input.
        const auto colour = button.findColour(
            button.getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
        sheet.item(state.caption, button.getWidth(), button.getHeight(), [&](juce::Graphics& g) {
            lookAndFeel.drawButtonBackground(g, button, colour, state.highlighted, state.down);
            lookAndFeel.drawButtonText(g, button, state.highlighted, state.down);
        });
        button.setLookAndFeel(nullptr);
    }
}

void draw_alert_boxes(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    struct Box {
        const char* caption;
        bool header;
        bool rounded;
    };
    for (const auto& box : { Box { "no header", false, false }, Box { "square header", true, false },
             Box { "rounded header", true, true } }) {
        // The text is laid over the whole window; with a header band, dialogs keep their message below it.
        const juce::String message
            = juce::String(box.header ? "\n\n" : "") + spec::save_as::unsaved_changes_message;
        juce::AlertWindow window(
            spec::save_as::unsaved_changes_title, message, juce::MessageBoxIconType::NoIcon);
        window.setLookAndFeel(&lookAndFeel);
        window.setColour(juce::AlertWindow::backgroundColourId, spec::global::dialog_background_color);
        // The properties are set only when wanted, so the plain case shows a window that does not
        // carry them at all.
        if (box.header)
            window.getProperties().set(VaelLookAndFeel::hasHeaderProperty, true);
        if (box.rounded)
            window.getProperties().set(VaelLookAndFeel::hasHeaderRoundedProperty, true);
        // The return values have no effect here, since the window is painted but never run
        // modally.
        window.addButton(spec::save_as::unsaved_changes_discard_text, 0);
        window.addButton(spec::save_as::unsaved_changes_confirm_text, 1);
        // Comes after the buttons because adding one makes the alert window lay itself out and
        // choose its own size again.
        window.setSize(360, 220);
        sheet.component(box.caption, window);
        window.setLookAndFeel(nullptr);
    }
}

void draw_text_editors(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    struct Editor {
        const char* caption;
        const char* text;
        bool readOnly;
        bool enabled;
        bool multiLine;
    };
    for (const auto& e : { Editor { "editable", "CLEAN TONE", false, true, false },
             Editor { "empty, with hint", "", false, true, false },
             Editor { "read-only", "Factory Lead", true, true, false },
             Editor { "disabled", "Backup 2024", false, false, false },
             Editor { "multi-line, read-only", spec::info::default_info, true, true, true } }) {
        juce::TextEditor editor;
        editor.setLookAndFeel(&lookAndFeel);
        // A text editor applies this font to text inserted later, not to text it already holds, so
        // it must be set before setText().
        editor.setFont(Font::defaultFont(14.0f));
        editor.setMultiLine(e.multiLine);
        editor.setReadOnly(e.readOnly);
        editor.setEnabled(e.enabled);
        // Each editor gets the hint, but it shows only in the one whose text is empty.
        editor.setTextToShowWhenEmpty(
            "Enter Backup Name", spec::global::unselected_font_color.withAlpha(0.6f));
        editor.setSize(e.multiLine ? 300 : 180, e.multiLine ? 110 : 30);
        // The false suppresses the change notification.
        editor.setText(e.text, false);
        sheet.component(e.caption, editor);
        editor.setLookAndFeel(nullptr);
    }
}

void draw_popup_menu(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    // Mirrors the arguments of drawPopupMenuItem(), so a table entry names only what differs from
    // a plain, active item.
    struct Row {
        const char* text;
        bool separator = false;
        bool highlighted = false;
        bool active = true;
        bool ticked = false;
        bool subMenu = false;
        const char* shortcut = "";
    };
    const std::vector<Row> rows = { { spec::signal_chain::context_menu::bypass, false, false, true, true },
        { spec::signal_chain::context_menu::add, false, true },
        { spec::signal_chain::context_menu::remove, false, false, false }, { "", true },
        { "Swap Effect", false, false, true, false, true },
        { "Copy Preset", false, false, true, false, false, "Ctrl+C" } };
    const int width = 220;
    std::vector<int> heights;
    // Starts with 4 points above the first row and 4 below the last, matching the y of 4 where
    // drawing begins. Rows 24 and 10 high would give a total of 42, with the last one ending at
    // 38.
    int total = 8;
    for (const auto& row : rows) {
        int w = 0, h = 0;
        // Only the height is used; the width it reports is dropped because the menu is drawn at a
        // fixed 220.
        lookAndFeel.getIdealPopupMenuItemSize(row.text, row.separator, -1, w, h);
        heights.push_back(h);
        total += h;
    }
    sheet.item("popup menu", width, total, [&](juce::Graphics& g) {
        lookAndFeel.drawPopupMenuBackground(g, width, total);
        int y = 4;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            // The two null pointers mean no icon and no text colour of the item's own.
            lookAndFeel.drawPopupMenuItem(g, { 0, y, width, heights[i] }, row.separator, row.active,
                row.highlighted, row.ticked, row.subMenu, row.text, row.shortcut, nullptr, nullptr);
            y += heights[i];
        }
    });
}

void draw_tooltips(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    for (const juce::String& text : { juce::String("Move preset"), juce::String(spec::info::default_info) }) {
        // Only the size of the result matters. The pointer at the origin and the 1000 x 1000 area
        // are placeholders for a real screen.
        const auto bounds = lookAndFeel.getTooltipBounds(text, { 0, 0 }, { 0, 0, 1000, 1000 });
        sheet.item("tooltip", bounds.getWidth(), bounds.getHeight(), [&](juce::Graphics& g) {
            g.fillAll(juce::Colour(0xff3a4044)); // something to show the box's translucency against
            lookAndFeel.drawTooltip(g, text, bounds.getWidth(), bounds.getHeight());
        });
    }
}

void draw_scroll_bar(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&lookAndFeel);
    bar.setSize(12, 120);
    sheet.item("scroll bar", 12, 120, [&](juce::Graphics& g) {
        g.fillAll(spec::global::list_background_color);
        // The thumb starts at 20 and is 50 long, so it covers 20 to 70 of the 120-point track. The
        // last two arguments say that the mouse is neither over the bar nor pressing it.
        lookAndFeel.drawScrollbar(g, bar, 0, 0, 12, 120, true, 20, 50, false, false);
    });
    bar.setLookAndFeel(nullptr);
}

void draw_colours(Sheet& sheet, VaelLookAndFeel& lookAndFeel)
{
    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    const auto scheme = VaelLookAndFeel::getVaelColourScheme();
    const std::vector<std::pair<const char*, Scheme::UIColour>> names
        = { { "windowBackground", Scheme::windowBackground },
              { "widgetBackground", Scheme::widgetBackground }, { "menuBackground", Scheme::menuBackground },
              { "outline", Scheme::outline }, { "defaultText", Scheme::defaultText },
              { "defaultFill", Scheme::defaultFill }, { "highlightedText", Scheme::highlightedText },
              { "highlightedFill", Scheme::highlightedFill }, { "menuText", Scheme::menuText } };
    for (const auto& [name, id] : names) {
        // Looked up outside the callback because a C++17 lambda cannot capture a structured
        // binding such as id.
        const auto colour = scheme.getUIColour(id);
        sheet.item(name, 110, 44, [&](juce::Graphics& g) {
            // fillAll() floods the current clip region, which item() has narrowed to this swatch.
            g.fillAll(colour);
            g.setColour(spec::global::border_stroke_color);
            g.drawRect(0, 0, 110, 44, 1);
            g.setColour(colour.contrasting());
            g.setFont(Font::defaultFont(11.0f));
            g.drawText(colour.toDisplayString(true), 0, 0, 110, 44, juce::Justification::centred);
        });
    }
    // Keeps the scheme's colours apart from the component colour ids below, however many fit in a
    // row. At present the nine swatches just fill one, the last ending at 1142 of 1156.
    sheet.newRow();
    const std::vector<std::pair<const char*, int>> ids = { { "menu background",
                                                               juce::PopupMenu::backgroundColourId },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId },
        { "scroll thumb", juce::ScrollBar::thumbColourId },
        { "list outline", juce::ListBox::outlineColourId }, { "button", juce::TextButton::buttonColourId },
        { "button text", juce::TextButton::textColourOnId },
        { "editor", juce::TextEditor::backgroundColourId },
        { "editor outline", juce::TextEditor::outlineColourId },
        { "editor text", juce::TextEditor::textColourId } };
    for (const auto& [name, id] : ids) {
        // Resolved through the look and feel instance, so this shows the colours components will
        // actually find, not just the scheme they may derive from.
        const auto colour = lookAndFeel.findColour(id);
        sheet.item(name, 110, 44, [&](juce::Graphics& g) {
            // The checkerboard shows through wherever a colour is translucent.
            g.fillCheckerBoard({ 0.0f, 0.0f, 110.0f, 44.0f }, 8.0f, 8.0f, juce::Colour(0xff202020),
                juce::Colour(0xff303030));
            g.fillAll(colour);
            g.setColour(spec::global::border_stroke_color);
            g.drawRect(0, 0, 110, 44, 1);
            // contrasting() judges the colour without regard to what shines through it. For
            // 0x40ffffff it would choose black, hard to read over the dark board, so colours below
            // half alpha get white.
            g.setColour(colour.getAlpha() < 0x80 ? juce::Colours::white : colour.contrasting());
            g.setFont(Font::defaultFont(11.0f));
            g.drawText(colour.toDisplayString(true), 0, 0, 110, 44, juce::Justification::centred);
        });
    }
}

void draw_fonts(Sheet& sheet)
{
    struct Sample {
        juce::String caption;
        juce::Font font;
        juce::String text;
    };
    const std::vector<Sample> samples = {
        { "default 11 (" + Font::defaultFontFamily() + " " + Font::defaultFontStyle() + ")",
            Font::defaultFont(11.0f), "Auto-Audition: On  Plug your computer into your amp." },
        { "default 14", Font::defaultFont(14.0f),
            "Select device to connect  Backup and Restore  0123456789" },
        { "default 16", Font::defaultFont(16.0f), "No effect has been added.  USB Gain Level" },
        { "heavy 14 (" + Font::heavyFontStyle() + ")", Font::heavyFont(14.0f),
            "01  02  59  60  Enter Backup Name" },
        { "heavy 16", Font::heavyFont(16.0f), "Are you sure you want to restore?" },
        { "other makers 12 (" + Font::nonTalsenPedalFontFamily() + " " + Font::nonTalsenPedalFontStyle()
                + ")",
            Font::nonTalsenPedalFont(12.0f), "GAIN  BASS  MIDDLE  TREBLE  PRESENCE  MASTER" },
        { "other makers 15", Font::nonTalsenPedalFont(15.0f), "DRIVE  TONE  LEVEL" },
        { "brand 10, kerning 0.13", spec::signal_chain::portrait::header_font(),
            spec::signal_chain::portrait::header_text },
        { "brand 14, kerning 0.1", spec::global::green_button_font(), "RESCAN  ADD EFFECT" },
        { "brand 20", Font::brandFont(20.0f), "Clean Preset 12" },
        { "brand 28", spec::signal_chain::portrait::title_font(), spec::signal_chain::portrait::title_text },
        { "brand 36, kerning 0.125", spec::detail_view::title_font(), "Swap Amp" },
    };
    for (const auto& sample : samples) {
        // Rounds up so that no fraction of a line is cut, then adds 6 points of room: a font 20.4
        // high gets 27.
        const int height = static_cast<int>(std::ceil(sample.font.getHeight())) + 6;
        // At 560 wide the samples stand one to a row, since a second would start at 600 and end at
        // 1160, past the limit of 1156.
        sheet.item(sample.caption, 560, height, [&](juce::Graphics& g) {
            g.setColour(juce::Colours::white);
            g.setFont(sample.font);
            g.drawText(sample.text, 0, 0, 560, height, juce::Justification::centredLeft);
        });
    }
}

TEST(LookAndFeelSheet, DrawsEveryDrawing)
{
    // Declared in the test body so that it outlives each component the draw functions attach to
    // it.
    VaelLookAndFeel lookAndFeel;
    Sheet sheet(2400);
    sheet.section("Buttons");
    draw_buttons(sheet, lookAndFeel);
    sheet.section("Alert windows");
    draw_alert_boxes(sheet, lookAndFeel);
    sheet.section("Text editors");
    draw_text_editors(sheet, lookAndFeel);
    sheet.section("Popup menu, tooltips, scroll bar");
    draw_popup_menu(sheet, lookAndFeel);
    draw_tooltips(sheet, lookAndFeel);
    draw_scroll_bar(sheet, lookAndFeel);
    sheet.section("Colour scheme and colour ids");
    draw_colours(sheet, lookAndFeel);
    sheet.section("Fonts");
    draw_fonts(sheet);

    // Checked before cropping, because drawing past the bottom edge is clipped silently. If it
    // fails, raise the height given to the sheet above.
    ASSERT_LE(sheet.usedHeight(), sheet.image().getHeight()) << "the sheet is too short for its drawings";
    const auto used = sheet.image().getClippedImage({ 0, 0, kSheetWidth, sheet.usedHeight() });
    // The directory macro must expand to a string literal, as it is joined to the file name at
    // compile time.
    ASSERT_TRUE(qoru::vael::ui::testing::write_png(used, juce::File(VAEL_GALLERY_DIR "/look_and_feel.png")));
}

} // namespace
