// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/SlotListDialogComponent.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

namespace {

// Keeps a list view, its model and the confirm button in step. A derived constructor calls
// setupPresets(), then placeList(), then updateConfirm() and, if wanted, revealSelection(). From
// then on each selection change the model announces re-evaluates the virtual confirmEnabled().
constexpr int rowHeight = 44;
constexpr int outlineThickness = 1;

} // namespace

SlotListDialogComponent::SlotListDialogComponent(Resources& resources, const std::string& label)
    : slotModel(resources)
{
    listLabel.setText(
        juce::String::fromUTF8(label.data(), static_cast<int>(label.size())), juce::dontSendNotification);
}

SlotListDialogComponent::~SlotListDialogComponent()
{
    // slotModel is declared after slotList and so is destroyed first; detaching it here keeps the
    // list from holding a pointer to a dead model.
    slotList.setViewModel(nullptr);
}

void SlotListDialogComponent::setupPresets(const std::vector<std::shared_ptr<PresetListItemObject>>& rows)
{
    slotModel.setItems(rows, {});
    slotList.setViewModel(&slotModel);
}

interface::AmpIndex SlotListDialogComponent::selectedSlot() const
{
    return slotModel.singleSelectedRow();
}

bool SlotListDialogComponent::selectedIsEmpty() const
{
    const int row = slotModel.singleSelectedRow();
    const auto& rows = slotModel.items();
    // No selection, an index past the last row and a null row all count as not empty, so a true
    // result means a real row said so.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()
        || rows[static_cast<std::size_t>(row)] == nullptr)
        return false;
    return rows[static_cast<std::size_t>(row)]->empty;
}

void SlotListDialogComponent::placeList(
    interface::AmpIndex slot, juce::Rectangle<int> labelBounds, juce::Rectangle<int> listBounds)
{
    slotList.setBounds(listBounds);
    // Selecting comes before the connection at the end of this method, so the preselection does
    // not reach updateConfirm(); the derived dialog has to call that itself.
    slotModel.selectSingleRow(static_cast<int>(slot.index), false);
    slotList.setRowHeight(rowHeight);
    slotList.setOutlineThickness(outlineThickness);
    listLabel.setFont(spec::dialogs::list_label_font());
    listLabel.setJustificationType(juce::Justification::left);
    listLabel.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    listLabel.setBorderSize({});
    listLabel.setBounds(labelBounds);
    addAndMakeVisible(listLabel);
    addAndMakeVisible(slotList);
    selectionFollowed_ = slotModel.selectionChanged.connect(
        [this](const juce::SparseSet<int>&, bool, bool) { updateConfirm(); });
}

void SlotListDialogComponent::revealSelection()
{
    // With no row chosen, or one the model does not have, the scroll position stays as it is.
    const int row = slotModel.singleSelectedRow();
    if (row >= 0 && row < slotModel.getNumRows())
        slotList.scrollToEnsureRowIsOnscreen(row);
}

void SlotListDialogComponent::updateConfirm()
{
    confirmButton.setEnabled(confirmEnabled());
}

bool SlotListDialogComponent::confirmEnabled() const
{
    // With 3 rows, rows 0 to 2 pass, while -1 and 3 do not.
    const int row = slotModel.singleSelectedRow();
    return row >= 0 && static_cast<std::size_t>(row) < slotModel.items().size();
}

} // namespace qoru::vael::ui
