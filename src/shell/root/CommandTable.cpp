// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/CommandTable.h"

#include "app/App.h"

namespace qoru::vael::ui {

namespace {

// Turns a command id into what the command manager has to know of it: texts, default keys and the
// active flag. describe() refuses ids outside the table, takes the texts from texts_of(), the keys
// from defaultKeys() and, except for the two sign-in commands, the flag from isActive(). Each of
// these is a switch with its own default branch, so a new command needs a place in
// registrationOrder() and a look at every switch. Nothing is remembered between calls: the state
// comes in through the Conditions argument.
struct Texts {
    const char* shortName;
    const char* description;
    const char* category;
};

// The returned pointers refer to string literals, so they stay valid after the call.
Texts texts_of(int id)
{
    switch (id) {
    case CommandTable::updateFirmware:
        return { "Update Firmware", "Update the firmware of your VX amp", "Amp" };
    case CommandTable::browseFirmware:
        return { "Browse Firmware...", "Update the firmware of your VX amp", "Amp" };
    case CommandTable::connectAmp:
        return { "Connect Amp", "Connect to your VX amp", "Amp" };
    case CommandTable::disconnectAmp:
        return { "Disconnect Amp", "Disconnect your VX amp", "Amp" };
    case CommandTable::savePreset:
        return { "Save Preset", "Save changes to your current preset", "Presets" };
    case CommandTable::exportPreset:
        return { "Export Preset", "Export your current preset", "Presets" };
    case CommandTable::clearPreset:
        return { "Clear Preset", "Clear the current preset", "Presets" };
    case CommandTable::renamePreset:
        return { "Rename Preset", "Rename your current preset", "Presets" };
    case CommandTable::login:
        return { "Login to Talsen Connect", "Sign in to your account", "Account" };
    case CommandTable::logout:
        return { "Logout", "Sign out of your account", "Account" };
    case CommandTable::newPreset:
        return { "New Preset", "Create a new preset", "Presets" };
    case CommandTable::copyPreset:
        return { "Copy Preset", "Copy the current preset", "Presets" };
    case CommandTable::pastePreset:
        return { "Paste Preset", "Paste the current preset", "Presets" };
    case CommandTable::duplicatePreset:
        return { "Duplicate Preset to My Amp", "Copy the current present to your amp", "Presets" };
    case CommandTable::backup:
        return { "Backup", "Backup presets and settings to the cloud", "Presets" };
    case CommandTable::undo:
        return { "Undo", "Undo changes to current preset", "Presets" };
    case CommandTable::redo:
        return { "Redo", "Redo changes to current preset", "Presets" };
    case CommandTable::quit:
        return { "Quit", "Close the window and quit the editor", "Application" };
    default:
        // Of the ids describe() lets through, only about ends here: describe() builds its text
        // from the application's name and takes just the category from this entry.
        return { "", "", "Help" };
    }
}

} // namespace

const std::array<int, 19>& CommandTable::registrationOrder()
{
    // The 18 editor commands and quit make 19. The size is part of the type, here and in the
    // header: too small a number does not compile, too large a one leaves zeros at the end.
    static const std::array<int, 19> order { updateFirmware, browseFirmware, connectAmp, disconnectAmp,
        savePreset, exportPreset, renamePreset, login, logout, newPreset, copyPreset, pastePreset,
        duplicatePreset, clearPreset, backup, undo, redo, about, quit };
    return order;
}

bool CommandTable::isActive(int id, const Conditions& c)
{
    // The preset commands act on the preset being edited, which the settings view does not show.
    const bool presetEditable = c.notSettings && c.idle;
    // With canSave set but the settings view open, presetEditable is false and Save is inactive;
    // undo and redo ask only for idle and their own flag, so they can stay active there.
    switch (id) {
    case updateFirmware:
    case browseFirmware:
        return c.idle;
    // Connect and Disconnect read the same flag in opposite senses, so exactly one of them is
    // active.
    case connectAmp:
        return !c.connected;
    case disconnectAmp:
        return c.connected;
    case savePreset:
        return c.canSave && presetEditable;
    case exportPreset:
        return presetEditable;
    case clearPreset:
        return c.canClear && presetEditable;
    case renamePreset:
        return c.canRename && presetEditable;
    case login:
    case logout:
    case about:
    case quit:
        return true;
    case newPreset:
    case copyPreset:
        return c.connected && presetEditable;
    case pastePreset:
        return c.hasContent && presetEditable;
    case duplicatePreset:
        return c.canDuplicate && presetEditable;
    case backup:
        return c.connected && c.idle;
    case undo:
        return c.canUndo && c.idle;
    case redo:
        return c.canRedo && c.idle;
    default:
        return false;
    }
}

juce::Array<juce::KeyPress> CommandTable::defaultKeys(int id)
{
    // Key presses compare their modifiers exactly, so Z with the command key (undo) and Z with
    // command and shift (redo) do not clash.
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;
    switch (id) {
    case savePreset:
        return { juce::KeyPress('s', command, 0) };
    case clearPreset:
        return { juce::KeyPress(juce::KeyPress::deleteKey, command, 0),
            juce::KeyPress(juce::KeyPress::backspaceKey, command, 0) };
    case renamePreset:
        return { juce::KeyPress('r', command, 0) };
    case newPreset:
        return { juce::KeyPress('n', command, 0) };
    case copyPreset:
        return { juce::KeyPress('c', command, 0) };
    case pastePreset:
        return { juce::KeyPress('v', command, 0) };
    case duplicatePreset:
        return { juce::KeyPress('s', commandShift, 0) };
    case undo:
        return { juce::KeyPress('z', command, 0) };
    case redo:
        return { juce::KeyPress('z', commandShift, 0) };
    case quit:
        return { juce::KeyPress('q', command, 0) };
    default:
        return {};
    }
}

bool CommandTable::describe(int id, const Conditions& conditions, juce::ApplicationCommandInfo& info)
{
    // Checked before info is touched, as the switches would give an unknown id empty texts rather
    // than fail.
    if (!contains(id))
        return false;
    const auto texts = texts_of(id);
    // setInfo() overwrites the flags with 0, which means enabled. setActive() therefore has to
    // follow it, and login and logout, which skip that call, end up enabled.
    if (id == about) {
        const auto text = "About " + juce::String(App::name());
        info.setInfo(text, text, texts.category, 0);
    } else {
        info.setInfo(texts.shortName, texts.description, texts.category, 0);
    }
    info.defaultKeypresses = defaultKeys(id);
    // The sign-in commands carry no rule: they are active whether or not someone is signed in.
    if (id != login && id != logout)
        info.setActive(isActive(id, conditions));
    return true;
}

} // namespace qoru::vael::ui
