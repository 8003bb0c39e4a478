// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Nav.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::nav {

// Builds the navigation fonts on request from the shared default face, varying size, kerning and
// underline.
juce::Font label_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font sub_label_font()
{
    // Kerning is a proportion of the height: 0.05 x 11 adds about 0.55 per letter.
    return Font::defaultFont(11.0f).withExtraKerningFactor(0.05f);
}

juce::Font option_toggle_font()
{
    return Font::defaultFont(11.0f).withStyle(juce::Font::underlined);
}

juce::Font info_view_font()
{
    return Font::defaultFont(13.0f);
}

} // namespace qoru::vael::ui::spec::nav
