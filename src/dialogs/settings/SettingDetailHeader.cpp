// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/SettingDetailHeader.h"

#include "toolkit/layout/Baseline.h"
#include "toolkit/style/Settings.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Lays out an icon and a page title at fixed positions from the top left; only the title's width
// depends on the component's size. The title can be replaced at any time through title(), which
// the constructor uses as well.
const juce::Rectangle<int> iconBounds { 10, 20, 24, 24 };
constexpr int textX = 44;
constexpr int textBaseline = 38;

} // namespace

SettingDetailHeader::SettingDetailHeader(
    const std::string& text, std::unique_ptr<juce::Drawable> iconDrawable)
{
    // The header takes over the drawable and hands it on to the icon, so the caller keeps no
    // ownership.
    background.set(spec::settings::row_background_color);
    icon.drawable(std::move(iconDrawable));
    addAndMakeVisible(icon);
    label.setFont(spec::settings::detail_header_font());
    label.setColour(juce::Label::textColourId, spec::settings::detail_header_font_color);
    label.setBorderSize({});
    title(text);
    addAndMakeVisible(label);
}

SettingDetailHeader::~SettingDetailHeader() = default;

void SettingDetailHeader::title(const std::string& text)
{
    label.setText(
        juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), juce::dontSendNotification);
}

void SettingDetailHeader::resized()
{
    TalsenComponent::resized();
    icon.setBounds(iconBounds);
    // The positions do not depend on the height; at width 448 the label gets 448 - 44 = 404.
    layout_baseline(label, textBaseline, textX, getWidth() - textX);
}

} // namespace qoru::vael::ui
