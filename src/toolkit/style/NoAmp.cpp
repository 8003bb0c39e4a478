// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/NoAmp.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::no_amp {

// Builds the fonts of the no-amplifier placeholder from the shared brand and default faces, a new
// object on each call.
juce::Font title_font()
{
    return Font::brandFont(28.0f);
}

juce::Font detail_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font help_link_font()
{
    return Font::defaultFont(14.0f).withStyle(juce::Font::underlined);
}

} // namespace qoru::vael::ui::spec::no_amp
