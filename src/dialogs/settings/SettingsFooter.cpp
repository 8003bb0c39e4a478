// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/SettingsFooter.h"

#include "app/App.h"
#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Settings.h"

#include <cmath>

namespace qoru::vael::ui {

namespace {

// Stacks three text lines and a link row of equal height in a column, which the base class holds
// as its bordered child. The texts are fixed at construction from the application's data and the
// style constants, and a click on the link is passed to the signal given by the owner.
constexpr int lineHeight = 13;

// The length is passed in bytes, as fromUTF8 expects, not in characters.
juce::String from_utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

void set_up_line(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(spec::settings::footer_font());
    label.setColour(juce::Label::textColourId, spec::settings::footer_font_color);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setBorderSize({});
}

} // namespace

SettingsFooter::SettingsFooter(Signal<void()>& licensingRequested)
{
    setBorderedChild(&column);

    set_up_line(versionLabel, versionLine());
    set_up_line(yearLabel, yearLine());
    set_up_line(rightsLabel, from_utf8(spec::dialogs::footer_rights_text));
    column.add(versionLabel, lineHeight);
    column.add(yearLabel, lineHeight);
    column.add(rightsLabel, lineHeight);

    const juce::String linkText = juce::String::fromUTF8(spec::settings::footer_licensing_link_text);
    juce::Font linkFont = spec::settings::footer_font();
    linkFont.setStyleFlags(juce::Font::underlined);
    licensingLink.setButtonText(linkText);
    licensingLink.setButtonFont(linkFont);
    licensingLink.setColour(juce::DrawableButton::textColourId, spec::settings::footer_font_color);
    // The capture refers to the caller's signal itself, not to the constructor's parameter, so it
    // stays valid after the constructor returns for as long as the signal lives.
    licensingLink.onClick = [&licensingRequested] { licensingRequested(); };
    // The link is only as wide as its text, rounded up so that the last character fits: 51.2
    // becomes 52. The flexible gap after it takes the rest of the row, so the empty space there is
    // not part of the button.
    linkRow.add(licensingLink, static_cast<int>(std::ceil(linkFont.getStringWidthFloat(linkText))));
    linkRow.addGap(LinearLayout::flexible);
    column.add(linkRow, lineHeight);
}

SettingsFooter::~SettingsFooter() = default;

juce::String SettingsFooter::versionLine()
{
    return from_utf8(App::name() + " " + App::versionWithBuild());
}

juce::String SettingsFooter::yearLine()
{
    // The prefix and the year are joined directly, so any space between them has to come from the
    // prefix.
    return from_utf8(spec::dialogs::footer_copyright_prefix + App::buildYear() + " " + App::manufacturer());
}

} // namespace qoru::vael::ui
