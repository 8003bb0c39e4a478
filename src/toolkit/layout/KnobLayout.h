// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/layout/OrderedLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace qoru::vael::ui {

// An ordered layout of equally sized items (the knobs of an amplifier or pedal) in centred rows:
// items fill rows of itemsPerRow in the order added, rows are stacked without space between them,
// each row (a shorter last row too) is centred horizontally with `gap` between neighbours, and the
// block of rows is centred vertically. Message thread only.
class KnobLayout : public OrderedLayout {
public:
    // Stores the arrangement (itemsPerRow below 1 counts as 1; the gap is rounded up to whole
    // points) and gives the layout `bounds`; lays the items out even when the size is unchanged.
    // `rows` is kept for the caller and not used for placing.
    void setKnobLayoutBounds(
        juce::Rectangle<int> bounds, int rows, int itemsPerRow, juce::Point<int> itemSize, float gap);

    // The item count divided by items per row, rounded up.
    std::size_t numberOfRows() const;
    // The items on `row`: items per row, fewer on the last row, 0 past it.
    std::size_t itemsOnRow(std::size_t row) const;
    // The top-left corner of the first item of `row` when it holds `itemsInRow` items.
    juce::Point<int> rowOrigin(std::size_t row, std::size_t itemsInRow) const;

    void resized() override;

private:
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int rows_ = 0;
    int itemsPerRow_ = 1;
    int gap_ = 0;
};

} // namespace qoru::vael::ui
