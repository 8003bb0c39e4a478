// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SwapListItemObject.h"
#include "toolkit/property/Property.h"
#include "views/lists/ChooserListItem.h"

#include <memory>

namespace qoru::vael::ui {

// A row of the amplifier and effect chooser: the model's thumbnail, its name, and a check icon while
// the row is selected. The name is green (spec::swap::selected_font_color) on the selected row and
// grey otherwise. A 1-point line in spec::global::border_stroke_color runs under every row except
// the last row of a list of 8 or more rows, which the list's own frame closes. Message thread only.
class SwapListItem : public ChooserListItem {
public:
    SwapListItem();
    ~SwapListItem() override;

    // The row object shown; null at start. Each new object's name and thumbnail are bound; the
    // previous object's bindings end. Null keeps the last name and thumbnail.
    Property<std::shared_ptr<SwapListItemObject>> item;

    // Thumbnail (44 x 44) at x 15, centred vertically; name at (72, 21), 20 high, 39 points short
    // of the right edge; the 26-point check icon 13 points in from the right, centred vertically.
    void resized() override;

private:
    void show(const std::shared_ptr<SwapListItemObject>& object);
    void updateBorder();
};

} // namespace qoru::vael::ui
