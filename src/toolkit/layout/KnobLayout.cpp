// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout/KnobLayout.h"

#include <algorithm>
#include <cmath>

namespace qoru::vael::ui {

// Places equally sized items in centred rows. setKnobLayoutBounds() stores the measurements before
// anything is laid out, because resized() reads them, and keeps items per row at 1 or more, since
// the row arithmetic divides by it. resized() then derives each item's row and column from its
// index and asks rowOrigin() for the row's corner.
void KnobLayout::setKnobLayoutBounds(
    juce::Rectangle<int> bounds, int rows, int itemsPerRow, juce::Point<int> itemSize, float gap)
{
    itemWidth_ = itemSize.x;
    itemHeight_ = itemSize.y;
    rows_ = rows;
    itemsPerRow_ = std::max(1, itemsPerRow);
    gap_ = static_cast<int>(std::ceil(gap));
    // setBounds lays out only when the size changes.
    if (getWidth() == bounds.getWidth() && getHeight() == bounds.getHeight())
        resized();
    setBounds(bounds);
}

std::size_t KnobLayout::numberOfRows() const
{
    const std::size_t perRow = static_cast<std::size_t>(itemsPerRow_);
    // Rounds up: 5 items at 3 per row give (5 + 2) / 3 = 2 rows.
    return (components().size() + perRow - 1) / perRow;
}

std::size_t KnobLayout::itemsOnRow(std::size_t row) const
{
    const std::size_t perRow = static_cast<std::size_t>(itemsPerRow_);
    const std::size_t count = components().size();
    const std::size_t before = row * perRow;
    // The test comes first because the unsigned subtraction would wrap for a row past the end.
    return before >= count ? 0 : std::min(perRow, count - before);
}

juce::Point<int> KnobLayout::rowOrigin(std::size_t row, std::size_t itemsInRow) const
{
    const auto n = static_cast<long long>(itemsInRow);
    // In a width of 300, two items 60 wide with gap 3 take 123, and 88.5 is floored to a left edge
    // of 88.
    const auto rowWidth = n * itemWidth_ + std::max(0LL, n - 1) * gap_;
    const auto blockHeight = static_cast<long long>(numberOfRows()) * itemHeight_;
    const auto left = static_cast<int>(std::floor(static_cast<double>(getWidth() - rowWidth) / 2.0));
    const auto top = static_cast<int>(std::ceil(static_cast<double>(getHeight() - blockHeight) / 2.0));
    return { left, top + static_cast<int>(row) * itemHeight_ };
}

void KnobLayout::resized()
{
    const std::size_t perRow = static_cast<std::size_t>(itemsPerRow_);
    const auto& items = components();
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::size_t row = k / perRow;
        const std::size_t column = k % perRow;
        const juce::Point<int> origin = rowOrigin(row, itemsOnRow(row));
        items[k]->setBounds(
            origin.x + static_cast<int>(column) * (itemWidth_ + gap_), origin.y, itemWidth_, itemHeight_);
    }
}

} // namespace qoru::vael::ui
