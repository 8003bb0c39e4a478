// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/SettingsRow.h"

#include "toolkit/layout/Baseline.h"
#include "toolkit/property/Converters.h"
#include "toolkit/style/Settings.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Draws one settings row whose look is driven by its public properties. Bindings carry visibility
// and texts to the child components, and handlers on the remaining properties redo the layout or
// the border. The title and subtitle baselines depend on the title label's current font, so the
// layout reads them anew in each resized().
constexpr int textX = 16;
// The texts end this far before the right edge, clear of the icon and the button.
constexpr int textRightGap = 89;
constexpr int iconRightGap = 46;
constexpr int iconSize = 24;
// The button spans from 89 to 12 points before the right edge and so covers the icon's place (46
// to 22); owners show one or the other through buttonVisible and iconVisible.
constexpr int buttonRightGap = 89;
constexpr int buttonWidth = 77;
constexpr int buttonHeight = 36;
constexpr int titleBaselineWithSubtitle = 26;
constexpr int subtitleBaseline = 42;

} // namespace

SettingsRow::SettingsRow(const std::string& title, const std::string& subtitleText)
{
    titleLabel.setText(
        juce::String::fromUTF8(title.data(), static_cast<int>(title.size())), juce::dontSendNotification);
    titleLabel.setFont(spec::settings::row_title_font());
    titleLabel.setColour(juce::Label::textColourId, spec::settings::row_title_color);
    titleLabel.setBorderSize({});

    subtitleLabel.setFont(spec::settings::row_subtitle_font());
    subtitleLabel.setColour(juce::Label::textColourId, spec::settings::row_subtitle_color);
    subtitleLabel.setBorderSize({});
    bindings_.bind(subtitleVisible, subtitleLabel, converters::Visible {});
    // getTitleBaseline() depends on this property, so the labels must be laid out again although
    // the row's size has not changed.
    bindings_.add(Binding(subtitleVisible.connect([this](const bool&) { resized(); })));

    subtitle.set(subtitleText);
    bindings_.bind(subtitle, subtitleLabel);

    addAndMakeVisible(titleLabel);
    // Added without being made visible, which leaves its visibility to the subtitleVisible
    // binding.
    addChildComponent(subtitleLabel);

    addAndMakeVisible(icon);
    // Bound after addAndMakeVisible(), since that call shows the icon whatever the property says.
    // The button below follows the same order.
    bindings_.bind(iconVisible, icon, converters::Visible {});

    addAndMakeVisible(button);
    bindings_.bind(buttonVisible, button, converters::Visible {});
    bindings_.bind(buttonText, button, converters::ButtonText {});
    button.onClick = [this] { buttonClicked(); };

    background.set(spec::settings::row_background_color);
    borderColour.set(spec::settings::row_outline_color);
    updateBorder();
    bindings_.add(Binding(isFirstRow.connect([this](const bool&) { updateBorder(); })));
    // This property also decides in paint() whether the separator is drawn, so the row is
    // repainted besides getting its new border.
    bindings_.add(Binding(isLastRow.connect([this](const bool&) {
        updateBorder();
        repaint();
    })));
}

SettingsRow::~SettingsRow() = default;

void SettingsRow::setIcon(std::unique_ptr<juce::Drawable> drawable)
{
    icon.drawable(std::move(drawable));
}

// With the subtitle shown, a title ascent of 14 against the style font's 12 gives 26 + 2 = 28.
// Without it, half the ascent is added to a point just above the middle: at height 60 and ascent
// 12 that is 6 + 29 = 35.
int SettingsRow::getTitleBaseline() const
{
    const float ascent = titleLabel.getFont().getAscent();
    if (subtitleVisible.value()) {
        const float rowAscent = spec::settings::row_title_font().getAscent();
        return static_cast<int>(ascent - rowAscent + static_cast<float>(titleBaselineWithSubtitle));
    }
    return static_cast<int>(ascent * 0.5f + static_cast<float>(getHeight() / 2 - 1));
}

// A title ascent 4 larger than the style font's moves this baseline by 2, from 42 to 44, while the
// title moves by the full 4.
int SettingsRow::getSubtitleBaseline() const
{
    const float extra = titleLabel.getFont().getAscent() - spec::settings::row_title_font().getAscent();
    return static_cast<int>(extra / 2.0f + static_cast<float>(subtitleBaseline));
}

void SettingsRow::paint(juce::Graphics& g)
{
    TalsenComponent::paint(g);
    if (isLastRow.value())
        return;
    const juce::BorderSize<int> sides = border.value();
    g.setColour(spec::settings::row_border_color);
    // The line starts and stops inside the side borders: at width 400 with 1-point sides it is 398
    // wide, starting at x 1.
    g.fillRect(sides.getLeft(), getHeight() - 1, getWidth() - sides.getLeft() - sides.getRight(), 1);
}

void SettingsRow::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    layout_baseline(titleLabel, getTitleBaseline(), textX, w - textRightGap);
    layout_baseline(subtitleLabel, getSubtitleBaseline(), textX, w - textRightGap);
    icon.setBounds(w - iconRightGap, h / 2 - iconSize / 2, iconSize, iconSize);
    button.setBounds(w - buttonRightGap, h / 2 - buttonHeight / 2, buttonWidth, buttonHeight);
}

void SettingsRow::updateBorder()
{
    // The order is top, left, bottom, right. The sides are always drawn, so a row that is both
    // first and last is framed all round.
    border.set(juce::BorderSize<int>(isFirstRow.value() ? 1 : 0, 1, isLastRow.value() ? 1 : 0, 1));
}

} // namespace qoru::vael::ui
