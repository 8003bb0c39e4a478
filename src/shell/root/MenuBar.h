// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

class App;

// The editor's menu bar model: the application commands arranged into menus. Every item is a
// command item of the App's command manager, so the framework shows its key and greys it while the
// command is inactive; choosing one is performed by the command manager, not here.
//
// Menus: "File" (New, Save, Rename, Duplicate, Clear), "Edit" (Undo, Redo | Copy, Paste), and, in
// builds that are not production builds, "Utilities" (the firmware updates | Connect, Disconnect |
// Export). "Help" holds About: on macOS the about item lives in the application menu and the Help
// menu is never listed; elsewhere the window carries the bar itself and lists "Help" last.
//
// The menus are rebuilt (menuItemsChanged) on every change of the flags that decide a command's
// state and on every command status change of the command manager. The App must outlive the model.
// Message thread only.
class MenuBar : public juce::MenuBarModel {
public:
    explicit MenuBar(App& app);
    ~MenuBar() override;

    // Whether this platform lists "Help" and ends "File" with Quit (the bar sits in the window, not in
    // the system's menu, whose application menu would offer both).
#if JUCE_MAC
    static constexpr bool listsHelpMenu = false;
#else
    static constexpr bool listsHelpMenu = true;
#endif

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

    // The command ids of the menu `name`, 0 for a separator; empty for a name it does not know.
    static std::vector<int> commandsOf(const juce::String& name);

private:
    App& app_;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
