// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Screenshot.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace qoru::e2e::layout {

// Where the editor's controls are in its main window at the start size the scenarios' screen gives it
// (1440 x 880: the 24-pixel menu bar over the 1440 x 856 main area). Positions are the window's own
// pixels. The main area: the left column (428 wide: the bank list, 172, beside the preset list, 256)
// and the content beside it; both start with a 76-pixel header under the menu bar.
inline constexpr int menuBarHeight = 24;
inline constexpr int headerHeight = 76;
inline constexpr int leftColumnWidth = 428;
inline constexpr int bankColumnWidth = 172;
inline constexpr int presetColumnWidth = 256;
inline constexpr int presetRowHeight = 44;
inline constexpr int windowWidth = 1440;
inline constexpr int windowHeight = 880;

/// The content beside the left column, under its header: the signal chain, the no-amplifier screen.
inline constexpr Area content { leftColumnWidth, menuBarHeight + headerHeight, windowWidth - leftColumnWidth,
    windowHeight - menuBarHeight - headerHeight };

/// The middle of the preset list's row `row` while the list is scrolled to its top.
inline constexpr Point presetRow(int row)
{
    return { bankColumnWidth + presetColumnWidth / 2,
        menuBarHeight + headerHeight + row * presetRowHeight + presetRowHeight / 2 };
}

/// The bank list's first row, "My Amp Presets" (rows of 60 under the menu bar), and its "Settings"
/// item at the foot of the left column.
inline constexpr Point ampPresetsItem { bankColumnWidth / 2, menuBarHeight + 30 };
inline constexpr Point factoryPresetsItem { bankColumnWidth / 2, menuBarHeight + 90 };
/// The bank list's "Settings" item at the foot of the left column.
inline constexpr Point settingsItem { 80, 798 };

/// The move handle of a preset row in the list's edit mode, at the row's right end.
inline constexpr Point presetHandle(int row)
{
    return { 397, presetRow(row).y };
}

/// The menu bar's Edit menu and its items: Undo, Redo, (a line), Copy Preset, Paste Preset.
inline constexpr Point editMenu { 74, 11 };
inline constexpr Point editMenuItem(int item)
{
    return { 115, item < 2 ? 37 + 23 * item : 93 + 23 * (item - 2) };
}

/// The menu bar's Help menu and its one item, About.
inline constexpr Point helpMenu { 128, 11 };
inline constexpr Point helpMenuAbout { 231, 37 };
/// The about window (640 x 540): the "Licensing" link of its footer.
inline constexpr Point aboutLicensingLink { 52, 519 };

/// The content header's buttons at its right end: Save, More Options, previous and next preset.
inline constexpr Point saveButton { 1237, menuBarHeight + 37 };
inline constexpr Point optionsButton { 1301, menuBarHeight + 37 };
/// The items of the Save menu (Save, Save As) under its button, and the Save As button that stands
/// in its place while a factory preset is auditioned.
inline constexpr Point saveMenuItem(int item)
{
    return { 1160, 112 + 45 * item };
}
inline constexpr Point saveAsButton { 1285, menuBarHeight + 38 };
/// The items of the More Options menu, which opens under its button: Rename Preset, Duplicate Preset
/// to My Amp, Clear Preset.
inline constexpr Point optionsMenuItem(int item)
{
    return { 1240, 112 + 44 * item };
}
/// Dialogs stand in the middle of the window over a dimmed window.
inline constexpr Point dialogCentre { windowWidth / 2, windowHeight / 2 };
/// The buttons of the dialog that says the amplifier went away: Dismiss left, Rescan right.
inline constexpr Point disconnectedDismiss { dialogCentre.x - 90, 666 };
inline constexpr Point disconnectedRescan { dialogCentre.x + 90, 666 };
/// The chooser of an amplifier among several: its list (rows of 62) and its Connect button.
inline constexpr Point chooserRow(int row)
{
    return { 669, 423 + 62 * row };
}
inline constexpr Point chooserConnect { dialogCentre.x + 90, 726 };
/// The firmware dialogs (update required, update mode found): their confirming button (Next, Yes).
inline constexpr Point firmwareDialogConfirm { dialogCentre.x + 90, 707 };
/// The Yes of the taller questions (paste over a preset).
inline constexpr Point questionYesTall { dialogCentre.x + 90, 542 };
/// The rename dialog's buttons: Cancel left, Save right.
inline constexpr Point renameCancel { dialogCentre.x - 90, dialogCentre.y + 101 };
inline constexpr Point renameConfirm { dialogCentre.x + 90, dialogCentre.y + 101 };
/// The buttons of a question (clear this preset?): Cancel left, Yes right.
inline constexpr Point questionCancel { dialogCentre.x - 90, dialogCentre.y + 83 };
inline constexpr Point questionYes { dialogCentre.x + 90, dialogCentre.y + 83 };
/// The choice of the amplifier model for a new preset: its list (rows of 44) and the Done button.
inline constexpr Point ampChoiceRow(int row)
{
    return { 640, 224 + 44 * row };
}
inline constexpr Point ampChoiceDone { dialogCentre.x, 744 };
/// The slot dialogs (new, save as, duplicate): the two name lines at the top, the list of the 60
/// slots (rows of 44, eight shown), the buttons at the foot.
inline constexpr Point slotDialogLine(int line)
{
    return { 611 + 215 * line, 229 };
}
inline constexpr Point slotDialogRow(int row)
{
    return { 611, 352 + 44 * row };
}
inline constexpr Point slotDialogCancel { dialogCentre.x - 90, 744 };
inline constexpr Point slotDialogConfirm { dialogCentre.x + 90, 744 };
/// The rename dialog's two name fields.
inline constexpr Point renameLine(int line)
{
    return { dialogCentre.x - 100 + 198 * line, dialogCentre.y + 11 };
}
/// The preset column header's New Preset button ("+") and the edit-list button beside it.
inline constexpr Point newPresetButton { 351, menuBarHeight + 37 };
inline constexpr Point editListButton { 399, menuBarHeight + 37 };

/// The no-amplifier screen's "Rescan" button, centred under its picture.
inline constexpr Area rescanButton { 875, 675, 120, 50 };
inline constexpr Rgb rescanGreen { 39, 146, 94 };

/// Whether a dialog is open: the overlay under every dialog greys the window, which shows in the bank
/// column's empty middle (dark without it).
inline constexpr Point overlayProbe { 10, 500 };
inline bool dialog_open(const Screenshot& window)
{
    return window.pixel(overlayProbe).near({ 57, 58, 58 }, 10);
}
inline bool no_dialog(const Screenshot& window)
{
    return window.pixel(overlayProbe).near({ 20, 24, 25 }, 8);
}

/// Whether the content beside the left column shows a signal chain: the overview's pedals and
/// amplifier across its middle, where the background alone would be one colour.
inline bool shows_chain(const Screenshot& window)
{
    const Area strip { content.x, 430, content.width, 120 };
    return window.shareNear(strip, { 21, 25, 27 }, 6) < 0.75;
}

/// The overview's chain of a preset of five nodes (stomp, mod, amp, delay, reverb) across the middle
/// of the content: the amplifier in the middle, the stomp box first, the delay right of the amplifier.
inline constexpr Point overviewStomp { 605, 481 };
inline constexpr Point overviewAmp { 931, 481 };
inline constexpr Point overviewDelay { 1162, 481 };

/// The effect detail of an amplifier of five knobs (gain, bass, middle, treble, volume): the knobs in
/// a row on its control panel.
inline constexpr Point ampKnob(int knob)
{
    return { 718 + 106 * knob, 356 };
}

/// The effect detail of a pedal: its footswitch (the bypass), and the swap button at the top right of
/// every detail.
inline constexpr Point pedalFootswitch { 934, 668 };
inline constexpr Point swapButton { 1360, 185 };

/// The change-effect dialog: the models of the node's kind in rows of 44, None first; Done.
inline constexpr Point changeEffectRow(int row)
{
    return { 640, 224 + 44 * row };
}
inline constexpr Point changeEffectDone { dialogCentre.x + 90, 744 };

/// Whether the picture of the window shows the no-amplifier screen (its green Rescan button).
inline bool shows_no_amp(const Screenshot& window)
{
    return window.shareNear(rescanButton, rescanGreen, 10) > 0.5;
}

/// The settings view: its page column (682 wide) stands 37 pixels into the 1012-pixel content
/// beside the left column, from the top of the main area; its rows, top to bottom, are the account
/// (72 + 58), the amplifier's group header (72), USB connection (58), tuner (58), footswitch (44),
/// USB gain (58) and backup (44).
inline constexpr int settingsLeft = leftColumnWidth + 37;
inline constexpr int settingsWidth = 682;
inline constexpr int settingsRowCentre(int top, int height)
{
    return menuBarHeight + top + height / 2;
}
inline constexpr Point accountRow { settingsLeft + settingsWidth / 2, settingsRowCentre(72, 58) };
inline constexpr Point backupRow { settingsLeft + settingsWidth / 2, settingsRowCentre(420, 44) };
/// The account row's buttons while signed in.
inline constexpr Point signOutButton { 1097, 123 };
/// The backup page: its Create a Backup button at the foot.
inline constexpr Point createBackup { settingsLeft + settingsWidth / 2, 798 };
/// The backup name dialog: its one field and Save.
inline constexpr Point backupName { dialogCentre.x, 440 };
inline constexpr Point backupSave { dialogCentre.x + 90, 542 };
/// The backup page's list of the account's backups for this amplifier, under the page's header.
inline constexpr Point backupListRow(int row)
{
    return { settingsLeft + 200, 108 + 44 * row };
}
/// A backup's page: Restore over Delete.
inline constexpr Point restoreButton { settingsLeft + settingsWidth / 2, 723 };
inline constexpr Point deleteButton { settingsLeft + settingsWidth / 2, 780 };
/// The confirming button of the questions before a restore or a deletion.
inline constexpr Point confirmDestructive { dialogCentre.x + 90, 688 };
/// The back arrow of a settings page's header.
inline constexpr Point pageBack { settingsLeft + 22, menuBarHeight + 32 };
inline constexpr Point tunerActivate { settingsLeft + settingsWidth - 49, settingsRowCentre(260, 58) };
inline constexpr Point footswitchRow { settingsLeft + settingsWidth / 2, settingsRowCentre(318, 44) };
/// The quick-access page: its header (65), then per bank of four a bank header (48) and the slots
/// (74 each), each with its preset button (160 x 48, 54 from the left, 13 from the top).
inline constexpr Point quickAccessSlot(int slot)
{
    const int bank = slot / 4;
    const int top = menuBarHeight + 65 + (bank + 1) * 48 + slot * 74;
    return { settingsLeft + 54 + 80, top + 13 + 24 };
}
/// The chooser of a slot's preset: the 60 presets in rows of 44, its Save button.
inline constexpr Point qaChooserRow(int row)
{
    return { 620, 208 + 44 * row };
}
inline constexpr Point qaChooserSave { dialogCentre.x + 90, 743 };
/// The tuner's dialog while the tuner is on, and its Deactivate button.
inline constexpr Point tunerDeactivate { dialogCentre.x, 542 };
/// The USB gain slider (100 wide, 238 from the row's right end) runs from -15 to +15 dB over its
/// middle 80 pixels.
inline Point usbGainAt(float decibels)
{
    const int trackLeft = settingsLeft + settingsWidth - 238 + 10;
    return { trackLeft + static_cast<int>(std::lround((decibels + 15.0f) / 30.0f * 80.0f)),
        settingsRowCentre(362, 58) };
}

/// Whether the picture shows the settings list: its rows' grey where the tuner row stands, under the
/// window's background where its first section header stands (a page of the settings is grey there).
inline bool shows_settings(const Screenshot& window)
{
    return window.shareNear({ settingsLeft + 20, tunerActivate.y - 20, 300, 40 }, { 43, 47, 48 }, 6) > 0.8
        && window.shareNear({ settingsLeft + 200, menuBarHeight + 10, 300, 30 }, { 21, 25, 27 }, 6) > 0.8;
}

/// An amplifier state ("state <id>") after the editor's synchronisation: open, no phase open, and more
/// commands received than the 60 presets.
inline bool synchronised(const nlohmann::json& amp)
{
    return amp["open"] == true && amp["phases"].empty() && amp["received"].get<int>() > 60;
}

} // namespace qoru::e2e::layout
