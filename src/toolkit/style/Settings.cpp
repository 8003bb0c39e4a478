// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Settings.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::settings {

// Builds the settings fonts on request, mostly from the default face, with the heavy face for
// emphasis and the brand face for the heading of the empty backup list. Sizes are separate
// literals even where they agree, such as 14 for row titles and backup rows, so one can change
// without the other.
juce::Font detail_header_font()
{
    return Font::defaultFont(16.0f);
}

juce::Font header_font()
{
    return Font::defaultFont(13.0f);
}

juce::Font footer_font()
{
    return Font::defaultFont(11.0f);
}

juce::Font row_title_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font row_subtitle_font()
{
    return Font::defaultFont(12.0f);
}

juce::Font username_font()
{
    return Font::defaultFont(22.0f);
}

juce::Font nobackups_header_font()
{
    return Font::brandFont(28.0f);
}

juce::Font nobackups_message_font()
{
    return Font::defaultFont(16.0f);
}

juce::Font backup_row_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font backup_detail_font()
{
    return Font::defaultFont(16.0f);
}

juce::Font create_backup_dialog_message_font()
{
    return Font::heavyFont(14.0f);
}

juce::Font create_backup_dialog_editor_font()
{
    return Font::defaultFont(14.0f);
}

juce::Font create_backup_dialog_subtitle_font()
{
    return Font::defaultFont(11.0f);
}

juce::Font prompt_message_font()
{
    return Font::defaultFont(16.0f);
}

// Has the same 16 as the plain prompt font, so both can stand in one message and differ only in
// weight.
juce::Font prompt_message_bold_font()
{
    return Font::heavyFont(16.0f);
}

} // namespace qoru::vael::ui::spec::settings
