// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/DraggableListItem.h"

#include "toolkit/style/PresetList.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Turns a drag over a row into an insert line and a drop into a reorder report. The drag callbacks
// keep the two line flags current and paint reads them. The line and the reported index both come
// from insertsBefore, so a drop lands where the line was for that position.
constexpr int dragAutoRepeatMilliseconds = 16;
constexpr int autoScrollMaximumSpeed = 8;
constexpr int insertLineHeight = 2;

// The range is tested before the cast because converting an out-of-range double to int is
// undefined. The cast drops the fraction, so 2.7 gives 2. Other kinds of value, strings and
// booleans among them, are refused.
bool whole_number_in_range(const juce::var& value, int& out)
{
    if (value.isInt()) {
        out = static_cast<int>(value);
        return true;
    }
    if (value.isInt64() || value.isDouble()) {
        const double number = static_cast<double>(value);
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(number);
        return true;
    }
    return false;
}

} // namespace

std::vector<int> dragged_rows(const juce::var& description)
{
    const juce::Array<juce::var>* elements = description.getArray();
    if (elements == nullptr)
        return {};
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(elements->size()));
    for (const juce::var& element : *elements) {
        int row = 0;
        // One bad element discards the rows already read: [3, "x"] gives no rows, not row 3.
        if (!whole_number_in_range(element, row))
            return {};
        rows.push_back(row);
    }
    return rows;
}

DraggableListItem::DraggableListItem(juce::Colour selectedText, juce::Colour unselectedText)
    : ListItem(selectedText, unselectedText)
{
}

DraggableListItem::~DraggableListItem() = default;

void DraggableListItem::beginReorder(juce::Point<int>, const juce::MouseEvent& event)
{
    juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Once the listener has started a drag, further calls stop here and don't emit dragStarted
    // again.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    dragStarted(row.value(), event);
    beginDragAutoRepeat(dragAutoRepeatMilliseconds);
}

bool DraggableListItem::insertsBefore(juce::Point<int> position) const
{
    // In a row 62 points high, y 30 of row 0 inserts before it and y 31 after it.
    return row.value() == 0 && position.y < getHeight() / 2;
}

void DraggableListItem::updateInsertLines(const SourceDetails& details)
{
    insertAbove_ = insertsBefore(details.localPosition);
    insertBelow_ = !insertAbove_;
    repaint();
}

void DraggableListItem::hideInsertLines()
{
    insertBelow_ = false;
    insertAbove_ = false;
    repaint();
}

void DraggableListItem::paint(juce::Graphics& g)
{
    ListItem::paint(g);
    if (!insertBelow_ && !insertAbove_)
        return;
    g.setColour(spec::preset_list::move_insert_color);
    g.fillRect(0, insertBelow_ ? getHeight() - insertLineHeight : 0, getWidth(), insertLineHeight);
}

bool DraggableListItem::isInterestedInDragSource(const SourceDetails&)
{
    return true;
}

void DraggableListItem::itemDragEnter(const SourceDetails& details)
{
    updateInsertLines(details);
}

void DraggableListItem::itemDragMove(const SourceDetails& details)
{
    updateInsertLines(details);
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>()) {
        // The drag position is relative to this row, while autoScroll measures from the viewport's
        // edges.
        const juce::Point<int> inViewport = viewport->getLocalPoint(this, details.localPosition);
        viewport->autoScroll(inViewport.x, inViewport.y, getHeight() / 2, autoScrollMaximumSpeed);
    }
}

void DraggableListItem::itemDragExit(const SourceDetails&)
{
    hideInsertLines();
}

void DraggableListItem::itemDropped(const SourceDetails& details)
{
    std::vector<int> rows = dragged_rows(details.description);
    // The index counts positions before the dragged rows are taken out: a drop on row 4 reports 5,
    // even when row 1 is among them.
    const int insertIndex = insertsBefore(details.localPosition) ? 0 : row.value() + 1;
    // A listener may rebuild the list and with it this row.
    const juce::Component::SafePointer<DraggableListItem> self(this);
    rowsDropped(std::move(rows), insertIndex);
    // The listener may have deleted this row, so its members are touched only while the pointer
    // still holds.
    if (self != nullptr)
        hideInsertLines();
}

bool DraggableListItem::shouldDrawDragImageWhenOver()
{
    return true;
}

} // namespace qoru::vael::ui
