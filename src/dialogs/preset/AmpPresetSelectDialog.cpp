// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/AmpPresetSelectDialog.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Builds the slot chooser by sizing the dialog, handing the rows to the shared list base and
// placing the list with the given slot, then adding the buttons and bringing the selection into
// view.
constexpr int width = 448;
constexpr int height = 703;
const juce::Rectangle<int> labelBounds { 18, 70, 340, 20 };
constexpr int listX = 18;
constexpr int listY = 96;
// The list ends this far above the bottom edge, clear of the buttons.
constexpr int listBottomGap = 101;

} // namespace

AmpPresetSelectDialog::AmpPresetSelectDialog(Resources& resources, interface::AmpIndex slot,
    const std::vector<std::shared_ptr<PresetListItemObject>>& rows, const std::string& headerTitle)
    : SlotListDialogComponent(resources, spec::settings::qa_dialog_list_label)
{
    setBounds(0, 0, width, height);
    addHeaderTitle(headerTitle, true);
    setupPresets(rows);
    // Needs the bounds set above: the list is 448 - 2 * 18 = 412 wide and 703 - 96 - 101 = 506
    // high, so it ends at y 602.
    placeList(
        slot, labelBounds, { listX, listY, getWidth() - 2 * listX, getHeight() - listY - listBottomGap });
    initializeButtons();
    updateConfirm();
    revealSelection();
}

AmpPresetSelectDialog::~AmpPresetSelectDialog() = default;

void AmpPresetSelectDialog::initializeButtons()
{
    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::dialogs::save_text, true);
}

} // namespace qoru::vael::ui
