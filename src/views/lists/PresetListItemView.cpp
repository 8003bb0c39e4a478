// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/PresetListItemView.h"

#include "assets/Resources.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/mouse/DraggingHandCursor.h"
#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"
#include "toolkit/style/PresetList.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Shows one preset's number and name and turns the use of its handles into calls on the row
// object. The list model pushes state in through preset(), setDirty() and setEditing(), which
// store it in the row; resized() and updateDirtyColors() then work from the stored values, so
// either can run again at any time. In the other direction, clear requests, drops and drag starts
// read presetObject at the moment they happen. A re-used row therefore reports to its current
// object.
constexpr int textBaseline = 28;
constexpr int slotX = 16;
constexpr int slotWidth = 29;
// The number ends at 16 + 29 = 45, which leaves 8 points before the name.
constexpr int nameX = 53;
constexpr int nameRightMargin = 16;
// How far the texts move right while the handles are shown.
constexpr int editingShift = 31;
constexpr int clearX = 16;
constexpr int clearSize = 19;
constexpr int moveSize = 13;
// Measured to the handle's left edge: 13 points of handle plus a 16-point margin.
constexpr int moveFromRight = 29;
// While the move handle is shown the name stops this far before it, so a long name never runs
// under the handle.
constexpr int nameToHandleGap = 6;
constexpr int handleEdgeIndent = 2;

} // namespace

PresetListItemView::PresetListItemView()
    : PresetListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
{
    borderColour.set(spec::global::border_stroke_color);
    border.set({ 1, 0, 0, 0 });
    // Every connection below joins members of the row, so none needs keeping.
    presetObject.connect([this](const std::shared_ptr<PresetListItemObject>&) { refresh(); });

    slotLabel_.setFont(spec::preset_list::slot_number_font());
    slotLabel_.setJustificationType(spec::preset_list::slot_number_justification);
    slotLabel_.setBorderSize({});
    slotLabel_.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(slotLabel_);

    nameLabel_.setFont(spec::nav::label_font());
    nameLabel_.setJustificationType(spec::preset_list::label_justitfication);
    nameLabel_.setBorderSize({});
    nameLabel_.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel_);

    // Both texts follow the selection's colour unless the preset is changed: the red mark wins, so
    // a selected changed preset still shows that it is changed.
    bind(textColours, *this, [](PresetListItemView& self, const juce::Colour&) { self.updateDirtyColors(); });

    clearHandle_.setTooltip(spec::preset_list::left_delete_button_tooltip_text);
    clearHandle_.setDrawBackground(false);
    clearHandle_.setEdgeIndent(handleEdgeIndent);
    // Reads slot_ when clicked, so a re-used row asks to clear the slot it shows now.
    clearHandle_.onClick = [this] {
        if (const auto& object = presetObject.value())
            object->clearRequested(slot_);
    };

    moveHandle_.setTooltip(spec::preset_list::move_button_tooltip_text);
    moveHandle_.setDrawBackground(false);
    moveHandle_.setEdgeIndent(handleEdgeIndent);
    moveHandle_.setMouseCursor(dragging_hand_cursor());
    moveHandle_.mouseDownHandler = [this](const juce::MouseEvent& event) {
        // The event arrives in the handle's coordinates and is converted to the row's. A press at
        // (250, 20) in the row then gives the offset (-250, -20), which is the row's top left
        // corner as seen from the press point.
        const juce::MouseEvent inRow = event.getEventRelativeTo(this);
        beginReorder({ -inRow.getMouseDownX(), -inRow.getMouseDownY() }, inRow);
    };
    addChildComponent(moveHandle_);

    // `rows` is taken by value so that it can be moved on to the object's signal.
    rowsDropped.connect([this](std::vector<int> rows, int insertIndex) {
        if (const auto& object = presetObject.value())
            object->rowsDropped(std::move(rows), insertIndex);
    });
    dragStarted.connect([this](int index, const juce::MouseEvent& event) {
        if (const auto& object = presetObject.value())
            object->dragStarted(index, event);
    });

    // Both handles are added hidden; resized() shows them while editing.
    addChildComponent(clearHandle_);
    // The labels refuse clicks too, so a press outside the handles goes to what lies behind the
    // row.
    setInterceptsMouseClicks(false, true);
}

PresetListItemView::~PresetListItemView() = default;

void PresetListItemView::preset(const interface::AmpIndex& slot, const juce::String& name)
{
    slot_ = slot;
    name_ = name;
    // presetNumberString() reads slot_, so the slot has to be stored first.
    slotLabel_.setText(presetNumberString(), juce::dontSendNotification);
    nameLabel_.setText(name_, juce::dontSendNotification);
    resized();
}

juce::String PresetListItemView::presetNumberString() const
{
    // The padding sets a least width and cuts nothing off: index 8 gives 09, and index 104 would
    // give 105.
    return juce::String(slot_.index + 1).paddedLeft('0', 2);
}

void PresetListItemView::setDirty(bool dirty)
{
    dirty_ = dirty;
    // The colours are chosen from dirty_, so the flag is stored before this call.
    updateDirtyColors();
    slotLabel_.repaint();
    nameLabel_.repaint();
}

void PresetListItemView::updateDirtyColors()
{
    const juce::Colour colour = dirty_ ? juce::Colours::red : textColours.value();
    slotLabel_.setColour(juce::Label::textColourId, colour);
    nameLabel_.setColour(juce::Label::textColourId, colour);
}

void PresetListItemView::setEditing(bool editing)
{
    // The mode starts as false, so a first call with false does nothing. Skipping equal values
    // saves a layout each time the list updates the row.
    if (editing == editing_)
        return;
    editing_ = editing;
    resized();
}

void PresetListItemView::refresh()
{
    // Without an object there is no registry to ask, so the handles keep their last pictures.
    const auto& object = presetObject.value();
    if (object == nullptr)
        return;
    const auto clear = object->resources.getDrawableForKey(spec::preset_list::left_delete_button_key);
    clearHandle_.setImages(clear.get());
    const auto move = object->resources.getDrawableForKey(spec::preset_list::move_button_key);
    moveHandle_.setImages(move.get());
}

void PresetListItemView::resized()
{
    PresetListItem::resized();
    const int w = getWidth();
    const int h = getHeight();
    const int shift = editing_ ? editingShift : 0;
    layout_baseline(slotLabel_, textBaseline, slotX + shift, slotWidth);
    // In a 300-point row the name normally runs from 53 to 284, a width of 231. While editing it
    // starts at 84 and ends at 300 - 29 - 6 = 265, a width of 181. The shift is subtracted from
    // the width as well, or the moved name would run under the handle.
    const int nameRight = editing_ ? w - moveFromRight - nameToHandleGap : w - nameRightMargin;
    layout_baseline(nameLabel_, textBaseline, nameX + shift, nameRight - nameX - shift);
    // Visibility is set here, so a change of editing_ needs only a call of resized() to take full
    // effect.
    clearHandle_.setVisible(editing_);
    moveHandle_.setVisible(editing_);
    if (editing_) {
        // Halves are rounded down separately: in a 44-point row the clear handle sits at y 22 - 9
        // = 13 and the move handle at 22 - 6 = 16.
        clearHandle_.setBounds(clearX, h / 2 - clearSize / 2, clearSize, clearSize);
        moveHandle_.setBounds(w - moveFromRight, h / 2 - moveSize / 2, moveSize, moveSize);
    }
}

} // namespace qoru::vael::ui
