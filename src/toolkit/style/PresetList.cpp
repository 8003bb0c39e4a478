// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/PresetList.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::preset_list {

// Builds the preset row fonts, both at 14, so number and label differ in face and not in height.
juce::Font slot_number_font()
{
    return Font::heavyFont(14.0f);
}

juce::Font label_font()
{
    return Font::defaultFont(14.0f);
}

} // namespace qoru::vael::ui::spec::preset_list
