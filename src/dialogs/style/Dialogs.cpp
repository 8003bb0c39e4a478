// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/style/Dialogs.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::dialogs {

// Builds the dialog fonts from three faces, with titles at size 20 and other text at 14; functions
// returning equal fonts stay separate, so each use can change alone.
juce::Font header_title_font()
{
    return Font::brandFont(20.0f);
}

juce::Font question_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font list_label_font()
{
    return Font::heavyFont(14.0f);
}

juce::Font text_window_title_font()
{
    return Font::brandFont(20.0f);
}

juce::Font text_window_text_font()
{
    return Font::defaultFont(14.0f);
}

} // namespace qoru::vael::ui::spec::dialogs
