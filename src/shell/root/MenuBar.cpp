// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/MenuBar.h"

#include "app/App.h"
#include "shell/root/CommandTable.h"

namespace qoru::vael::ui {

// Arranges the application commands into menus and asks for a rebuild when state they depend on
// changes. The constructor ties the app's signals to menuItemsChanged(); the framework then asks
// getMenuBarNames() for the titles and getMenuForIndex() for a menu's content, which comes from
// commandsOf(). Menus are looked up by title, so a title has to be spelt the same in
// getMenuBarNames() and commandsOf().
MenuBar::MenuBar(App& app)
    : app_(app)
{
    // Accepts whatever a signal carries, as the value types differ and the rebuild reads none of
    // them.
    const auto rebuild = [this](const auto&...) { menuItemsChanged(); };
    auto& device = app.deviceState();
    auto& chain = app.signalChain();
    connections_.emplace_back(device.connected.connect(rebuild));
    connections_.emplace_back(device.modalState.connect(rebuild));
    connections_.emplace_back(app.talsenConnect().user.connect(rebuild));
    connections_.emplace_back(chain.canRename.connect(rebuild));
    connections_.emplace_back(chain.auditionRequired.connect(rebuild));
    connections_.emplace_back(app.presetClipboard().hasContent.connect(rebuild));
    connections_.emplace_back(chain.canEdit.connect(rebuild));
    connections_.emplace_back(chain.canUndo.connect(rebuild));
    connections_.emplace_back(chain.canRedo.connect(rebuild));
    setApplicationCommandManagerToWatch(&app.appCommandManager());
}

MenuBar::~MenuBar()
{
#if JUCE_MAC
    // Another model may have become the main menu since, so only this one is taken out; left in
    // place, the pointer would dangle.
    if (juce::MenuBarModel::getMacMainMenu() == this)
        juce::MenuBarModel::setMacMainMenu(nullptr);
#endif
    // Ends the listening begun in the constructor, so the manager keeps no pointer to a destroyed
    // model.
    setApplicationCommandManagerToWatch(nullptr);
}

juce::StringArray MenuBar::getMenuBarNames()
{
    juce::StringArray names { "File", "Edit" };
    if (!App::productionBuild())
        names.add("Utilities");
    if (listsHelpMenu)
        names.add("Help");
    return names;
}

std::vector<int> MenuBar::commandsOf(const juce::String& name)
{
    if (name == "File" && listsHelpMenu)
        return { CommandTable::newPreset, CommandTable::savePreset, CommandTable::renamePreset,
            CommandTable::duplicatePreset, CommandTable::clearPreset, 0, CommandTable::quit };
    if (name == "File")
        return { CommandTable::newPreset, CommandTable::savePreset, CommandTable::renamePreset,
            CommandTable::duplicatePreset, CommandTable::clearPreset };
    if (name == "Edit")
        return { CommandTable::undo, CommandTable::redo, 0, CommandTable::copyPreset,
            CommandTable::pastePreset };
    if (name == "Utilities")
        return { CommandTable::updateFirmware, CommandTable::browseFirmware, 0, CommandTable::connectAmp,
            CommandTable::disconnectAmp, 0, CommandTable::exportPreset };
    if (name == "Help")
        return { CommandTable::about };
    return {};
}

juce::PopupMenu MenuBar::getMenuForIndex(int, const juce::String& menuName)
{
    juce::PopupMenu menu;
    for (const int id : commandsOf(menuName)) {
        // 0 is the separator mark of commandsOf() and no command id, so it must not reach
        // addCommandItem().
        if (id == 0)
            menu.addSeparator();
        else
            menu.addCommandItem(&app_.appCommandManager(), id);
    }
    return menu;
}

void MenuBar::menuItemSelected(int, int)
{
}

} // namespace qoru::vael::ui
