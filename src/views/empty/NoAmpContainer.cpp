// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/empty/NoAmpContainer.h"

#include "app/VaelAnalytics.h"
#include "assets/Resources.h"
#include "toolkit/style/NoAmp.h"

#include <cmath>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Builds a fixed column of four rows: title, picture, instruction with help link, and Rescan
// button. Everything is set up once in the constructor; resized() only moves the column. The two
// controls reach the program through the callbacks in Actions, either of which may be empty, and
// each click is also recorded as an analytics event.
constexpr int titleHeight = 35;
constexpr int pictureWidth = 515;
constexpr int pictureHeight = 298;
constexpr int rescanWidth = 110;
constexpr int rescanHeight = 44;
constexpr int rescanIconSize = 16;
constexpr int linkPadding = 10;
// Where the analytics events say the user was.
constexpr char fromProperty[] = "from";

int text_width(const juce::Font& font, const juce::String& text)
{
    // Rounded up, because a width cut to whole points would be too narrow for its text: 120.3
    // becomes 121.
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

} // namespace

// The argument is moved into actions_, so the body must read actions_ and not the parameter.
NoAmpContainer::NoAmpContainer(const Resources& resources, Actions actions)
    : actions_(std::move(actions))
{
    column_.setBounds(getLocalBounds());
    addAndMakeVisible(column_);

    title_.setFont(spec::no_amp::title_font());
    title_.setText(spec::no_amp::title_text, juce::dontSendNotification);
    title_.setColour(juce::Label::textColourId, spec::no_amp::label_text_color);
    title_.setJustificationType(juce::Justification::centredBottom);
    column_.add(title_, titleHeight);

    juce::Image connectUsb;
    resources.getImageForKey(spec::no_amp::connect_usb_image_key, connectUsb);
    picture_.setImage(connectUsb);
    picture_.setBounds(0, 0, pictureWidth, pictureHeight);
    column_.add(picture_, pictureHeight);

    instruction_.setFont(spec::no_amp::detail_font());
    instruction_.setText(spec::no_amp::detail_text, juce::dontSendNotification);
    instruction_.setColour(juce::Label::textColourId, spec::no_amp::message_text_color);
    instruction_.setJustificationType(juce::Justification::centredRight);
    // A label's default border would take part of the width, which is measured from the text
    // alone.
    instruction_.setBorderSize({});
    helpRow_.add(instruction_, text_width(instruction_.getFont(), instruction_.getText()));

    // The link's text sits on the instruction's line (both centred vertically in the row), half its
    // padding away from the instruction.
    helpLink_.setFont(spec::no_amp::help_link_font(), false, juce::Justification::centred);
    helpLink_.setColour(juce::HyperlinkButton::textColourId, spec::global::link_button_text_color);
    helpLink_.setButtonText(spec::no_amp::help_link_text);
    helpLink_.setPage(spec::no_amp::help_link_url.on(actions_.site));
    helpLink_.setTooltip({});
    // Replaces the way the link opens its page. The event is tracked even when no openPage
    // callback is set.
    helpLink_.open = [this](const juce::URL& page) {
        if (actions_.openPage)
            actions_.openPage(page);
        analytics::VaelAnalytics::instance().track(
            analytics::event_help_link, { { fromProperty, analytics::property_signal_chain } });
    };
    // The 10 extra points, with the text centred, leave 5 on each side of it.
    helpRow_.add(
        helpLink_, text_width(spec::no_amp::help_link_font(), spec::no_amp::help_link_text) + linkPadding);
    // Takes what the fixed rows leave of the column: 463 - 35 - 298 - 44 = 86 points. Changing any
    // of those heights or columnHeight changes this row.
    column_.add(helpRow_, LinearLayout::flexible);

    // The raw pointer is only borrowed: the holder returned by getDrawableForKey() may be a
    // temporary that ends with this statement.
    rescan_.setImages(resources.getDrawableForKey(spec::no_amp::rescan_icon_key).get());
    rescan_.setImageSize(rescanIconSize, rescanIconSize);
    rescan_.setButtonFont(spec::no_amp::detail_font());
    rescan_.setButtonText(spec::no_amp::rescan_button_text);
    rescan_.setColour(juce::DrawableButton::backgroundColourId, spec::no_amp::rescan_button_background_color);
    rescan_.setColour(juce::DrawableButton::textColourId, spec::no_amp::rescan_button_text_color);
    // Here the event is tracked before the callback runs, so it is recorded ahead of anything the
    // scan causes.
    rescan_.onClick = [this] {
        analytics::VaelAnalytics::instance().track(
            analytics::event_rescan, { { fromProperty, analytics::property_signal_chain } });
        if (actions_.scanForDevices)
            actions_.scanForDevices();
    };
    rescanRow_.add(rescan_, rescanWidth);
    column_.add(rescanRow_, rescanHeight);
}

NoAmpContainer::~NoAmpContainer() = default;

void NoAmpContainer::resized()
{
    TalsenComponent::resized();
    // A container 600 high puts the column at y 68. At 400 the offset is -31, so 31 points are cut
    // at the top and 32 at the bottom.
    column_.setBounds(0, (getHeight() - columnHeight) / 2, getWidth(), columnHeight);
}

} // namespace qoru::vael::ui
