// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/SwapListItem.h"

#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Swap.h"

namespace qoru::vael::ui {

namespace {

constexpr int pictureX = 15;
constexpr int pictureSize = 44;
constexpr int nameX = 72;
constexpr int nameY = 21;
constexpr int nameHeight = 20;
constexpr int nameRightTrim = 111;
constexpr int iconSize = 26;
constexpr int iconFromRight = 39;
// From this many rows on the list's own outline closes the column, so the last row draws no line.
constexpr int rowsClosedByTheList = 8;

} // namespace

SwapListItem::SwapListItem()
    : ChooserListItem(spec::swap::selected_font_color, spec::swap::unselected_font_color)
{
    borderColour.set(spec::global::border_stroke_color);
    updateBorder();
    // The line depends on the row's index and on whether it is the last: a re-used row can change
    // either alone, so both recompute it. Every connection joins members of the row.
    row.connect([this](const int&) { updateBorder(); });
    lastRow.connect([this](const bool&) { updateBorder(); });

    nameLabel_.setFont(Font::defaultFont(14.0f));
    nameLabel_.setBorderSize({});
    item.connect([this](const std::shared_ptr<SwapListItemObject>& object) { show(object); });
}

SwapListItem::~SwapListItem() = default;

void SwapListItem::updateBorder()
{
    const bool closedByTheList = lastRow.value() && row.value() >= rowsClosedByTheList - 1;
    border.set({ 0, 0, closedByTheList ? 0 : 1, 0 });
}

void SwapListItem::show(const std::shared_ptr<SwapListItemObject>& object)
{
    bindings_.clear();
    if (object == nullptr)
        return;
    bindings_.bind(object->name, nameLabel_);
    bindings_.bind(object->image, image_);
}

void SwapListItem::resized()
{
    ChooserListItem::resized();
    const int w = getWidth();
    const int h = getHeight();
    image_.setBounds(pictureX, h / 2 - pictureSize / 2, pictureSize, pictureSize);
    nameLabel_.setBounds(nameX, nameY, w - nameRightTrim, nameHeight);
    selectedIcon_.setBounds(w - iconFromRight, h / 2 - iconSize / 2, iconSize, iconSize);
}

} // namespace qoru::vael::ui
