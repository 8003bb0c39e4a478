// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/SignalChain.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::signal_chain {

// Builds the signal-chain fonts, all from the brand face; the nested namespaces let two functions
// share the name font() without clashing.
juce::Font portrait::header_font()
{
    return Font::brandFont(10.0f).withExtraKerningFactor(0.13f);
}

juce::Font portrait::title_font()
{
    return Font::brandFont(28.0f);
}

juce::Font badge::font()
{
    return Font::brandFont(12.0f);
}

juce::Font empty_pedal::font()
{
    return Font::brandFont(10.0f);
}

} // namespace qoru::vael::ui::spec::signal_chain
