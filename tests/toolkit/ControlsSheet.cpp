// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: every control of the toolkit in its states, at the sizes the editor uses them,
// painted onto one sheet in the build tree (gallery/toolkit_controls.png) for people to look at.
// Knobs show the shipped frame sets and legends.
#include "toolkit/components/BlurComponent.h"
#include "toolkit/components/EmptyPedal.h"
#include "toolkit/components/EmptyStateComponent.h"
#include "toolkit/components/InfoView.h"
#include "toolkit/components/PopupItemComponent.h"
#include "toolkit/controls/AttributedLabel.h"
#include "toolkit/controls/BorderedLabel.h"
#include "toolkit/controls/CachedLabel.h"
#include "toolkit/controls/CircularProgress.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/controls/HeaderPresetTitle.h"
#include "toolkit/controls/ImageToggle.h"
#include "toolkit/controls/IndicatorLight.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/LinkButton.h"
#include "toolkit/controls/PresetNameField.h"
#include "toolkit/controls/PresetNumber.h"
#include "toolkit/controls/ScaleableLabel.h"
#include "toolkit/controls/Spinner.h"
#include "toolkit/controls/TooltipLabel.h"
#include "toolkit/font/Font.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Header.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Knob.h"
#include "toolkit/style/SignalChain.h"

#include "ShippedAssets.h"

#include "device_types/PresetNameVX.h"

#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::shipped_knob;
using qoru::vael::ui::testing::shipped_legend;
using qoru::vael::ui::testing::shipped_resources;

// The width is fixed and rows wrap to it; the height follows from what the sections add.
constexpr int sheetWidth = 1440;
constexpr int margin = 24;

// Real components laid out in rows under section titles, each with a caption below it.
class Sheet : public juce::Component {
public:
    Sheet() { setLookAndFeel(&lookAndFeel_); }
    ~Sheet() override
    {
        // The controls are taken off the sheet before the members are destroyed, and the look and
        // feel is let go before it dies, as JUCE requires of a component that uses one.
        removeAllChildren();
        setLookAndFeel(nullptr);
    }

    void section(const juce::String& title)
    {
        // Leaves the row above, if there is one, and adds a gap of 26; with no open row the gap is
        // the margin. On a new sheet the first title is at y 24 and its controls start at 54.
        y_ += rowHeight_ + (rowHeight_ > 0 ? 26 : margin);
        rowHeight_ = 0;
        x_ = margin;
        texts_.push_back({ title, { margin, y_, sheetWidth - 2 * margin, 20 }, true });
        y_ += 30;
    }

    // Places `c` (already sized) next in the row, on a panel of `panel` colour, captioned.
    template <typename C> C& add(const juce::String& caption, std::unique_ptr<C> c, juce::Colour panel = {})
    {
        // The size is read here and decides the wrap, the panel and the caption, so the control
        // must have its final size before it is added.
        const int w = c->getWidth();
        const int h = c->getHeight();
        // Only the control's own width decides the wrap, not its caption. The right limit is 1440
        // - 24 = 1416: the disabled cached label would start at 1298 and end at 1438, so it moves
        // to a new row.
        if (x_ + w > sheetWidth - margin)
            newRow();
        // The default colour is transparent and means no panel. Otherwise the panel reaches 6
        // pixels beyond the control on each side.
        if (!panel.isTransparent())
            panels_.push_back({ { x_ - 6, y_ - 6, w + 12, h + 12 }, panel });
        addAndMakeVisible(*c);
        c->setTopLeftPosition(x_, y_);
        // Narrow controls still get 136 pixels so that their captions have room. A badge 37 wide
        // therefore moves the next control on by 136 + 22 = 158, and its caption may use 150 of
        // them, which leaves a gap of 8.
        const int slot = juce::jmax(w, 136);
        texts_.push_back({ caption, { x_, y_ + h + 8, slot + 14, 14 }, false });
        x_ += slot + 22;
        // The tallest control sets the row height. The extra 26 holds the gap of 8, the caption of
        // 14 and 4 more below it.
        rowHeight_ = juce::jmax(rowHeight_, h + 26);
        // The reference is taken before the pointer is moved away. The object stays where it is on
        // the heap, so callers can go on changing the control after the sheet owns it.
        C& result = *c;
        owned_.push_back(std::move(c));
        return result;
    }

    void newRow()
    {
        // A row with nothing in it has height 0, so breaking twice in succession costs only
        // another 10 pixels.
        y_ += rowHeight_ + 10;
        rowHeight_ = 0;
        x_ = margin;
    }

    // Counts the row still open and a bottom margin, so it is meaningful only after the last
    // control has been added.
    int usedHeight() const { return y_ + rowHeight_ + margin; }

    void paint(juce::Graphics& g) override
    {
        // JUCE paints a component before its children, so the background, the panels and the texts
        // lie behind the controls. The panels come before the texts so that they cannot cover a
        // caption.
        g.fillAll(spec::global::background_color);
        for (const auto& [area, colour] : panels_) {
            g.setColour(colour);
            g.fillRect(area);
        }
        for (const Text& t : texts_) {
            g.setColour(t.heading ? juce::Colours::white : spec::global::unselected_font_color);
            g.setFont(t.heading ? Font::brandFont(16.0f) : Font::defaultFont(11.0f));
            // The last argument lets a text that is too long for its area end in an ellipsis.
            g.drawText(t.text, t.area, juce::Justification::centredLeft, true);
        }
    }

private:
    struct Text {
        juce::String text;
        juce::Rectangle<int> area;
        bool heading;
    };

    // Declared before the controls, so it is destroyed after them.
    VaelLookAndFeel lookAndFeel_;
    std::vector<std::unique_ptr<juce::Component>> owned_;
    std::vector<std::pair<juce::Rectangle<int>, juce::Colour>> panels_;
    std::vector<Text> texts_;
    int x_ = margin;
    // Starts at 0 because the first section adds the top margin itself. A control added before any
    // section would lie against the top edge.
    int y_ = 0;
    int rowHeight_ = 0;
};

// A plain area that owns the children it shows.
class Holder : public juce::Component {
public:
    // Takes the children off while they all still exist; the owning list is destroyed only
    // afterwards.
    ~Holder() override { removeAllChildren(); }
    // Returns a reference that stays valid after the holder itself is moved into the sheet, since
    // both live on the heap. Adopting gives the child no bounds, so the caller sets them where
    // they matter.
    template <typename C> C& adopt(std::unique_ptr<C> child)
    {
        addAndMakeVisible(*child);
        C& result = *child;
        owned_.push_back(std::move(child));
        return result;
    }

private:
    std::vector<std::unique_ptr<juce::Component>> owned_;
};

// Lets a control be made and sized in one expression, as Sheet::add needs it. The pointer is
// passed through, so ownership goes on to the caller.
template <typename C> std::unique_ptr<C> sized(std::unique_ptr<C> c, int w, int h)
{
    c->setSize(w, h);
    return c;
}

// The face a module picture puts behind its knobs.
const juce::Colour faceColour { 0xff2a2622 };

std::unique_ptr<Knob> knob(const std::string& title, const std::string& style, SizeClass size, double value,
    Knob::Position position = Knob::Position::bottom, const std::string& legend = {}, std::uint64_t steps = 0)
{
    // These two frame sets get their title font by a different flag from the other styles.
    const bool isTalsen = style == "barrel" || style == "fluted";
    auto k = std::make_unique<Knob>(title, spec::knob::pedal_title_font(size, isTalsen, false),
        juce::Colour(0xffe8e0d0), position, 0, title, &shipped_knob(style, size), steps);
    // The size comes from the style tables and not from the caller, so the knob has the bounds
    // that belong to its size class.
    const auto bounds = spec::knob::knob_bounds_in_points(size).toNearestInt();
    k->setSize(bounds.getWidth(), bounds.getHeight());
    if (!legend.empty())
        k->setLegendImage(shipped_legend(legend, size));
    // The value is set without notifying listeners, as it only serves the picture.
    k->setValue(value, juce::dontSendNotification);
    return k;
}

void knobs(Sheet& sheet)
{
    sheet.section(
        "Knob: shipped frame sets across the travel (small 72 x 96, medium 96 x 120, large 130 x 156)");
    // Each small or medium knob takes 158 pixels, so these five and the three that follow start at
    // x 24 to 1130 and share one row.
    for (const double v : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        sheet.add("barrel s, " + juce::String(v, 2), knob("Gain", "barrel", SizeClass::small, v), faceColour);
    for (const double v : { 0.0, 0.5, 1.0 })
        sheet.add("chickenhead m, numbers, " + juce::String(v, 1),
            knob("Treble", "chickenhead", SizeClass::medium, v, Knob::Position::bottom, "numbers"),
            faceColour);
    sheet.newRow();
    sheet.add("fluted l, 0.30", knob("Drive", "fluted", SizeClass::large, 0.3), faceColour);
    sheet.add("fluted l, 0.90, title on top",
        knob("Level", "fluted", SizeClass::large, 0.9, Knob::Position::top), faceColour);
    struct Style {
        const char* style;
        SizeClass size;
        const char* legend;
    };
    // These continue the row of the two large knobs, from x 340. Seven fit, the last one ending at
    // 1288 + 96 = 1384; the eighth would start at 1446 and wraps. An empty legend leaves out both
    // the legend image and its part of the caption.
    for (const Style& s : { Style { "skirted", SizeClass::medium, "tickwhite" },
             Style { "skirted_front", SizeClass::medium, "" },
             Style { "british_gold", SizeClass::medium, "dotgold" },
             Style { "british_silver", SizeClass::medium, "" },
             Style { "pointer", SizeClass::medium, "minmax" },
             Style { "thrift", SizeClass::medium, "numberscream" },
             Style { "radio_top_dark", SizeClass::medium, "" },
             Style { "radio_angle_ivory", SizeClass::medium, "dotcream" },
             Style { "chickenhead_ivory", SizeClass::medium, "voicing" },
             Style { "radio_top_ivory", SizeClass::small, "dotsilver" } })
        sheet.add(juce::String(s.style) + (*s.legend ? juce::String(", ") + s.legend : juce::String()),
            knob("Bass", s.style, s.size, 0.62, Knob::Position::bottom, s.legend), faceColour);
    sheet.newRow();
    // Five steps across 0 to 1 lie 0.25 apart, so 0.6 is nearer to 0.5 than to 0.75.
    sheet.add("5 steps, set to 0.6 (snaps to 0.5)",
        knob("Voice", "chickenhead", SizeClass::medium, 0.6, Knob::Position::bottom, "voicing", 5),
        faceColour);

    // The value tooltip above and below a knob.
    for (const auto position : { Knobs::Position::top, Knobs::Position::bottom }) {
        auto area = sized(std::make_unique<Holder>(), 140, 180);
        Knob& k = area->adopt(knob("Mid", "barrel", SizeClass::small, 0.5));
        // Centres the knob of 72 x 96 in the area of 140 x 180: (140 - 72) / 2 = 34 and (180 - 96)
        // / 2 = 42. That leaves 42 pixels above and below for the tooltip.
        k.setTopLeftPosition(34, 42);
        TooltipLabel& tip = area->adopt(std::make_unique<TooltipLabel>());
        sheet.add(position == Knobs::Position::top ? "value tooltip above" : "value tooltip below",
            std::move(area), faceColour);
        // The tooltip places itself against a knob that shows in a showing parent.
        tip.displayFor(&k, position);
        // The text arrives after the tooltip was placed, so its layout is run once more by hand.
        tip.setText("5.0", juce::dontSendNotification);
        tip.resized();
    }
}

void labels(Sheet& sheet)
{
    sheet.section("Labels");
    for (const int h : { 24, 36, 48 }) {
        auto label = sized(std::make_unique<ScaleableLabel>(), 120, h);
        label->setText("Presence", juce::dontSendNotification);
        // The three heights are 1, 1.5 and 2 times the intrinsic 24, all with the same font given
        // for that size, so the row shows how the text follows the label's height.
        label->setIntrinsicSize(Font::defaultFont(14.0f), { 0, 0, 120, 24 });
        sheet.add("scaleable, " + juce::String(h) + " high", std::move(label), faceColour);
    }
    auto attributed = sized(std::make_unique<AttributedLabel>(), 300, 60);
    juce::AttributedString text;
    text.append("Backup complete. ", Font::heavyFont(14.0f), juce::Colours::white);
    text.append("60 presets were saved to your Talsen Connect account.", Font::defaultFont(14.0f),
        spec::global::dialog_message_text_color);
    // The wrapping is set before the text is handed to the label, which is 300 wide and has room
    // for more than one line.
    text.setWordWrap(juce::AttributedString::byWord);
    attributed->setText(text);
    sheet.add("attributed", std::move(attributed));

    for (const auto& [caption, badge] :
        { std::pair { "bordered badge", spec::signal_chain::badge::prefx_text },
            { "bordered badge", "AMP" } }) {
        auto label = sized(std::make_unique<BorderedLabel>(), 80, 24);
        label->label().setText(badge, juce::dontSendNotification);
        label->label().setFont(spec::signal_chain::badge::font());
        label->textColour.set(spec::signal_chain::badge::font_color);
        label->borderColour.set(spec::signal_chain::badge::stroke_color);
        sheet.add(caption, std::move(label));
    }
    auto cached = sized(std::make_unique<CachedLabel>(), 140, 24);
    cached->setText("Cached label", juce::dontSendNotification);
    cached->setColour(juce::Label::textColourId, juce::Colours::white);
    sheet.add("cached", std::move(cached));
    auto cachedOff = sized(std::make_unique<CachedLabel>(), 140, 24);
    cachedOff->setText("Cached, disabled", juce::dontSendNotification);
    cachedOff->setColour(juce::Label::textColourId, juce::Colours::white);
    cachedOff->setEnabled(false);
    sheet.add("cached, disabled", std::move(cachedOff));

    sheet.newRow();
    for (const bool dirty : { false, true }) {
        auto title = sized(std::make_unique<HeaderPresetTitle>(shipped_resources()), 300, 30);
        // The name has sixteen characters: BLUES padded to eight, then LEAD padded to eight. The
        // two titles differ only in the dirty flag, so a difference between them comes from that
        // flag.
        title->presetName.set(qoru::vael::interface::PresetNameVX::fromAmpName("BLUES   LEAD    ", true));
        title->number().slot.set(6);
        title->number().connected.set(true);
        title->number().dirty.set(dirty);
        sheet.add(dirty ? "header title, changed preset" : "header title, clean preset", std::move(title),
            spec::header::background_color);
    }
}

void badges(Sheet& sheet)
{
    sheet.section("PresetNumber badge (37 x 30)");
    struct State {
        const char* caption;
        bool connected, dirty, auditioning, staged, icon;
        qoru::vael::interface::AmpIndex slot;
    };
    // The values follow the order of the members: connected, dirty, auditioning, staged, icon,
    // slot. "staged factory" sets the first four flags together and so shows which look wins, and
    // a default AmpIndex stands for having no slot.
    for (const State& s : { State { "clean", true, false, false, false, false, 0 },
             State { "dirty", true, true, false, false, false, 11 },
             State { "auditioning", true, false, true, false, false, 23 },
             State { "staged factory", true, true, true, true, false, 59 },
             State { "disconnected", false, false, false, false, false, 4 },
             State { "no slot", true, false, false, false, false, qoru::vael::interface::AmpIndex() },
             State { "play icon", true, false, true, false, true, 3 } }) {
        auto badge = sized(std::make_unique<PresetNumber>(shipped_resources()), 37, 30);
        badge->connected.set(s.connected);
        badge->dirty.set(s.dirty);
        badge->auditioning.set(s.auditioning);
        badge->staged.set(s.staged);
        badge->slot.set(s.slot);
        badge->showIcon(s.icon);
        sheet.add(s.caption, std::move(badge), spec::header::background_color);
    }
}

void buttons(Sheet& sheet)
{
    sheet.section("Buttons, drawables, toggles, indicator lights");
    struct Variant {
        const char* caption;
        const char* icon;
        const char* text;
        int width;
        bool enabled;
        bool down;
    };
    for (const Variant& v : { Variant { "icon + text", "iconrescan", "Rescan", 160, true, false },
             Variant { "icon + text, pressed", "iconrescan", "Rescan", 160, true, true },
             Variant { "icon + text, disabled", "iconrescan", "Rescan", 160, false, false },
             Variant { "text only", "", "Save As", 120, true, false },
             Variant { "icon only", "iconmoretabbar", "", 44, true, false },
             Variant { "long text, ellipsis", "iconlaunch", "Open the support portal", 140, true, false } }) {
        auto button = sized(std::make_unique<DrawableButton>(), v.width, 44);
        if (*v.icon) {
            const auto drawable = shipped_resources().getDrawableForKey(v.icon);
            button->setImages(drawable.get());
            button->setImageSize(24, 24);
        }
        button->setButtonText(v.text);
        button->setEnabled(v.enabled);
        // Gives the pressed look without a mouse; the state has to be set directly because no
        // event reaches the button here.
        if (v.down)
            button->setState(juce::Button::buttonDown);
        // The layout that came with sizing the button ran before it had an image or text, and its
        // size does not change again, so the layout is repeated now that both are set.
        button->resized();
        sheet.add(v.caption, std::move(button));
    }
    auto link = sized(std::make_unique<LinkButton>(), 140, 30);
    link->setButtonText("Privacy Policy");
    sheet.add("link", std::move(link));

    sheet.newRow();
    // The resource keys double as captions, so a wrong picture can be traced to its key on the
    // sheet.
    for (const char* icon : { "iconinfo", "iconamp", "iconsongs", "iconampsettings", "iconselected" }) {
        auto drawable = sized(std::make_unique<DrawableComponent>(), 24, 24);
        drawable->drawable(shipped_resources().getDrawableForKey(icon));
        sheet.add(icon, std::move(drawable));
    }
    auto disabled = sized(std::make_unique<DrawableComponent>(), 24, 24);
    disabled->drawable(shipped_resources().getDrawableForKey("iconamp"));
    disabled->setEnabled(false);
    sheet.add("iconamp, disabled", std::move(disabled));

    // A lamp of a module picture: its two pictures on a state.
    juce::Image lampOff;
    juce::Image lampOn;
    // The pictures are loaded once into these images and given to both toggles. The toggles differ
    // only in their state.
    shipped_resources().getImageForKey("indicator_jewel_off", lampOff);
    shipped_resources().getImageForKey("indicator_jewel_on", lampOn);
    for (const bool on : { false, true }) {
        auto toggle = sized(std::make_unique<ImageToggle>(), 40, 40);
        toggle->imageOff.set(lampOff);
        toggle->imageOn.set(lampOn);
        toggle->setState(on);
        sheet.add(on ? "image toggle, on" : "image toggle, off", std::move(toggle), faceColour);
    }
    for (const bool connected : { true, false }) {
        auto light = sized(std::make_unique<IndicatorLight>(), 10, 10);
        light->connected.set(connected);
        sheet.add(connected ? "light, connected" : "light, disconnected", std::move(light));
    }
}

void progress(Sheet& sheet)
{
    sheet.section("Spinner and CircularProgress");
    sheet.add(
        "spinner 40", sized(std::make_unique<Spinner>(), 40, 40), spec::global::dialog_background_color);
    sheet.add(
        "spinner 80", sized(std::make_unique<Spinner>(), 80, 80), spec::global::dialog_background_color);
    // A negative value is captioned as no progress yet, apart from a true 0. The value 0.999 sits
    // next to 1.0 to show an almost full ring beside a finished one, and three decimals keep their
    // captions apart.
    for (const double p : { -1.0, 0.0, 0.25, 0.5, 0.999, 1.0 }) {
        auto ring = sized(std::make_unique<CircularProgress>(), 80, 80);
        ring->progress(p);
        sheet.add(p < 0.0 ? juce::String("no progress yet") : "progress " + juce::String(p, 3),
            std::move(ring), spec::global::dialog_background_color);
    }
}

void pedalsAndMenus(Sheet& sheet)
{
    sheet.section("EmptyPedal, popup rows, empty state");
    // Two sizes with and without hover give four pedals. Both sizes have nearly the same
    // proportions, 87 / 142 and 54 / 88 being about 0.61, so they can be compared directly.
    for (const auto& [w, h] : { std::pair { 87, 142 }, std::pair { 54, 88 } })
        for (const bool hovered : { false, true }) {
            auto pedal = sized(std::make_unique<EmptyPedal>(shipped_resources()), w, h);
            pedal->text.set("FX 2");
            pedal->hovered.set(hovered);
            sheet.add(
                juce::String(w) + " x " + juce::String(h) + (hovered ? ", hovered" : ""), std::move(pedal));
        }

    // The height is three rows of 44, matching the bounds given to the items below.
    auto menu = sized(std::make_unique<Holder>(), 260, 132);
    const char* rows[] = { "Bypass", "Add", "Remove" };
    for (int i = 0; i < 3; ++i) {
        // Inside a menu each row lies at y 0 of its own item component.
        Holder& item = menu->adopt(std::make_unique<Holder>());
        item.setBounds(0, i * 44, 260, 44);
        PopupItemComponent& row = item.adopt(std::make_unique<PopupItemComponent>(rows[i], i == 0));
        row.setBounds(0, 0, 260, 44);
        // Only the second row is highlighted. The first differs by its constructor flag, and the
        // third is the plain one to compare with.
        row.setHighlighted(i == 1);
    }
    sheet.add("popup rows: first, highlighted, plain", std::move(menu), spec::global::menu_background_color);

    auto empty = sized(std::make_unique<EmptyStateComponent>(), 300, 120);
    empty->background.set(spec::global::list_background_color);
    empty->setMessage("No backups yet", Font::defaultFont(16.0f), spec::global::unselected_font_color);
    sheet.add("empty state", std::move(empty));
}

void infoAndOverlay(Sheet& sheet)
{
    sheet.section("InfoView (428 x 160) and BlurComponent");
    auto open = sized(std::make_unique<InfoView>(shipped_resources()), 428, 160);
    // With the timer stopped, no tick can act on the view between here and the painting of the
    // sheet. The same is done for the other two views, which at 428 wide all fit on one row.
    open->stopTimer();
    open->open.set(true);
    sheet.add("open, nothing described under the pointer", std::move(open));

    auto described = sized(std::make_unique<InfoView>(shipped_resources()), 428, 160);
    described->stopTimer();
    described->open.set(true);
    // What the panel shows over a described element.
    auto& header = dynamic_cast<DrawableButton&>(*described->getChildComponent(0));
    // The header is reached as the view's first child. If that child were of another type, the
    // cast to a reference would throw and the test would fail, so the order of the view's children
    // matters here.
    header.setButtonText(spec::info::preset_header_title);
    described->setText(spec::info::preset_header_info);
    sheet.add("open, over the preset header", std::move(described));

    auto folded = sized(std::make_unique<InfoView>(shipped_resources()), 428, 160);
    folded->stopTimer();
    // A child is clipped to its parent, so this holder of 428 x 44 shows only that much of a view
    // 160 high. `open` is not set, which leaves the view folded.
    auto window = sized(std::make_unique<Holder>(), 428, 44);
    window->adopt(std::move(folded));
    sheet.add("folded: only the header inside the window", std::move(window));

    sheet.newRow();
    // A window's content under the overlay, and a dialog held in its middle with a drop shadow.
    auto frame = sized(std::make_unique<Holder>(), 480, 300);
    EmptyStateComponent& content = frame->adopt(std::make_unique<EmptyStateComponent>());
    content.setBounds(frame->getLocalBounds());
    content.background.set(spec::global::list_background_color);
    content.setMessage("the window's content", Font::heavyFont(24.0f), spec::global::selected_font_color);
    // Adopted after the content, so it lies above it. The plain pointer stays usable after the
    // frame has moved into the sheet's ownership.
    BlurComponent* overlay = &frame->adopt(std::make_unique<BlurComponent>());
    overlay->setBounds(frame->getLocalBounds());
    auto dialog = std::make_shared<EmptyStateComponent>();
    dialog->setSize(260, 140);
    dialog->background.set(spec::global::dialog_background_color);
    dialog->border.set({ 1, 1, 1, 1 });
    dialog->borderColour.set(spec::global::dialog_border_color);
    dialog->setMessage("A modal dialog", Font::defaultFont(14.0f), spec::global::dialog_message_text_color);
    overlay->show(nullptr, dialog, true, true);
    // Ends an animation of the overlay that may still be running and takes it to its final state.
    // No time passes for it before the sheet is painted, so the picture would otherwise catch the
    // overlay partway; the alpha is then set to fully opaque explicitly.
    juce::Desktop::getInstance().getAnimator().cancelAnimation(overlay, true);
    overlay->setAlpha(1.0f);
    sheet.add("overlay with a dialog and its shadow", std::move(frame));
}

void nameFields(Sheet& sheet)
{
    sheet.section("PresetNameField (420 wide)");
    // BLUESMAN fills the first eight characters, so no space separates it from LEAD in the stored
    // name. The field next to it takes a name built from two given texts instead.
    auto two = sized(std::make_unique<PresetNameField>(
                         qoru::vael::interface::PresetNameVX::fromAmpName("BLUESMANLEAD    ", true)),
        420, 110);
    sheet.add("two lines (amplifier rules)", std::move(two), spec::global::dialog_background_color);
    auto one = sized(std::make_unique<PresetNameField>(
                         std::make_shared<qoru::vael::interface::PresetName>("Clean Tone", "CLEAN TONE")),
        420, 110);
    sheet.add("one line", std::move(one), spec::global::dialog_background_color);
}

TEST(ControlsSheet, PaintsEveryControlInItsStates)
{
    Sheet sheet;
    // A provisional height: placing controls never reads it, and the sheet is cut to the height
    // actually used after the last section.
    sheet.setSize(sheetWidth, 4000);
    // The sections share the sheet's position, so the order of these calls is their order down the
    // page.
    knobs(sheet);
    labels(sheet);
    badges(sheet);
    buttons(sheet);
    progress(sheet);
    pedalsAndMenus(sheet);
    infoAndOverlay(sheet);
    nameFields(sheet);
    sheet.setSize(sheetWidth, sheet.usedHeight());

    // VAEL_GALLERY_DIR has to be defined as a quoted string, since it is joined with the file name
    // at compile time. The only expectation is that the sheet was written; how the controls look
    // is left to whoever opens it.
    EXPECT_TRUE(
        qoru::vael::ui::testing::write_sheet(sheet, juce::File(VAEL_GALLERY_DIR "/toolkit_controls.png")));
}

} // namespace
