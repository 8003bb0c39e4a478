// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Knob.h"

#include "toolkit/font/Font.h"

namespace qoru::vael::ui::spec::knob {

// Keeps the fixed measures and fonts of module knobs in tables chosen by size class, maker and
// kind of module. The functions hold no state, so equal arguments give equal results. The label
// height is derived from the two size tables instead of having one of its own, which keeps knob,
// label and bounds consistent.
float knob_size_in_points(SizeClass size)
{
    switch (size) {
    case SizeClass::small:
        return 72.0f;
    case SizeClass::medium:
        return 96.0f;
    case SizeClass::large:
        // Leaves the switch for the shared return below, so large and an unlisted value end in the
        // same place.
        break;
    }
    return 130.0f;
}

juce::Rectangle<float> knob_bounds_in_points(SizeClass size)
{
    switch (size) {
    case SizeClass::small:
        return { 0.0f, 0.0f, 72.0f, 96.0f };
    case SizeClass::medium:
        return { 0.0f, 0.0f, 96.0f, 120.0f };
    case SizeClass::large:
        break;
    }
    return { 0.0f, 0.0f, 130.0f, 156.0f };
}

float knob_label_height_in_points(SizeClass size)
{
    // Medium gives 120 - 96 = 24 and large 156 - 130 = 26; changing one table alone changes the
    // label's height.
    return knob_bounds_in_points(size).getHeight() - knob_size_in_points(size);
}

juce::Rectangle<int> layout_bounds(bool isTalsen)
{
    return isTalsen ? juce::Rectangle<int> { 40, 18, 240, 216 } : juce::Rectangle<int> { 28, 14, 264, 238 };
}

juce::Font pedal_silkscreen_font(bool isTalsen)
{
    // The kerning factor is a proportion of the font height, so 0.04 at 25 adds 1 between letters.
    return isTalsen ? Font::brandFont(25.0f).withExtraKerningFactor(0.04f) : Font::defaultFont(25.0f);
}

juce::Font pedal_title_font(SizeClass size, bool isTalsen, bool isAmp)
{
    // Point sizes by kind, in the order: amplifier of the maker's, other amplifier, pedal of the
    // maker's, other pedal. The maker's amplifiers title their knobs in the bold face too.
    struct Sizes {
        float talsenAmp, otherAmp, talsenPedal, otherPedal;
    };
    // A lambda called on the spot lets the row be chosen by a switch and still be const.
    const Sizes sizes = [size]() -> Sizes {
        switch (size) {
        case SizeClass::small:
            return { 10.0f, 11.0f, 13.0f, 11.0f };
        case SizeClass::medium:
            return { 14.0f, 12.0f, 14.0f, 12.0f };
        case SizeClass::large:
            return { 15.0f, 14.0f, 15.0f, 14.0f };
        }
        // Reached only by a value outside the three classes, which gets 12 throughout instead of
        // the large row.
        return { 12.0f, 12.0f, 12.0f, 12.0f };
    }();
    if (isAmp)
        return isTalsen ? Font::nonTalsenPedalFont(sizes.talsenAmp) : Font::nonTalsenAmpFont(sizes.otherAmp);
    return isTalsen ? Font::talsenPedalFont(sizes.talsenPedal) : Font::nonTalsenPedalFont(sizes.otherPedal);
}

} // namespace qoru::vael::ui::spec::knob
