// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Header.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::header {

// Builds the header's title font by value, so callers may alter their copy.
juce::Font title_font()
{
    return Font::brandFont(20.0f);
}

} // namespace qoru::vael::ui::spec::header
