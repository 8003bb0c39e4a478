// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/list/SlotListItem.h"

#include "toolkit/layout/Baseline.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"
#include "toolkit/style/PresetList.h"
#include "toolkit/style/SaveAs.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Lays out a slot row from a number, a name and a check icon, placed by the fixed distances below.
// The constructor ties the row's properties to these parts, so setting row, selected or the text
// colours later updates them without further calls. preset supplies the slot and its texts and
// then lays the row out again; the icon's picture arrives separately through setSelectedIcon.
constexpr int textBaseline = 28;
constexpr int numberX = 16;
constexpr int numberWidth = 29;
constexpr int nameX = 53;
constexpr int nameRightMargin = 16;
constexpr int iconSize = 26;
constexpr int iconRightInset = 13;

} // namespace

SlotListItem::SlotListItem()
    : ListItem(spec::save_as::selected_font_color, spec::save_as::unselected_font_color)
{
    borderColour.set(spec::global::border_stroke_color);
    // Starts with the top line present; the connection below removes it for row 0 and restores it
    // when the same component is given another row.
    border.set({ 1, 0, 0, 0 });
    // Every connection below joins members of the row, so none needs keeping.
    row.connect([this](const int& index) { border.set({ index != 0 ? 1 : 0, 0, 0, 0 }); });

    numberLabel_.setFont(spec::preset_list::slot_number_font());
    numberLabel_.setJustificationType(spec::preset_list::slot_number_justification);
    bind(textColours, numberLabel_);
    addAndMakeVisible(numberLabel_);

    nameLabel_.setFont(spec::nav::label_font());
    nameLabel_.setJustificationType(spec::preset_list::label_justitfication);
    bind(textColours, nameLabel_);
    addAndMakeVisible(nameLabel_);

    // Added without being made visible: whether the icon shows is left to its binding to selected.
    addChildComponent(selectedIcon_);
    bind(selected, selectedIcon_, [](DrawableComponent& icon, bool shown) { icon.setVisible(shown); });

    // The row itself lets clicks through to what lies behind it, but its children can still be
    // hit.
    setInterceptsMouseClicks(false, true);
}

SlotListItem::~SlotListItem() = default;

void SlotListItem::preset(interface::AmpIndex index, juce::String name)
{
    index_ = index;
    name_ = std::move(name);
    // presetNumberString reads index_, so the index has to be stored before this call.
    numberLabel_.setText(presetNumberString(), juce::dontSendNotification);
    nameLabel_.setText(name_, juce::dontSendNotification);
    resized();
}

juce::String SlotListItem::presetNumberString() const
{
    // Padding only adds zeros and never cuts: index 4 gives 05, index 11 gives 12.
    return juce::String(index_.index + 1).paddedLeft('0', 2);
}

void SlotListItem::setSelectedIcon(std::unique_ptr<juce::Drawable> icon)
{
    selectedIcon_.drawable(std::move(icon));
}

void SlotListItem::resized()
{
    ListItem::resized();
    layout_baseline(numberLabel_, textBaseline, numberX, numberWidth);
    layout_baseline(nameLabel_, textBaseline, nameX, getWidth() - nameX - nameRightMargin);
    // In a row 300 wide and 44 high the icon lands at x = 300 - 26 - 13 = 261 and y = 22 - 13 = 9.
    selectedIcon_.setBounds(
        getWidth() - iconSize - iconRightInset, getHeight() / 2 - iconSize / 2, iconSize, iconSize);
}

} // namespace qoru::vael::ui
