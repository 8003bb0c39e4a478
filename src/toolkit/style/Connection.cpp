// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Connection.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::connection {

// Builds the fonts of the connection dialogs by value, each from the brand or the default face at
// a fixed size, so callers may alter their copy.
juce::Font title_font()
{
    return Font::brandFont(32.0f);
}

juce::Font header_font()
{
    return Font::brandFont(16.0f);
}

juce::Font list_item_font()
{
    return Font::defaultFont(16.0f);
}

juce::Font sync_message_font()
{
    return Font::brandFont(20.0f);
}

juce::Font subtitle_font()
{
    return Font::defaultFont(16.0f);
}

} // namespace qoru::vael::ui::spec::connection
