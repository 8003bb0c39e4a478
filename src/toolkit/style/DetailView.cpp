// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/DetailView.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::detail_view {

// Builds the detail view's brand fonts. Extra kerning is a proportion of font height: 0.125 at 36
// adds 4.5.
juce::Font header_font()
{
    return Font::brandFont(10.0f).withExtraKerningFactor(0.13f);
}

juce::Font title_font()
{
    return Font::brandFont(36.0f).withExtraKerningFactor(0.125f);
}

} // namespace qoru::vael::ui::spec::detail_view
