// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/DeviceListItemView.h"

#include "app/DeviceListItemObject.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/property/Bind.h"
#include "toolkit/property/Converters.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Nav.h"
#include "views/bars/BarHelpers.h"

#include <cmath>

namespace qoru::vael::ui {

namespace {

// Shows one bank row whose second line takes its form from the row object. A new itemObject runs
// refresh(), which drops the old bindings, chooses the visible parts, binds them and ends with a
// layout. The toggle makes a round trip: a click changes the object's value, the binding carries
// it to optionState, and that rewrites the link's text. Since the second line and the link are
// placed by measured text, changes to either text there also call resized().
constexpr int iconX = 16;
constexpr int iconY = 10;
constexpr int iconSize = 24;
constexpr int titleBaseline = 28;
constexpr int textX = 48;
// Equals textX plus 8, so the title ends 8 points before the right edge: in a 300-point row it
// runs from 48 to 48 + 244 = 292.
constexpr int titleRightTrim = 56;
constexpr int indicatorY = 35;
constexpr int indicatorSize = 11;
constexpr int subBaseline = 45;
// The light ends at 48 + 11 = 59, which leaves 4 points before the text.
constexpr int subXBesideIndicator = 63;
constexpr int optionY = 34;
constexpr float unselectedIconAlpha = 0.63f;

// The length is passed along, so the conversion does not depend on a terminating null.
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

int text_width(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

} // namespace

DeviceListItemView::DeviceListItemView()
    : DeviceListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
{
    // The icon, both labels and the light refuse clicks as well, which leaves the link as the
    // child that takes them.
    setInterceptsMouseClicks(false, true);
    // Every connection below joins members of the row, so none needs keeping.
    itemObject.connect([this](const std::shared_ptr<DeviceListItemObject>&) { refresh(); });
    bind(selected, icon_,
        [](DrawableComponent& icon, bool on) { icon.setAlpha(on ? 1.0f : unselectedIconAlpha); });

    icon_.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(icon_);

    titleLabel_.setFont(spec::nav::label_font());
    titleLabel_.setJustificationType(juce::Justification::left);
    titleLabel_.setBorderSize({});
    titleLabel_.setInterceptsMouseClicks(false, false);
    bind(textColours, titleLabel_);
    addAndMakeVisible(titleLabel_);

    indicator_.setInterceptsMouseClicks(false, false);
    // Starts hidden; refresh() shows it for objects with a connection.
    addChildComponent(indicator_);

    subLabel_.setJustificationType(juce::Justification::topLeft);
    subLabel_.setFont(spec::nav::sub_label_font());
    subLabel_.setBorderSize({});
    subLabel_.setInterceptsMouseClicks(false, false);
    bind(textColours, subLabel_);
    addAndMakeVisible(subLabel_);

    optionButton_.setButtonFont(spec::nav::option_toggle_font());
    // "Off" is wider than "On": the link is laid out again with its text.
    bind(optionState, *this, [](DeviceListItemView& self, bool on) {
        self.optionButton_.setButtonText(
            on ? spec::nav::option_toggle_on_text : spec::nav::option_toggle_off_text);
        self.resized();
    });
    set_help_texts(optionButton_, spec::info::auto_audition_title, spec::info::auto_audition_info);
    // The object is read at click time, so this one handler serves each object the row is given.
    // It changes only the object's value; the link's text follows through the binding made in
    // refresh().
    optionButton_.onClick = [this] {
        if (const auto& object = itemObject.value())
            object->toggleValue.set(!object->toggleValue.value());
    };
    addChildComponent(optionButton_);
}

DeviceListItemView::~DeviceListItemView() = default;

void DeviceListItemView::refresh()
{
    // Must come before the null test, or a row without an object would go on following its
    // previous one.
    bindings_.clear();
    const auto& object = itemObject.value();
    if (object == nullptr)
        return;
    icon_.drawable(object->iconDrawable());
    bindings_.bind(object->title, titleLabel_);

    // A re-used row shows exactly the parts its new object asks for.
    indicator_.setVisible(object->showsConnection.value());
    // Visibility is settled before the bindings and the final layout, because resized() reads it
    // to place the second line.
    if (object->showsConnection.value()) {
        bindings_.bind(object->connected, indicator_.connected);
        // The line is as wide as its text, so a new amplifier name lays the row out again.
        bindings_.bind(object->subtitle, *this, [](DeviceListItemView& self, const std::string& text) {
            self.subLabel_.setText(utf8(text), juce::sendNotification);
            self.resized();
        });
        set_help_texts(*this, spec::info::my_amp_presets_title, spec::info::my_amp_presets_info);
        set_help_texts(
            indicator_, spec::info::connection_indicator_title, spec::info::connection_indicator_info);
        set_help_texts(
            subLabel_, spec::info::connection_indicator_title, spec::info::connection_indicator_info);
    } else {
        // Help texts are set in both branches, since a re-used row may still carry those of the
        // other kind.
        set_help_texts(*this, spec::info::factory_presets_title, spec::info::factory_presets_info);
        set_help_texts(subLabel_, spec::info::auto_audition_title, spec::info::auto_audition_info);
    }

    optionButton_.setVisible(object->hasToggle.value());
    if (object->hasToggle.value()) {
        // Read once, unlike the subtitle: a later change of toggleLabel does not reach the row
        // until the next refresh(). It writes to the same label as the subtitle.
        subLabel_.setText(utf8(object->toggleLabel.value()), juce::sendNotification);
        // The link always tells the setting as it is, also while it cannot be switched: a disabled
        // "Off" over a setting that is on would mislead.
        bindings_.bind(object->toggleValue, optionState);
        bindings_.bind(object->connected, optionButton_, converters::Enabled {});
    }
    // Needed even when the row's size is unchanged, as the visible parts and the text widths may
    // differ from those of the previous object.
    resized();
}

void DeviceListItemView::resized()
{
    DeviceListItem::resized();
    const int w = getWidth();
    icon_.setBounds(iconX, iconY, iconSize, iconSize);
    layout_baseline(titleLabel_, titleBaseline, textX, w - titleRightTrim);
    indicator_.setBounds(textX, indicatorY, indicatorSize, indicatorSize);
    // Uses the light's own visibility flag, as last set by refresh().
    const int x = indicator_.isVisible() ? subXBesideIndicator : textX;
    const int subWidth = text_width(subLabel_.getFont(), subLabel_.getText());
    layout_baseline(subLabel_, subBaseline, x, subWidth);
    const juce::Font& font = optionButton_.getButtonFont();
    optionButton_.setBounds(x + subWidth + 1, optionY, text_width(font, optionButton_.getButtonText()),
        static_cast<int>(font.getHeight()));
}

} // namespace qoru::vael::ui
