// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/SaveAsDialogComponent.h"

#include "toolkit/style/Global.h"
#include "toolkit/style/SaveAs.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Combines a name field with the inherited slot list and allows confirming only when both have a
// usable value. Edits of the name and changes of the selection both end in updateConfirm(), which
// asks the confirmEnabled() override below.
constexpr int width = 448;
constexpr int height = 703;
constexpr int fieldX = 18;
constexpr int fieldY = 76;
constexpr int fieldHeight = 106;
const juce::Rectangle<int> labelBounds { 18, 214, 340, 20 };
constexpr int listY = 240;
// The list ends this far above the bottom edge, clear of the buttons.
constexpr int listBottomGap = 101;

} // namespace

SaveAsDialogComponent::SaveAsDialogComponent(std::shared_ptr<interface::PresetName> name,
    Resources& resources, interface::AmpIndex slot,
    const std::vector<std::shared_ptr<PresetListItemObject>>& rows, const std::string& headerTitle)
    : SlotListDialogComponent(resources, spec::save_as::list_box_label)
    , nameField(std::move(name))
{
    setBounds(0, 0, width, height);
    addHeaderTitle(headerTitle, true);
    nameField.setBounds(fieldX, fieldY, getWidth() - 2 * fieldX, fieldHeight);
    addAndMakeVisible(nameField);
    // The new value is ignored because updateConfirm() rereads the name and the slot together.
    saveableFollowed_ = nameField.saveable.connect([this](const bool&) { updateConfirm(); });
    // The rows go in before placeList() because loading them clears the selection, which would
    // drop the preselected slot. The list then gets 703 - 240 - 101 = 362 points of height and
    // ends at 602.
    setupPresets(rows);
    placeList(
        slot, labelBounds, { fieldX, listY, getWidth() - 2 * fieldX, getHeight() - listY - listBottomGap });
    initializeButtons();
    // Needed once by hand: placeList() selects the slot before it starts listening for selection
    // changes.
    updateConfirm();
    revealSelection();
}

SaveAsDialogComponent::~SaveAsDialogComponent() = default;

std::string SaveAsDialogComponent::presetName() const
{
    return nameField.textForAmp();
}

void SaveAsDialogComponent::initializeButtons()
{
    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::save_as::save_button_title, true);
}

// The constructor's own updateConfirm() call already reaches this override, and nameField exists
// by then.
bool SaveAsDialogComponent::confirmEnabled() const
{
    return SlotListDialogComponent::confirmEnabled() && nameField.saveable.value();
}

} // namespace qoru::vael::ui
