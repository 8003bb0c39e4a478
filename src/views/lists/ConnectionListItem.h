// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ConnectionListItemObject.h"
#include "toolkit/property/Property.h"
#include "views/lists/ChooserListItem.h"

#include <memory>

namespace qoru::vael::ui {

// A row of the amplifier chooser: the amplifier's picture, its name, and a check icon while the row
// is selected. The name is green (spec::connection::selected_font_color) on the selected row and
// grey otherwise. The rows form one framed column: every row has 1-point lines in
// spec::connection::list_item_border_color left, right and at the bottom, row 0 also at the top.
// Message thread only.
class ConnectionListItem : public ChooserListItem {
public:
    ConnectionListItem();
    ~ConnectionListItem() override;

    // The row object shown; null at start. A new object sets the name once (later changes of its
    // `device` do not reach the label) and binds the picture; the previous object's bindings end.
    // Null keeps the last name and picture.
    Property<std::shared_ptr<ConnectionListItemObject>> item;

    // Picture (44 x 44) at x 15, centred vertically; name from x 73 over the full height; the
    // 26-point check icon as far from the right edge as from the top.
    void resized() override;

private:
    void show(const std::shared_ptr<ConnectionListItemObject>& object);
};

} // namespace qoru::vael::ui
