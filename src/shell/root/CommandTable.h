// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qoru::vael::ui {

// The editor's application commands: their ids, texts, categories, default keys and the rule that
// makes each one active. The root component is the target that performs them; this table only
// describes them, from a snapshot of the conditions the rules read, so it can be checked without a
// window.
//
// Keys use the framework's command modifier (Ctrl on Linux, Cmd on macOS) and its symbolic key
// codes. Besides the editor's commands 1000 to 1017 the table holds the framework's standard quit
// command, always active, on the command modifier with Q: it runs the same quit as the window's
// close (where the system's own application menu offers none). Message thread only (the texts are
// built on each call).
class CommandTable {
public:
    enum Id : int {
        updateFirmware = 1000,
        browseFirmware = 1001,
        connectAmp = 1002,
        disconnectAmp = 1003,
        savePreset = 1004,
        exportPreset = 1005,
        clearPreset = 1006,
        renamePreset = 1007,
        login = 1008,
        logout = 1009,
        newPreset = 1010,
        copyPreset = 1011,
        pastePreset = 1012,
        duplicatePreset = 1013,
        backup = 1014,
        undo = 1015,
        redo = 1016,
        about = 1017,
        quit = juce::StandardApplicationCommandIDs::quit,
    };
    // The range of the editor's own commands; quit lies outside it.
    static constexpr int firstId = updateFirmware;
    static constexpr int lastId = about;

    // What the active rules read, taken when the framework asks.
    struct Conditions {
        // The amplifier is connected.
        bool connected = false;
        // The amplifier is in no modal state (sync, backup, restore, tuner, factory restore, busy).
        bool idle = true;
        // The settings view is not the current view.
        bool notSettings = true;
        // The signal chain's flags.
        bool canSave = false;
        bool canRename = false;
        bool canDuplicate = false;
        bool canClear = false;
        bool canUndo = false;
        bool canRedo = false;
        // The preset clipboard holds presets.
        bool hasContent = false;
    };

    // Every id, in the order the target lists them.
    static const std::array<int, 19>& registrationOrder();
    static bool contains(int id) { return (id >= firstId && id <= lastId) || id == quit; }

    // Fills short name, description, category, default keys and the active flag of `id`; false
    // (and `info` untouched) for an id outside the table.
    static bool describe(int id, const Conditions& conditions, juce::ApplicationCommandInfo& info);
    // Whether `id` is active under `conditions`; false outside the table.
    static bool isActive(int id, const Conditions& conditions);
    // The default keys of `id`; none outside the table.
    static juce::Array<juce::KeyPress> defaultKeys(int id);
};

} // namespace qoru::vael::ui
