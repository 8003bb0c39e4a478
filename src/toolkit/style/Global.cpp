// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Global.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::global {

// Builds the shared fonts by value from the default and brand faces; the green button's kerning of
// 0.1 adds 1.4 at height 14.
juce::Font button_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font tooltip_font()
{
    return Font::defaultFont(12.0f);
}

juce::Font green_button_font()
{
    return Font::brandFont(14.0f).withExtraKerningFactor(0.1f);
}

} // namespace qoru::vael::ui::spec::global
