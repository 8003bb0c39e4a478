// SPDX-License-Identifier: GPL-3.0-or-later
// The root component as the target of the application commands, the preset export and the about
// window.
#include "shell/root/RootLevelComponent.h"

#include "app/App.h"
#include "base/LogEscape.h"
#include "shell/root/PresetExport.h"

#include <spdlog/spdlog.h>

namespace qoru::vael::ui {

// Connects the command manager to the editor: getAllCommands() and getCommandInfo() say which
// commands exist and whether they are active, and perform() carries one out. commandConditions()
// reads the present values from the app for each query, so no copy has to be kept up to date.
// Export runs from savePresetToDisk() through a file chooser to exportPresetTo(). The chooser and
// the about window finish later, in callbacks that first check that the component still exists.
CommandTable::Conditions RootLevelComponent::commandConditions() const
{
    auto& chain = app_.signalChain();
    CommandTable::Conditions c;
    c.connected = app_.deviceState().connected.value();
    // modalState.begin is true while a modal state runs, so idle is its opposite.
    c.idle = !app_.deviceState().modalState.value().begin;
    c.notSettings = app_.nav().view.value() != Navigation::View::settings;
    c.canSave = chain.canSave.value();
    c.canRename = chain.canRename.value();
    c.canDuplicate = chain.canSaveAs.value();
    c.canClear = chain.canClear.value();
    c.canUndo = chain.canUndo.value();
    c.canRedo = chain.canRedo.value();
    c.hasContent = app_.presetClipboard().hasContent.value();
    return c;
}

juce::ApplicationCommandTarget* RootLevelComponent::getNextCommandTarget()
{
    // Commands that perform() does not take go on to the nearest parent that is a command target,
    // if there is one.
    return findFirstTargetParentComponent();
}

void RootLevelComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const int id : CommandTable::registrationOrder())
        commands.add(id);
}

void RootLevelComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    CommandTable::describe(commandID, commandConditions(), result);
}

bool RootLevelComponent::perform(const InvocationInfo& info)
{
    auto& chain = app_.signalChain();
    // Returning true tells the framework that the command was handled; false lets it try the next
    // target. The known commands return true even where the action finds nothing to do.
    switch (info.commandID) {
    case CommandTable::updateFirmware:
        upgradeBundledFwClicked();
        return true;
    case CommandTable::browseFirmware:
        upgradeFwClicked();
        return true;
    case CommandTable::connectAmp:
        app_.deviceState().rescan();
        return true;
    case CommandTable::disconnectAmp:
        app_.deviceState().disconnect();
        return true;
    case CommandTable::savePreset:
        chain.saveToAmp();
        return true;
    case CommandTable::exportPreset:
        savePresetToDisk();
        return true;
    case CommandTable::clearPreset:
        clearSlot(chain.ampIndex.value());
        return true;
    case CommandTable::renamePreset:
        showRenameDialog();
        return true;
    case CommandTable::login:
        app_.talsenConnect().login();
        return true;
    case CommandTable::logout:
        app_.talsenConnect().logout();
        return true;
    case CommandTable::newPreset:
        newPresetClicked();
        return true;
    case CommandTable::copyPreset:
        app_.presetClipboard().copySelection(app_.devices().activeBankPresets().selection());
        return true;
    case CommandTable::pastePreset:
        pasteFromPresetClipboard();
        return true;
    case CommandTable::duplicatePreset:
        showDuplicateToAmpDialog();
        return true;
    case CommandTable::backup:
        app_.backup().startBackup();
        return true;
    case CommandTable::undo:
    case CommandTable::redo:
        // lock() yields null when the amplifier has gone; the command then does nothing but still
        // counts as handled. Otherwise the shared pointer keeps the device alive during the call.
        if (auto facade = app_.connectionManager().currentVaelDevice().lock()) {
            if (info.commandID == CommandTable::undo)
                facade->undo();
            else
                facade->redo();
        }
        return true;
    case CommandTable::about:
        showAboutWindow();
        return true;
    case CommandTable::quit:
        requestQuit();
        return true;
    default:
        return false;
    }
}

void RootLevelComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

bool RootLevelComponent::exportPresetTo(const juce::File& target)
{
    const auto document = app_.signalChain().active.value().model.serializeToString();
    const auto result = PresetExport::write(target, document);
    // The reason contains a path, which may hold unusual characters, so it is escaped for the log.
    if (!result.written)
        spdlog::error("Export of the preset failed: {}", log_escape(result.error));
    return result.written;
}

void RootLevelComponent::savePresetToDisk()
{
    // launchAsync() returns at once, so the callback holds a copy of this pointer: without it the
    // chooser would be destroyed when this method ends, before the user has chosen.
    auto chooser = std::make_shared<juce::FileChooser>("Save preset...", juce::File(), "*.preset");
    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<RootLevelComponent> self(this);
    chooser->launchAsync(flags, [self, chooser](const juce::FileChooser& chosen) {
        const auto file = chosen.getResult();
        // Cancelling gives an empty file, and the component may have gone while the dialog was
        // open.
        if (self == nullptr || file == juce::File())
            return;
        if (!self->exportPresetTo(file))
            juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Export Preset",
                "The preset could not be written to " + file.getFullPathName() + ".");
    });
}

void RootLevelComponent::showAboutWindow()
{
    // The point passed on is the middle of this component on the screen: x 100 and a width of 1280
    // give 100 + 640 = 740.
    const auto bounds = getScreenBounds();
    aboutWindow_ = std::make_unique<AboutWindow>(bounds.getX() + bounds.getWidth() / 2,
        bounds.getY() + bounds.getHeight() / 2, app_.resources(), licensingRequested_);
    aboutWindow_->setVisible(true);
    juce::Component::SafePointer<RootLevelComponent> self(this);
    // Used in the callback only for comparison and not dereferenced, since the window may be gone
    // by then.
    auto* shown = aboutWindow_.get();
    // The closing false leaves deletion to aboutWindow_; if the framework deleted the window as
    // well, it would be freed twice.
    aboutWindow_->enterModalState(true, juce::ModalCallbackFunction::create([self, shown](int) {
        // Only the window this call opened: a later one replaced it already.
        if (self != nullptr && self->aboutWindow_.get() == shown)
            self->aboutWindow_.reset();
    }),
        false);
}

} // namespace qoru::vael::ui
