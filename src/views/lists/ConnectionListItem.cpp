// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/ConnectionListItem.h"

#include "toolkit/property/Bind.h"
#include "toolkit/style/Connection.h"

namespace qoru::vael::ui {

namespace {

// Lays out and fills one framed row of the amplifier chooser. Setting `item` runs show(), which
// swaps the bindings and the name, while setting `row` chooses the border. The two are
// independent, so a re-used row needs both set.
constexpr int pictureX = 15;
constexpr int pictureSize = 44;
constexpr int nameX = 73;
constexpr int nameRightTrim = 70;
constexpr int iconSize = 26;

} // namespace

ConnectionListItem::ConnectionListItem()
    : ChooserListItem(spec::connection::selected_font_color, spec::connection::unselected_font_color)
{
    borderColour.set(spec::connection::list_item_border_color);
    // Both connections join members of the row, so neither needs keeping.
    bind(row, *this, [](ConnectionListItem& self, int index) {
        // Row 0 draws all four sides and row 1 leaves out its top, because the bottom line of row
        // 0 already separates them; drawing both would double the line.
        self.border.set({ index == 0 ? 1 : 0, 1, 1, 1 });
    });
    nameLabel_.setFont(spec::connection::list_item_font());
    item.connect([this](const std::shared_ptr<ConnectionListItemObject>& object) { show(object); });
}

ConnectionListItem::~ConnectionListItem() = default;

void ConnectionListItem::show(const std::shared_ptr<ConnectionListItemObject>& object)
{
    // Cleared before the null test, so that a null object also ends the old picture binding.
    bindings_.clear();
    if (object == nullptr)
        return;
    const std::string& name = object->device.value().name;
    nameLabel_.setText(
        juce::String::fromUTF8(name.data(), static_cast<int>(name.size())), juce::sendNotification);
    bindings_.bind(object->image, image_);
}

void ConnectionListItem::resized()
{
    ChooserListItem::resized();
    const int w = getWidth();
    const int h = getHeight();
    // In a 60-point row the inset is (60 - 26) / 2 = 17, so the icon starts 17 + 26 = 43 points
    // from the right edge.
    const int inset = (h - iconSize) / 2;
    image_.setBounds(pictureX, h / 2 - pictureSize / 2, pictureSize, pictureSize);
    nameLabel_.setBounds(nameX, 0, w - nameRightTrim, h);
    selectedIcon_.setBounds(w - inset - iconSize, inset, iconSize, iconSize);
}

} // namespace qoru::vael::ui
