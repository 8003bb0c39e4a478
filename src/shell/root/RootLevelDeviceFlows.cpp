// SPDX-License-Identifier: GPL-3.0-or-later
// The device, firmware, backup and account dialogs of the root component: busy modals, success
// and failure, the chooser, disconnection, confirmations, the backup name, the firmware dialogs
// and updates, the licensing window.
#include "shell/root/RootLevelComponent.h"

#include "app/App.h"
#include "app/BackupRestoreUtil.h"
#include "app/ConnectedFacade.h"
#include "app/VaelAnalytics.h"
#include "base/LogEscape.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "dialogs/preset/BackupDialogComponent.h"
#include "shell/root/FirmwareUpdateChecks.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/components/ExceptionMessage.h"
#include "toolkit/style/Legal.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace qoru::vael::ui {

namespace {

using Result = DialogComponent::Action;

void track(const char* event, const std::map<std::string, std::string>& properties = {})
{
    analytics::VaelAnalytics::instance().track(event, properties);
}

// Runs `act` with the result when the dialog ends, while the root lives.
DialogComponentManager::Callback on_result(
    juce::Component::SafePointer<RootLevelComponent> root, std::function<void(int)> act)
{
    // The lambdas handed in here capture the root as a bare `this`. This test runs when the dialog
    // ends, not when it opens, and is what keeps them from running on a destroyed root.
    return [root, act = std::move(act)](int result, std::shared_ptr<DialogComponent>) {
        if (root != nullptr)
            act(result);
    };
}

} // namespace

void RootLevelComponent::present(
    std::shared_ptr<DialogComponent> dialog, DialogComponentManager::Callback done, bool hideWhenDone)
{
    // A null dialog is dropped without a log line, and `done` is not run for it.
    if (dialog == nullptr)
        return;
    // A dropped dialog's `done` is not run either, so whatever a caller does in its callback does
    // not happen. Callers must not count on an answer.
    if (firmwareUpdateBusy()) {
        spdlog::warn("A firmware update is writing to the amplifier: a dialog is not shown");
        return;
    }
    dialogs_.showDialog(std::move(dialog), std::move(done), hideWhenDone);
}

void RootLevelComponent::endModal()
{
    // Popup menus go even while an update is writing; the test below spares the dialog alone.
    juce::PopupMenu::dismissAllActiveMenus();
    if (firmwareUpdateBusy())
        return;
    dialogs_.exitModal();
}

void RootLevelComponent::openSupportPage()
{
    // `true` keeps the query parameters of the page's address.
    browser_.open(dialogFactory_.supportPage().toString(true).toStdString());
}

// --- Busy modals, success and failure ---

void RootLevelComponent::showModal(const juce::String& message)
{
    DialogFactory::Params params;
    params.message = message.toStdString();
    // With no callback, the way this modal ends has no effect here. It goes when `endModal` is
    // called or another dialog takes its place.
    present(dialogFactory_.create(DialogFactory::Modal, params), {}, true);
}

void RootLevelComponent::showModal(
    const juce::String& message, std::unique_ptr<juce::Drawable> icon, const juce::String& buttonText)
{
    DialogFactory::Params params;
    params.message = message.toStdString();
    params.icon = std::move(icon);
    params.buttonText = buttonText.toStdString();
    // Cancel switches the tuner off whatever the message and button text say, so this overload
    // suits the tuner's modal and not a general message with an icon.
    present(dialogFactory_.create(DialogFactory::Modal, params),
        on_result(this,
            [this](int result) {
                if (result == Result::Cancel)
                    app_.settings().enableTuner(false);
            }),
        true);
}

void RootLevelComponent::showModalWithSubtitle(const juce::String& message, const juce::String& subtitle)
{
    DialogFactory::Params params;
    params.message = message.toStdString();
    params.subtitle = subtitle.toStdString();
    present(dialogFactory_.create(DialogFactory::Modal, params), {}, true);
}

void RootLevelComponent::showSuccessDialog(const juce::String& message)
{
    DialogFactory::Params params;
    params.message = message.toStdString();
    present(dialogFactory_.create(DialogFactory::Success, params), {}, true);
}

void RootLevelComponent::showFailureDialog(
    const juce::String& title, const juce::String& message, std::exception_ptr error)
{
    DialogFactory::Params params;
    params.title = title.toStdString();
    params.message = message.toStdString();
    // A null `error` leaves the message as it is. Otherwise the exception's text follows after a
    // blank line: "Not saved" with an error "disk full" reads "Not saved", an empty line, "disk
    // full".
    if (error)
        params.message += "\n\n" + get_exception_message(error);
    present(dialogFactory_.create(DialogFactory::Failure, params),
        on_result(this,
            [this](int result) {
                // The result codes name buttons, not intentions: in this dialog Cancel opens the
                // support page. Other results just let the dialog close.
                if (result == Result::Cancel)
                    openSupportPage();
            }),
        true);
}

void RootLevelComponent::showTooManyFirmwareDevicesDialog()
{
    showFailureDialog("Multiple Amps Connected",
        "Only 1 amplifer may be upgraded at once.\n\nPlease disconnect all other amplifiers to perform a "
        "firmware upgrade.",
        nullptr);
}

// --- Connection chooser and disconnection ---

void RootLevelComponent::showConnectionDialog()
{
    auto& state = app_.deviceState();
    // This callback needs the dialog itself to read the selection, so it does not go through
    // `on_result` and has to test the root on its own.
    present(
        dialogFactory_.create(DialogFactory::Connection),
        [root = SafePointer<RootLevelComponent>(this), &state](
            int result, std::shared_ptr<DialogComponent> dialog) {
            // This test also covers `state`: it belongs to the App, which outlives the root, so
            // while the root lives the reference is valid.
            if (root == nullptr)
                return;
            if (result == Result::Cancel) {
                // Closing the choice explicitly is what tells a refusal from a replaced dialog:
                // with `chooseDevice` false the chooser is not offered again.
                state.chooseDevice.set(false);
            } else if (result == Result::Confirm) {
                const auto chooser = std::dynamic_pointer_cast<ConnectionDialogComponent>(dialog);
                // Without a chooser or a selected device nothing is connected or tracked, but the
                // choice is still closed below.
                if (const auto device = chooser ? chooser->selectedDevice() : nullptr) {
                    state.connectTo(*device);
                    track(analytics::event_device_select,
                        { { analytics::property_device_name, device->name },
                            { analytics::property_selection_mode, analytics::property_manual } });
                }
                state.chooseDevice.set(false);
            } else if (state.chooseDevice.value()) {
                // Replaced or closed while the choice is still open.
                root->offerChooserAgain();
            }
        },
        true);
}

void RootLevelComponent::offerChooserAgain()
{
    // Once nothing is in front: a dialog that replaced the chooser may still be showing.
    poster_.post([this] {
        // Both conditions are read when the posted call runs, not when it was posted. In between
        // the choice may have been settled or another dialog opened, and then this does nothing.
        if (app_.deviceState().chooseDevice.value() && !dialogs_.isShowing())
            showConnectionDialog();
    });
}

void RootLevelComponent::doDisconnectedCleanup()
{
    track(analytics::event_device_disconnect,
        { { analytics::property_device_name, app_.deviceState().currentDevice.value().name } });
    showDisconnectedDialog();
    // Reached whether or not the disconnected dialog was shown, so a staged preset loses its flag
    // after a firmware mismatch too. The flag is written only when it is set.
    if (app_.signalChain().isStaged.value())
        app_.signalChain().isStaged.set(false);
}

void RootLevelComponent::showDisconnectedDialog()
{
    // An amplifier whose firmware did not fit gets the firmware dialogs instead.
    if (app_.firmware().compatible.value() != Firmware::Compatible::ok)
        return;
    present(dialogFactory_.create(DialogFactory::Disconnected),
        on_result(this,
            [this](int result) {
                // Closing the dialog in another way starts no scan and tracks nothing.
                if (result != Result::Confirm)
                    return;
                track(analytics::event_rescan, { { analytics::property_from, "dialog" } });
                app_.scanForDevices();
            }),
        true);
}

// --- Confirmations, backup ---

void RootLevelComponent::showDestructiveConfirmationDialog(
    const Settings::Prompt& prompt, std::function<void()> action)
{
    DialogFactory::Params params;
    params.title = prompt.title;
    params.attributedMessage = prompt.message;
    params.buttonText = prompt.action;
    // `action` runs at most through this callback: on Confirm, and while the root lives. If
    // `present` drops the dialog, the action is dropped with it, so nothing destructive happens
    // unasked.
    present(dialogFactory_.create(DialogFactory::DestructiveConfirmation, params),
        on_result(this,
            [action = std::move(action)](int result) {
                if (result == Result::Confirm && action)
                    action();
            }),
        true);
}

void RootLevelComponent::showBackupDialog()
{
    DialogFactory::Params params;
    // The proposed name that the user can edit in the dialog.
    params.title = new_backup_name();
    present(
        dialogFactory_.create(DialogFactory::Backup, params),
        [root = SafePointer<RootLevelComponent>(this)](int result, std::shared_ptr<DialogComponent> dialog) {
            if (root == nullptr || result != Result::Confirm)
                return;
            track(analytics::event_backup_start);
            // After the name dialog has finished closing.
            root->poster_.post([root] {
                if (root != nullptr)
                    root->showModal("Backing up...");
            });
            // The name is read from the dialog that just ended; a freshly made name stands in if
            // it is not a backup dialog.
            const auto named = std::dynamic_pointer_cast<BackupDialogComponent>(dialog);
            // This call is made within the callback, so the backup is requested before the posted
            // busy modal gets its turn on the message thread.
            root->app_.backup().backup(named ? named->backupName() : new_backup_name());
        },
        true);
}

// --- Firmware dialogs ---

void RootLevelComponent::disconnectThenPost(std::function<void()> then)
{
    // A disconnection waits for the amplifier's threads, up to the acknowledgement time-out: not on
    // the message thread. The previous one, if any, has long ended (a new connection waited for it).
    if (disconnection_.joinable())
        disconnection_.join();
    // The thread captures the manager and a copy of the poster, not `this`, so it does not touch
    // the component. `then` is posted after `disconnect` returns and so finds the disconnection
    // done.
    disconnection_
        = std::jthread([&manager = app_.connectionManager(), poster = poster_, then = std::move(then)] {
              manager.disconnect();
              poster.post(then);
          });
}

void RootLevelComponent::showFirmwareIsOldDialog()
{
    // The `false` at the end keeps the overlay up when this dialog ends, so that the instruction
    // dialog can follow in its place. The price is that each answer that leads to no further
    // dialog must call `endModal` itself.
    present(dialogFactory_.create(DialogFactory::AmpUpdate),
        on_result(this,
            [this](int result) {
                if (result == Result::Cancel) {
                    openSupportPage();
                    endModal();
                } else if (result == Result::Confirm) {
                    showFirmwareInstructionDialog();
                } else if (result == Result::Alternate) {
                    endModal();
                }
            }),
        false);
}

void RootLevelComponent::showFirmwareInstructionDialog()
{
    // Shown with the overlay kept, like the dialogs that lead here, so all three answers end in
    // `endModal`; Cancel opens the support page first.
    present(dialogFactory_.create(DialogFactory::FirmwareInstruction),
        on_result(this,
            [this](int result) {
                if (result == Result::Cancel) {
                    openSupportPage();
                    endModal();
                } else if (result == Result::Confirm || result == Result::Alternate) {
                    endModal();
                }
            }),
        false);
}

void RootLevelComponent::showConfirmUpdateFirmwareDialog()
{
    present(dialogFactory_.create(DialogFactory::UpdateFirmware),
        on_result(this,
            [this](int result) {
                // The update looks for the device again, as it may have gone while the question
                // was open.
                if (result == Result::Confirm)
                    upgradeBundledFwClicked();
            }),
        true);
}

void RootLevelComponent::showNoDeviceFoundDialog()
{
    present(dialogFactory_.create(DialogFactory::NoDeviceFound),
        on_result(this,
            [this](int result) {
                // Confirm moves on to the instructions on the overlay that is still up; the other
                // two answers have no successor and must close it here.
                if (result == Result::Confirm)
                    showFirmwareInstructionDialog();
                else if (result == Result::Cancel || result == Result::Alternate)
                    endModal();
            }),
        false);
}

void RootLevelComponent::showAmpUnsupportedDialog(interface::Device family)
{
    // An unrecognized family gets the `UnsupportedDevice` dialog, any other family the long one.
    // The answers are handled alike for both.
    const auto kind = family == interface::Device::Unrecognized ? DialogFactory::UnsupportedDevice
                                                                : DialogFactory::UnsupportedDeviceLong;
    present(dialogFactory_.create(kind),
        on_result(this,
            [this](int result) {
                if (result == Result::Cancel || result == Result::Confirm)
                    openSupportPage();
            }),
        true);
}

void RootLevelComponent::showAppIsOldDialog()
{
    present(dialogFactory_.create(DialogFactory::AppUpdate),
        on_result(this,
            [this](int result) {
                // Both buttons lead to the support page; any other ending only closes the dialog.
                if (result == Result::Cancel || result == Result::Confirm)
                    openSupportPage();
            }),
        true);
}

// --- Licensing ---

void RootLevelComponent::showLicensingWindow()
{
    aboutWindow_.reset();
    const auto bounds = getScreenBounds();
    // The old window is destroyed before the new one is built; a plain assignment would have both
    // alive during the construction.
    licensingWindow_.reset();
    // The first two arguments are the centre of this component on the screen: with its left edge
    // at 100 and a width of 1280, x is 100 + 640 = 740.
    licensingWindow_ = std::make_unique<ScrollingTextWindow>(bounds.getX() + bounds.getWidth() / 2,
        bounds.getY() + bounds.getHeight() / 2, spec::legal::licensing_header,
        std::string(spec::legal::licensing), 13325, false);
    licensingWindow_->setVisible(true);
    // Kept to compare addresses in the callback, not to be dereferenced.
    auto* shown = licensingWindow_.get();
    // The final `false` tells JUCE not to delete the window when it is dismissed:
    // `licensingWindow_` owns it, and the callback releases it.
    licensingWindow_->enterModalState(true,
        juce::ModalCallbackFunction::create([root = SafePointer<RootLevelComponent>(this), shown](int) {
            // Only the window this call opened: a later one replaced it already.
            if (root != nullptr && root->licensingWindow_.get() == shown)
                root->licensingWindow_.reset();
        }),
        false);
}

// --- Firmware updates ---

void RootLevelComponent::firmwareUpdateNotStarted(const std::string& reason)
{
    // The reason can carry text from outside, such as an exception's message, so it is escaped for
    // the log; the event and the box get it unchanged.
    spdlog::error("The firmware update could not start: {}", log_escape(reason));
    track(analytics::event_firmware_fail,
        { { analytics::property_firmware_version, firmwareMinVersion() },
            { analytics::property_message, reason } });
    // The box is asynchronous: this returns before the user has answered it.
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Update Failed",
        "Could not start the firmware upate process!\n\n" + juce::String(reason));
}

void RootLevelComponent::upgradeBundledFwClicked()
{
    // Any standard exception up to and including the start of the update ends in
    // `firmwareUpdateNotStarted`, so callers need no handling of their own.
    try {
        interface::DeviceInfo device;
        // Fills `device`, whose model the update needs below. With no device available the click
        // has no effect.
        if (!app_.firmware().isDeviceAvailable(&device))
            return;
        // Empty without an image for the model: the firmware model has said so (bundledImageMissing).
        const auto image = app_.firmware().binary();
        if (image.empty())
            return;
        const auto version = firmwareMinVersion();
        // Sent before the update is started, so an exception from the start leaves both a start
        // and a fail event.
        track(analytics::event_firmware_start, { { analytics::property_firmware_version, version } });
        firmwareUpdateDialog_.executeBundled(image, version, device.model);
    } catch (const std::exception& error) {
        firmwareUpdateNotStarted(error.what());
    }
}

void RootLevelComponent::upgradeFwClicked()
{
    // Shared, because the callback holds a copy: the chooser must outlive this function for as
    // long as the file dialog is open.
    auto chooser = std::make_shared<juce::FileChooser>("Select a firmware file...", juce::File(), "*.bin");
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync(
        flags, [root = SafePointer<RootLevelComponent>(this), chooser](const juce::FileChooser& chosen) {
            const auto file = chosen.getResult();
            // A cancelled chooser yields an empty `File`, and the root may have gone while the
            // dialog was open.
            if (root == nullptr || file == juce::File())
                return;
            root->upgradeFwFromFile(file);
        });
}

void RootLevelComponent::upgradeFwFromFile(const juce::File& file)
{
    try {
        // Must come before `firmwareFileImage_` is replaced: a running file update writes from
        // that buffer. The exception is caught below and shown like the other refusals.
        if (firmwareUpdateBusy())
            throw std::logic_error("A firmware update is already running.");
        // What is checked is what is written: the file is read once, here.
        auto image = FirmwareFile::read(file);
        if (!image.error.empty())
            throw std::runtime_error(image.error);
        // The amplifiers are enumerated now, after the user has picked the file; without a usable
        // target its `error` text becomes the reason shown.
        const auto target = FirmwareFile::target(app_.connectionManager().enumerateFirmwareUpdateDevices());
        if (!target.device)
            throw std::runtime_error(target.error);
        // `execute` is given a pointer and a size, so the bytes move into the member, which
        // outlasts this call; the local `image` would not.
        firmwareFileImage_ = std::move(image.bytes);
        const auto version = firmwareMinVersion();
        track(analytics::event_firmware_start, { { analytics::property_firmware_version, version } });
        firmwareUpdateDialog_.execute(
            firmwareFileImage_.data(), firmwareFileImage_.size(), version, target.device->model);
    } catch (const std::exception& error) {
        firmwareUpdateNotStarted(error.what());
    }
}

std::string RootLevelComponent::firmwareMinVersion() const
{
    const auto model = app_.deviceState().currentDevice.value().model;
    // Stays empty for other models, when no amplifier is connected and when the query fails.
    // `firmware_min_version` then has just the model to go by.
    std::optional<qoru::Version> firmware;
    if (model == interface::DeviceSpecificModel::BrantorVX40s) {
        if (const auto facade = connected_facade(app_.connectionManager())) {
            try {
                firmware = facade->firmwareVersion();
            } catch (const std::exception& error) {
                // A failed query is logged and swallowed, so it does not stop an update, nor the
                // failure report that also asks for this version.
                spdlog::warn("No firmware version to compare with: {}", log_escape(error.what()));
            }
        }
    }
    return firmware_min_version(model, firmware);
}

} // namespace qoru::vael::ui
