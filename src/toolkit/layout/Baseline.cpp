// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout/Baseline.h"

#include <cmath>

namespace qoru::vael::ui {

// Positions a label by its text baseline, using the font it has when called: baseline 40 and
// ascent 12.3 give top 27.
void layout_baseline(juce::Label& label, int baseline, int x, int width)
{
    const juce::Font font = label.getFont();
    const int top = static_cast<int>(static_cast<float>(baseline) - font.getAscent());
    const int height = static_cast<int>(std::ceil(font.getHeight()));
    label.setBounds(x, top, width, height);
}

} // namespace qoru::vael::ui
