// SPDX-License-Identifier: GPL-3.0-or-later
// The root component's wiring: its reactions to the view models' properties and signals.
#include "shell/root/RootLevelComponent.h"

#include "app/App.h"
#include "app/VaelAnalytics.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/list/SelectionViewModel.h"
#include "toolkit/style/Settings.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace qoru::vael::ui {

namespace {

using namespace std::chrono_literals;

// How long a selection made with the arrow keys waits before it loads.
constexpr auto keyboardSelectionDelay = 200ms;

void track(const char* event, const std::map<std::string, std::string>& properties = {})
{
    analytics::VaelAnalytics::instance().track(event, properties);
}

} // namespace

void RootLevelComponent::configureCallbacks()
{
    namespace settings = spec::settings;
    using View = Navigation::View;
    auto& state = app_.deviceState();
    auto& chain = app_.signalChain();
    auto& devices = app_.devices();
    auto& factoryList = devices.presetsForBank(PresetBank::Factory);
    auto& ampList = devices.presetsForBank(PresetBank::Amp);
    auto& firmware = app_.firmware();
    auto& backup = app_.backup();
    auto& restore = app_.restore();
    auto& settingsModel = app_.settings();
    auto keep = [this](ScopedConnection connection) { connections_.push_back(std::move(connection)); };
    // Calls `show` from the message loop, while this component lives.
    auto post = [this](std::function<void()> show) { poster_.post(std::move(show)); };

    // 1: another family's presets cannot be pasted.
    keep(state.deviceFamily.connect([this](const interface::Device&) {
        auto& clipboard = app_.presetClipboard();
        clipboard.items.clear();
        clipboard.hasContent.set(false);
    }));
    // 2
    keep(chain.isStaged.connect([this](const bool& staged) { effectDetail_.editable.set(!staged); }));
    // 3
    keep(app_.nav().view.connect([this](const View& view) {
        if (view == View::effectDetail)
            analytics::VaelAnalytics::instance().screen(analytics::screen_detail_view);
        else if (view == View::settings)
            analytics::VaelAnalytics::instance().screen(analytics::screen_settings);
        app_.appCommandManager().commandStatusChanged();
        resized();
    }));
    // 4: the detail view, or the empty-slot screen for an empty focused slot.
    keep(chain.active.connect([this](const SignalChain::Active& active) {
        bool filled = true;
        if (!active.focusedNodeId.empty()) {
            try {
                filled = !active.model.nodeModelChainer().nodeModelForId(active.focusedNodeId).isPassthru();
            } catch (const std::exception&) {
                filled = true;
            }
        }
        detailSwitch_.current.set(filled);
    }));
    // 5
    keep(chain.saveAsRequested.connect([this](interface::AmpIndex slot, bool auditioning) {
        showSaveAsDialog(slot, auditioning, [this](interface::AmpIndex chosen, std::string name) {
            app_.signalChain().saveAsToAmp(chosen, name);
        });
    }));
    // 6: the overview while an amplifier is connected or the factory presets are shown.
    auto amplifierShown = [this] {
        amplifierSwitch_.current.set(
            app_.deviceState().connected.value() || app_.devices().bank.value() == PresetBank::Factory);
    };
    amplifierShown();
    keep(devices.bank.connect([amplifierShown](const PresetBank&) { amplifierShown(); }));
    keep(state.connected.connect([amplifierShown](const bool&) { amplifierShown(); }));
    // 7: the header reaction.
    amplifierShownChanged(amplifierSwitch_.current.value());
    keep(amplifierSwitch_.current.connect([this](const bool& shown) { amplifierShownChanged(shown); }));
    // The overview header enables itself on every refresh of the preset shown (made before this
    // connection, so it runs first): while no amplifier is shown it stays as the reaction above
    // left it, the same at the first start as after a disconnection.
    keep(chain.stateChanged.connect([this] {
        if (!amplifierSwitch_.current.value())
            overviewHeader_.setEnabled(false);
    }));
    // 8
    auto bankChanged = [this] {
        if (app_.nav().view.value() == View::settings)
            overview_.setVisible(false);
        debouncer_.cancel();
    };
    bankChanged();
    keep(devices.bank.connect([bankChanged](const PresetBank&) { bankChanged(); }));
    // 9: the overview comes back with the next chain.
    keep(chain.active.connect([this](const SignalChain::Active&) {
        if (app_.deviceState().connected.value() || app_.devices().bank.value() == PresetBank::Factory)
            overview_.setVisible(true);
    }));
    // 10
    keep(factoryList.selectionChanged.connect(
        [this, &factoryList](const juce::SparseSet<int>& rows, bool act, bool keyboard) {
            presetListSelection(
                factoryList, rows, act, keyboard, app_.signalChain().stagedFactoryPresetSlot(),
                [this](interface::AmpIndex row) { app_.signalChain().stageFactoryPreset(row); },
                [facade = std::shared_ptr<interface::VaelDeviceBase>(), this](
                    interface::AmpIndex row) mutable -> const model::SignalChainModel* {
                    facade = app_.connectionManager().currentVaelDevice().lock();
                    if (!facade || row.index < 0
                        || static_cast<std::size_t>(row.index) >= facade->factoryPresets().size())
                        return nullptr;
                    return &facade->factoryPresets()[static_cast<std::size_t>(row.index)];
                });
        }));
    // 11
    keep(factoryList.rowActivated.connect([this](int, bool byUser) {
        if (byUser && app_.signalChain().auditionRequired.value())
            app_.signalChain().auditionStagedPreset();
    }));
    // 12: in edit mode the rows take the clicks for their handles.
    keep(ampList.editMode.connect([&ampList](const bool& editing) { ampList.rowsSelectable.set(!editing); }));
    // 13 to 15
    keep(ampList.clearRequested.connect([this](const interface::AmpIndex& slot) { clearSlot(slot); }));
    keep(ampList.dragStarted.connect(
        [this](int row, const juce::MouseEvent& event) { beginDragging(row, event); }));
    keep(ampList.rowsDropped.connect(
        [this](std::vector<int> rows, int target) { moveBefore(std::move(rows), target); }));
    // 16
    keep(ampList.selectionChanged.connect(
        [this, &ampList](const juce::SparseSet<int>& rows, bool act, bool keyboard) {
            presetListSelection(
                ampList, rows, act, keyboard, app_.signalChain().ampIndex.value(),
                [this](interface::AmpIndex slot) { app_.signalChain().loadPreset(slot); },
                [this](interface::AmpIndex slot) -> const model::SignalChainModel* {
                    const auto& presets = app_.presets().presets.value();
                    if (slot.index < 0 || static_cast<std::size_t>(slot.index) >= presets.size())
                        return nullptr;
                    return &presets[static_cast<std::size_t>(slot.index)];
                });
        }));
    // 17
    keep(state.modalState.connect([this](const interface::ModalState& modal) { modalStateChanged(modal); }));
    // 18; a chooser that another dialog replaced comes back when nothing is in front.
    dialogs_.overlayHidden = [this] {
        if (app_.deviceState().chooseDevice.value())
            offerChooserAgain();
    };
    keep(state.chooseDevice.connect([this](const bool& choose) {
        if (choose) {
            showConnectionDialog();
        } else {
            juce::PopupMenu::dismissAllActiveMenus();
            dialogs_.clearModal(DialogComponent::DeviceChoiceGone);
        }
    }));
    // 19
    keep(state.synchronizing.connect([this](const bool& synchronizing) {
        if (!synchronizing && app_.deviceState().connected.value()
            && app_.firmware().compatible.value() == Firmware::Compatible::ok)
            showSuccessDialog("Connected");
    }));
    // 20
    keep(state.resynchronizing.connect([this](const bool& resynchronizing) {
        if (!resynchronizing)
            endModal();
    }));
    // 21: a connection that closed before it completed.
    keep(state.connectionStarted.connect([this](const bool& started) {
        if (!started && !app_.deviceState().connected.value())
            doDisconnectedCleanup();
    }));
    // 22
    keep(state.connected.connect([this](const bool& connected) {
        if (connected) {
            overview_.setVisible(false);
            showModal("Connecting...");
        } else {
            doDisconnectedCleanup();
        }
    }));
    // 23
    keep(state.communicationProblem.connect([this] { showModal("Connecting..."); }));
    // 24
    keep(state.noDevicesFound.connect([this] {
        showNoDeviceFoundDialog();
        if (app_.devices().bank.value() != PresetBank::Amp)
            app_.devices().bank.set(PresetBank::Amp);
    }));
    // 25, 26
    keep(effectDetail_.editAttempted.connect([this] { mustAudition(); }));
    keep(chain.auditionRequested.connect([this] { mustAudition(); }));
    // 27: a dialog about the previous node is stale.
    keep(chain.focusedNodeChanged.connect([this] {
        juce::PopupMenu::dismissAllActiveMenus();
        dialogs_.clearModal(DialogComponent::FocusMoved);
    }));
    // 28: unsaved edits keep a connected amplifier from leaving for the factory presets.
    devices.canSelectRow = [this](int row) {
        if (row == static_cast<int>(PresetBank::Factory) && app_.deviceState().connected.value())
            return !app_.signalChain().isDirty.value();
        return true;
    };
    // 29
    keep(devices.selectionRefused.connect([this](int row, bool) {
        if (row == static_cast<int>(PresetBank::Factory))
            showNavigateToFactoryPresetsDialog();
    }));
    // 30
    keep(backup.backupRequested.connect([this] {
        if (app_.deviceState().connected.value() && app_.signalChain().isDirty.value())
            showConfirmSaveDirtyPreset([this] { showBackupDialog(); }, [this] { showBackupDialog(); });
        else
            showBackupDialog();
    }));
    // 31
    keep(backup.backupFinished.connect([this](std::exception_ptr error) {
        if (error) {
            track(analytics::event_backup_fail,
                { { analytics::property_message, settings::backup_failed_message } });
            showFailureDialog(settings::backup_failed, settings::backup_failed_message, error);
        } else {
            track(analytics::event_backup_complete);
            showSuccessDialog(settings::backup_success);
        }
    }));
    // 32 to 35
    keep(restore.restoreStarted.connect([this] {
        track(analytics::event_restore_start);
        showModalWithSubtitle(settings::restore_dialog_title, settings::operation_dialog_subtitle);
    }));
    keep(restore.restoreFinished.connect([this](std::exception_ptr error) {
        if (error) {
            track(analytics::event_restore_fail,
                { { analytics::property_message, settings::restore_failed_message } });
            showFailureDialog(settings::restore_failed, settings::restore_failed_message, error);
        } else {
            track(analytics::event_restore_complete);
            showSuccessDialog(settings::restore_success);
        }
    }));
    keep(restore.removeStarted.connect([this] { showModal(settings::delete_dialog_title); }));
    keep(restore.removeFinished.connect([this](std::exception_ptr error) {
        if (error)
            showFailureDialog(settings::delete_failed, settings::delete_failed_message, error);
        else
            showSuccessDialog(settings::delete_success);
    }));
    // 36, 37: the amplifier goes before its dialog comes.
    keep(firmware.firmwareIsOld.connect(
        [this] { disconnectThenPost([this] { showFirmwareIsOldDialog(); }); }));
    keep(firmware.appIsOld.connect([this] { disconnectThenPost([this] { showAppIsOldDialog(); }); }));
    // 38 to 40
    keep(firmware.ampUnsupported.connect([this, post](interface::Device family) {
        post([this, family] { showAmpUnsupportedDialog(family); });
    }));
    keep(firmware.confirmUpdateFirmware.connect(
        [this, post] { post([this] { showConfirmUpdateFirmwareDialog(); }); }));
    keep(firmware.tooManyFirmwareDevices.connect(
        [this, post] { post([this] { showTooManyFirmwareDevicesDialog(); }); }));
    // An update asked for with no image for the model in this build.
    keep(firmware.bundledImageMissing.connect(
        [this](const std::string& text) { showFailureDialog("Update Failed", text, nullptr); }));
    // The firmware-file update is a developer's command: production builds offer it nowhere.
    if (!App::productionBuild())
        firmwareUpdateDialog_.browseFirmwareFile = [this] { upgradeFwClicked(); };
    // 41 to 44
    keep(settingsModel.browseForQaSlot.connect(
        [this](unsigned long slot) { showBrowseForQaSlotDialog(slot); }));
    keep(settingsModel.saving.connect([this](const bool& saving) {
        if (saving)
            showModal("Saving...");
        else
            endModal();
    }));
    keep(settingsModel.savingFailed.connect(
        [this] { showFailureDialog(settings::qa_save_failed, settings::qa_save_failed_message, nullptr); }));
    keep(settingsModel.prompt.connect([this](Settings::Prompt prompt, std::function<void()> confirmed) {
        showDestructiveConfirmationDialog(prompt, std::move(confirmed));
    }));
    keep(settingsModel.showLicensing.connect([this] { showLicensingWindow(); }));
    // The about window asks from inside its own click, and goes with the licensing window: after
    // the click has returned.
    keep(licensingRequested_.connect([post, this] { post([this] { showLicensingWindow(); }); }));
    // 45
    keep(app_.talsenConnect().authenticationFailed.connect(
        [this](const std::string& message) { showFailureDialog("Talsen Connect", message, nullptr); }));
}

void RootLevelComponent::amplifierShownChanged(bool shown)
{
    overviewHeader_.setEnabled(shown);
    presetNavBar_.header().setEnabled(shown);
    // The overview comes back with the next chain (row 9).
    if (shown)
        overview_.setVisible(false);
    auto& view = app_.nav().view;
    if (!app_.deviceState().connected.value() && app_.devices().bank.value() == PresetBank::Amp
        && view.value() == Navigation::View::effectDetail)
        view.set(Navigation::View::overview);
}

void RootLevelComponent::presetListSelection(PresetListViewModel& list, const juce::SparseSet<int>& selection,
    bool act, bool keyboard, interface::AmpIndex current, std::function<void(interface::AmpIndex)> action,
    const std::function<const model::SignalChainModel*(interface::AmpIndex)>& preset)
{
    if (selection.isEmpty())
        return;
    const auto rows = sparse_set_to_indexes(selection);
    // A multiple selection made around the current preset loads nothing.
    if (rows.size() >= 2 && std::find(rows.begin(), rows.end(), current.index) != rows.end())
        return;
    if (!act)
        return;
    const interface::AmpIndex row = rows.front();
    if (keyboard) {
        // The load waits for the keys to rest; the decoding of its pictures need not (nothing is
        // sent before the load).
        if (const auto* shown = preset(row))
            overview_.signalChain().prefetchPicturesOf(*shown);
        // A held arrow key replaces the pending load each time: only the row where it stops loads.
        list.selectionPending.set(true);
        debouncer_.execute(
            [&list, row, action = std::move(action)] {
                list.selectionPending.set(false);
                action(row);
            },
            keyboardSelectionDelay);
        return;
    }
    debouncer_.cancel();
    list.selectionPending.set(false);
    action(row);
}

void RootLevelComponent::modalStateChanged(const interface::ModalState& modal)
{
    namespace settings = spec::settings;
    using Type = interface::ModalState::Type;
    if (modal.begin) {
        switch (modal.type) {
        case Type::BackupBegin:
            showModalWithSubtitle(settings::backup_dialog_title, settings::operation_dialog_subtitle);
            return;
        case Type::RestoreBegin:
            // The restore workflow shows its own modal.
            return;
        case Type::TunerEnable:
            showModal(
                "Tuner is active!", app_.resources().getDrawableForKey("icontuneractive"), "Deactivate");
            return;
        case Type::FactoryRestoreBegin:
            showModal(settings::restore_dialog_title);
            return;
        default:
            showModal("Syncing...");
            return;
        }
    }
    switch (modal.type) {
    case Type::SyncEnd:
    case Type::BackupEnd:
    case Type::RestoreEnd:
    case Type::FactoryRestoreEnd:
        // Answered by the end of synchronisation, the backup and restore results, and the
        // resynchronisation that follows a factory restore.
        return;
    default:
        endModal();
        return;
    }
}

void RootLevelComponent::mustAudition()
{
    if (app_.signalChain().auditionRequired.value())
        showMustAuditionDialog();
}

} // namespace qoru::vael::ui
