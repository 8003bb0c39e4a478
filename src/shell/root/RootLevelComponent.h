// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Liveness.h"
#include "app/Navigation.h"
#include "app/NodeState.h"
#include "app/PresetListViewModel.h"
#include "app/Settings.h"
#include "app/XdgOpenLauncher.h"
#include "device_types/AmpIndex.h"
#include "device_types/Device.h"
#include "device_types/ModalState.h"
#include "dialogs/about/AboutWindow.h"
#include "dialogs/about/ScrollingTextWindow.h"
#include "dialogs/base/DialogComponentManager.h"
#include "dialogs/factory/DialogFactory.h"
#include "dialogs/firmware/FirmwareUpdateDialog.h"
#include "dialogs/settings/panels/SettingsPanel.h"
#include "shell/root/CommandTable.h"
#include "shell/root/MenuBar.h"
#include "shell/root/WindowMenuBar.h"
#include "toolkit/components/InfoView.h"
#include "toolkit/components/SwappableComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"
#include "toolkit/timing/DelayedExecute.h"
#include "views/bars/HeaderBarComponent.h"
#include "views/bars/MainNavBar.h"
#include "views/bars/PresetNavBar.h"
#include "views/empty/NoAmpContainer.h"
#include "views/empty/NoEffectContainer.h"
#include "views/signal_chain/EffectDetailContainer.h"
#include "views/signal_chain/SignalChainOverview.h"
#include "views/signal_chain/SignalChainSidebar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qoru::vael::ui {

class App;

// The main window's single content component. It builds every editor view and the dialog
// machinery once, arranges them into the three main views of Navigation (overview, effect detail,
// settings), keeps the dialog overlay above everything, installs the look and feel, is the target
// of the application commands (CommandTable) and carries the menu bar, and asks for the start-up
// firmware checks.
//
// Layout of the main area (the whole component, below the menu bar where the window carries one):
// - overview and settings: the 428-point left column (bank column 172, preset column 256 above the
//   info view's place) beside the main view; in the settings view the preset column is hidden but
//   keeps its place;
// - effect detail: the detail header (76) over the 428-point sidebar and the detail view;
// - the info view (428 x 160) at the bottom left: open it covers the column's bottom 160 points,
//   folded only its 44-point header shows; opening it shrinks the navigation columns by 116.
// The main area is meant to be at least 1280 x 768.
//
// Reacting to the view models (connection, prompts, reports) is the wiring (RootLevelWiring.cpp);
// the preset actions are in RootLevelPresetFlows.cpp, the device, firmware, backup and account
// dialogs in RootLevelDeviceFlows.cpp. The App must outlive the component. Message thread only.
class RootLevelComponent : public TalsenComponent,
                           public juce::ApplicationCommandTarget,
                           public juce::DragAndDropContainer {
public:
    // The height of the menu bar that the window carries where there is no system menu bar.
    static constexpr int menuBarHeight = MenuBar::listsHelpMenu ? 24 : 0;
    // The fixed sizes of the containers.
    static constexpr int leftColumnWidth = 428;
    static constexpr int bankColumnWidth = 172;
    static constexpr int presetColumnWidth = 256;
    static constexpr int headerHeight = 76;
    static constexpr int infoSlotHeight = 116;
    static constexpr int infoGapHeight = 44;
    static constexpr int infoViewHeight = 160;
    // The maker's web site, where the support page lives, until the editor has a setting for it.
    static constexpr const char* defaultSite = "https://www.talsen.invalid";

    explicit RootLevelComponent(App& app);
    ~RootLevelComponent() override;

    void resized() override;

    // The reaction to a node chosen in the overview or the sidebar: a filled slot opens the effect
    // detail view; an empty one asks for an audition (a staged factory preset) or for a model.
    void selectEffectDetailFor(const NodeState& state);
    // Gives one header bar its Save and More Options actions.
    void configureHeader(HeaderBarComponent& header);
    // Dismisses every open popup menu and closes the current dialog when its close-on flags share a
    // bit with `flags` (DialogComponent::ClearsOn).
    void clearModals(int flags);
    // Whether a firmware update is writing to an amplifier (quitting then waits for it).
    bool firmwareUpdateBusy() const;

    // Command 1005: asks for a "*.preset" file and writes the preset being edited into it.
    void savePresetToDisk();
    // Writes the preset being edited to `target` (PresetExport); false, logged, when it cannot.
    bool exportPresetTo(const juce::File& target);
    // Command 1017: the about window, centred on this component, until it is closed.
    void showAboutWindow();
    // The quit command and the window's close: asks the application to quit (its quit sequence
    // closes what is open first). Nothing without an application object.
    static void requestQuit();

    // The conditions of the command rules, read now.
    CommandTable::Conditions commandConditions() const;

    // --- Command target ---
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

    // --- The parts, for the wiring and for reading in tests ---
    App& app() noexcept { return app_; }
    MenuBar& menuBar() noexcept { return menuBar_; }
    juce::MenuBarComponent* menuBarComponent() noexcept { return menuBarComponent_.get(); }
    LinearLayout& mainRow() noexcept { return mainRow_; }
    LinearLayout& detailColumn() noexcept { return detailColumn_; }
    MainNavBar& mainNavBar() noexcept { return mainNavBar_; }
    PresetNavBar& presetNavBar() noexcept { return presetNavBar_; }
    juce::Component& infoSlot() noexcept { return infoSlot_; }
    SwappableComponent<Navigation::View>& mainViewSwitch() noexcept { return mainViewSwitch_; }
    HeaderBarComponent& overviewHeader() noexcept { return overviewHeader_; }
    // Its key follows the connection (the wiring sets it): true shows the overview.
    SwappableComponent<bool>& amplifierSwitch() noexcept { return amplifierSwitch_; }
    SignalChainOverview& overview() noexcept { return overview_; }
    NoAmpContainer& noAmpScreen() noexcept { return noAmp_; }
    SettingsPanel& settingsView() noexcept { return settingsPanel_; }
    HeaderBarComponent& detailHeader() noexcept { return detailHeader_; }
    SwappableComponent<bool>& detailSwitch() noexcept { return detailSwitch_; }
    NoEffectContainer& emptySlotScreen() noexcept { return noEffect_; }
    SignalChainSidebar& sidebar() noexcept { return sidebar_; }
    EffectDetailContainer& effectComponent() noexcept { return effectDetail_; }
    DialogComponentManager& dialogs() noexcept { return dialogs_; }
    DialogFactory& dialogFactory() noexcept { return dialogFactory_; }
    InfoView& infoView() noexcept { return infoView_; }
    AboutWindow* aboutWindow() noexcept { return aboutWindow_.get(); }
    VaelLookAndFeel& lookAndFeel() noexcept { return lookAndFeel_; }
    FirmwareUpdateDialog& firmwareUpdateDialog() noexcept { return firmwareUpdateDialog_; }
    DelayedExecute& debouncer() noexcept { return debouncer_; }
    // The about window's request for the licensing text.
    Signal<void()>& licensingRequested() noexcept { return licensingRequested_; }

private:
    static DialogFactory::Sources factorySources(App& app);
    static SettingsPanel::Sources settingsSources(App& app);
    NoAmpContainer::Actions noAmpActions();
    void buildLayouts();
    void viewChanged(Navigation::View view);

    // --- The wiring (RootLevelWiring.cpp) ---
    // Connects the view models' properties and signals to views, dialogs and flows.
    void configureCallbacks();
    // (wiring helpers)
    // The preset-list selection of a list's selectionChanged: loads or stages the first selected
    // row at once for a click, 200 ms after the last change for the keyboard; the pictures of the
    // row's preset start decoding at once (`preset` gives the row's preset, null for none).
    void presetListSelection(PresetListViewModel& list, const juce::SparseSet<int>& selection, bool act,
        bool keyboard, interface::AmpIndex current, std::function<void(interface::AmpIndex)> action,
        const std::function<const model::SignalChainModel*(interface::AmpIndex)>& preset);
    // The reaction to the amplifier's modal report.
    void modalStateChanged(const interface::ModalState& state);
    // The amplifier switch's key and the header reaction.
    void amplifierShownChanged(bool shown);
    // The must-audition reaction of the detail view and the signal chain.
    void mustAudition();

    // --- Preset actions and their dialogs (RootLevelPresetFlows.cpp) ---
    using SlotAndName = std::function<void(interface::AmpIndex, std::string)>;
    void saveButtonHandler(juce::Component& anchor);
    void showSavePopupMenu(juce::Component& anchor);
    void showOptionsPopupMenu(juce::Component& anchor);
    void saveCurrentToAmp();
    void renamePresetClicked();
    void showRenameDialog();
    void newPresetClicked();
    void showNewDialog(SlotAndName create);
    void showConfirmNewDialog(SlotAndName create, interface::AmpIndex slot, std::string name);
    void showChangeAmpNewPresetDialog();
    void showSaveAsDialog(const interface::AmpIndex& current, bool auditioning, SlotAndName save);
    void showConfirmSaveAsDialog(
        DialogFactory::Type kind, SlotAndName save, interface::AmpIndex slot, std::string name);
    void showDuplicateToAmpDialog();
    void showDuplicateToAmpDialog(SlotAndName duplicate);
    void pasteFromPresetClipboard();
    void showConfirmOverwriteDialog(std::function<void()> paste, int count);
    void clearSlot(const interface::AmpIndex& slot);
    void showConfirmClearDialog(std::function<void(interface::AmpIndex)> clear, interface::AmpIndex slot);
    void showConfirmSaveDirtyPreset(std::function<void()> afterSave, std::function<void()> afterDiscard);
    void showMustAuditionDialog();
    void showNavigateToFactoryPresetsDialog();
    void showChangeEffectDialog(const std::string& nodeId, const std::string& dspUnitId);
    void showBrowseForQaSlotDialog(std::size_t qaSlot);
    void beginDragging(int row, const juce::MouseEvent& event);
    void moveBefore(std::vector<int> rows, int target);
    // (preset flow helpers)
    // The tests of the preset flows reach the private flows through this.
    friend class PresetFlowsAccess;
    struct PendingSave;
    // The items of the two popup menus, as they are when the menu opens.
    std::vector<PopupMenuItem> savePopupItems();
    std::vector<PopupMenuItem> optionsPopupItems();
    // Opens the slot-and-name chooser of `kind` (save as, duplicate, new preset): Cancel ends the
    // modal, Next hands over the ended dialog, the chosen slot, the name and whether the slot is
    // empty; other results do nothing.
    using SlotChosen = std::function<void(const std::shared_ptr<DialogComponent>& dialog,
        interface::AmpIndex slot, std::string name, bool empty)>;
    void showSlotChooser(DialogFactory::Type kind, SlotChosen next);
    // Ends the modal unless the dialog that just ended has been replaced by another.
    void endModalUnlessReplaced(const std::shared_ptr<DialogComponent>& ended);
    // Pastes the clipboard from `start` on and tells the user what did not fit, or that the
    // amplifier did not take the presets, once the amplifier's busy modal of the paste has ended
    // (see PendingPaste).
    void pasteAt(interface::AmpIndex start);
    struct PendingPaste;
    // The paste whose outcome is still to be told; null when none.
    std::shared_ptr<PendingPaste> pendingPaste_;
    // Saves the preset being edited and runs `afterSave` once the amplifier has saved it; not when
    // it refuses (the user is told) or the connection goes.
    void saveThen(std::function<void()> afterSave);
    // The answer to the change-effect dialog of node `nodeId`.
    void changeEffectEnded(int result, const std::string& nodeId);
    // The rows a drag starting on `row` moves, in ascending order.
    std::vector<int> draggedRows(int row) const;
    // The save a continuation waits for (saveThen); null when none.
    std::shared_ptr<PendingSave> pendingSave_;

    // --- Device, firmware, backup and account dialogs (RootLevelDeviceFlows.cpp) ---
    void showModal(const juce::String& message);
    void showModal(
        const juce::String& message, std::unique_ptr<juce::Drawable> icon, const juce::String& buttonText);
    void showModalWithSubtitle(const juce::String& message, const juce::String& subtitle);
    void showConnectionDialog();
    // Shows the chooser again, after the calls posted so far, when the choice among several
    // amplifiers is still open and no dialog is in front.
    void offerChooserAgain();
    void showSuccessDialog(const juce::String& message);
    void showFailureDialog(const juce::String& title, const juce::String& message, std::exception_ptr error);
    void showDestructiveConfirmationDialog(const Settings::Prompt& prompt, std::function<void()> action);
    void showDisconnectedDialog();
    void doDisconnectedCleanup();
    void showBackupDialog();
    void showFirmwareIsOldDialog();
    void showFirmwareInstructionDialog();
    void showConfirmUpdateFirmwareDialog();
    void showTooManyFirmwareDevicesDialog();
    void showAmpUnsupportedDialog(interface::Device family);
    void showNoDeviceFoundDialog();
    void showAppIsOldDialog();
    void showLicensingWindow();
    void upgradeBundledFwClicked();
    void upgradeFwClicked();
    std::string firmwareMinVersion() const;
    // (device flow helpers)
    // Shows `dialog` on the overlay unless a firmware update is writing to an amplifier: its
    // progress dialog is never replaced (a replacing dialog that hides the overlay would stop the
    // update). Dropped dialogs are logged.
    void present(std::shared_ptr<DialogComponent> dialog, DialogComponentManager::Callback done,
        bool hideWhenDone = true);
    // Dismisses the popup menus and ends the current dialog, except the progress dialog of a
    // firmware update that is writing.
    void endModal();
    void openSupportPage();
    // Disconnects the amplifier on a thread of its own (the disconnection may wait for the
    // amplifier's acknowledgement time-out), then posts `then` to the message thread.
    void disconnectThenPost(std::function<void()> then);
    // "Firmware Update Failed" and the native warning box for an update that could not start.
    void firmwareUpdateNotStarted(const std::string& reason);
    // The update from a firmware file the user chose: the file and the amplifier are checked
    // before the update starts.
    void upgradeFwFromFile(const juce::File& file);
    // The firmware file that the update writes from; kept until the next file update.
    std::vector<std::uint8_t> firmwareFileImage_;
    // Posts to the message thread while this component lives.
    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    // The disconnection of an amplifier whose firmware does not fit; joined before the rest goes.
    std::jthread disconnection_;

    App& app_;
    // Declared before the about window, which keeps a reference to it.
    Signal<void()> licensingRequested_;
    XdgOpenLauncher browser_;

    // Built in this order, destroyed in the reverse order.
    MenuBar menuBar_;
    std::unique_ptr<juce::MenuBarComponent> menuBarComponent_;
    LinearLayout mainRow_ { juce::FlexBox::Direction::row };
    LinearLayout leftColumn_ { juce::FlexBox::Direction::column };
    LinearLayout navigationRow_ { juce::FlexBox::Direction::row };
    MainNavBar mainNavBar_;
    PresetNavBar presetNavBar_;
    TalsenComponent infoSlot_;
    SwappableComponent<Navigation::View> mainViewSwitch_;
    LinearLayout overviewColumn_ { juce::FlexBox::Direction::column };
    HeaderBarComponent overviewHeader_;
    SwappableComponent<bool> amplifierSwitch_;
    SignalChainOverview overview_;
    NoAmpContainer noAmp_;
    SettingsPanel settingsPanel_;
    LinearLayout detailColumn_ { juce::FlexBox::Direction::column };
    HeaderBarComponent detailHeader_;
    SwappableComponent<bool> detailSwitch_;
    NoEffectContainer noEffect_;
    LinearLayout detailRow_ { juce::FlexBox::Direction::row };
    SignalChainSidebar sidebar_;
    EffectDetailContainer effectDetail_;
    DialogComponentManager dialogs_;
    DialogFactory dialogFactory_;
    InfoView infoView_;
    std::unique_ptr<AboutWindow> aboutWindow_;
    std::unique_ptr<ScrollingTextWindow> licensingWindow_;
    VaelLookAndFeel lookAndFeel_;
    FirmwareUpdateDialog firmwareUpdateDialog_;
    DelayedExecute debouncer_;

    // The connections of this component to its views and the view models; they go first.
    Bindings bindings_;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
