// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/NoEffect.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::no_effect {

// Builds the two fonts of the empty-slot placeholder from the shared default face, differing only
// in size.
juce::Font detail_font()
{
    return Font::defaultFont(16.0f);
}

juce::Font button_font()
{
    return Font::defaultFont(14.0f);
}

} // namespace qoru::vael::ui::spec::no_effect
