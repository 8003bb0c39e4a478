// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/BrowserLauncher.h"
#include "app/Liveness.h"
#include "device_types/DeviceSpecificModel.h"
#include "dialogs/base/DialogComponentManager.h"
#include "dialogs/base/ModalDialogComponent.h"
#include "dialogs/factory/DialogFactory.h"
#include "dialogs/firmware/FirmwareFlasher.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace qoru::vael::ui {

// The firmware update of an amplifier in firmware-update mode: a worker thread ("FirmwareUpdate")
// that runs the flasher, and a message-thread timer that watches it every 100 ms. While the
// worker flashes, the progress dialog (factory kind Modal) shows "Preparing...", then "Updating..."
// with the fraction sent; afterwards the success dialog (UpdateFirmwareSuccess) or the error dialog
// (UpdateFirmwareError) follows, whose Help (result 100) opens the support page.
//
// The root component owns one, built with its dialog manager and factory, and starts an update
// with the image this build carries for the model (executeBundled), an image in memory, or a file
// the user chose, each with a version text for analytics and the model of the amplifier in update
// mode (the flasher checks the attached amplifier against it).
//
// The worker is never killed. When the progress dialog goes away while the worker still flashes
// (something hid the overlay), the flasher is asked to stop between two packets and the progress
// dialog is shown again ("Stopping...") until the worker has returned; then the outcome the
// flasher reports is shown: success when the image was complete anyway, the error dialog saying
// the update was stopped otherwise. The destructor does the same without dialogs: it asks the
// flasher to stop and waits for the worker to return (each packet's reply wait bounds that).
//
// A bundled update for which this build carries no image says so with the flasher's text, and the
// error dialog's confirm button then reads "Browse Firmware..." and calls browseFirmwareFile (the
// root component's firmware-file update); without that callback the button stays "OK".
//
// Every failure of the worker, whatever it throws, is logged, tracked as "Firmware Update Failed"
// with the version and the text, and ends in the error dialog; nothing leaves the worker.
//
// Threads: everything on the message thread except the worker's body and its progress step, which
// reach the progress dialog only under the lock and only through its thread-safe message() and
// progress(). The dialog is stored before the worker starts and released after it has returned.
class FirmwareUpdateDialog : public juce::Thread, private juce::Timer {
public:
    using Model = interface::DeviceSpecificModel;
    using FlasherFactory = std::function<std::unique_ptr<FirmwareFlasher>()>;

    // The timer's period.
    static constexpr int pollMilliseconds = 100;
    // The progress step: smaller advances than this are not shown.
    static constexpr float progressThreshold = 0.001f;

    // `makeFlasher` makes the flasher of each update (the editor's HID flasher when empty);
    // `browser` opens the support page (xdg-open when null). Manager and factory must outlive this.
    FirmwareUpdateDialog(DialogComponentManager& manager, DialogFactory& factory,
        FlasherFactory makeFlasher = {}, std::unique_ptr<BrowserLauncher> browser = {});
    ~FirmwareUpdateDialog() override;

    // Starts an update with the file at `file`. Throws std::logic_error while an update runs.
    void execute(const juce::File& file, const std::string& version, Model model);
    // Starts an update with `size` bytes at `data`, which the caller keeps alive until the update
    // has ended. Null data or a size of 0 fails the update (not the call). Throws std::logic_error
    // while an update runs.
    void execute(const std::uint8_t* data, std::size_t size, const std::string& version, Model model);
    // Starts an update with the image this build carries for the model (Firmware::binary()); an
    // empty one fails with the text that says so and offers the firmware-file update.
    void executeBundled(std::span<const std::uint8_t> image, const std::string& version, Model model);

    // Shows the progress dialog, starts the worker at `priority` (0 to 10, 5 normal; below 5 runs
    // it at low priority) and the watch.
    void launchThread(int priority);
    // launchThread, then runs the message loop in 5 ms steps while the watch runs. True unless the
    // update was stopped because the progress dialog went away.
    bool runThread(int priority);

    // The progress dialog's fraction and text, when there is one. Any thread.
    void setProgress(double fraction);
    void setStatusMessage(const std::string& text);

    // Shows the outcome; the argument is not used.
    void threadComplete(bool);

    // Whether an update is under way (from launchThread until its outcome is shown).
    bool busy() const { return busy_; }
    // Whether the last update ended by the flasher stopping because the progress dialog went away.
    bool interrupted() const { return interrupted_; }
    // The text of the last update's failure (empty after a success).
    const std::string& failureText() const { return failureText_; }

    // The firmware-file update, offered when a bundled update has no image. Message thread.
    std::function<void()> browseFirmwareFile;

    // The texts of this dialog.
    static constexpr char preparingText[] = "Preparing...";
    static constexpr char updatingText[] = "Updating...";
    static constexpr char stoppingText[] = "Stopping...";
    static constexpr char browseButtonText[] = "Browse Firmware...";
    static constexpr char stoppedText[] = "The update stopped before the whole\nfirmware was written.\n"
                                          "Please reboot your amp into firmware mode,\nand try again.";

private:
    enum class Source { file, data, bundled };

    void run() override;
    void timerCallback() override;
    void flash(FirmwareFlasher& flasher);
    void progressStep(float fraction, float& lastReported);
    void failed(const std::string& text);
    void start(const std::string& version, Model model);

    std::string firmwarePath_;
    std::string version_;
    const std::uint8_t* imageData_ = nullptr;
    std::size_t imageSize_ = 0;
    Source source_ = Source::data;
    Model model_ = Model::Initial;
    std::atomic<bool> succeeded_ { false };
    // The worker's failure: written by the worker, read after it has returned.
    std::string failureText_;
    bool imageMissing_ = false;
    juce::CriticalSection lock_;
    bool interrupted_ = false;
    bool stopRequested_ = false;
    bool busy_ = false;
    DialogComponentManager& manager_;
    DialogFactory& factory_;
    std::shared_ptr<ModalDialogComponent> progressDialog_;
    FlasherFactory makeFlasher_;
    std::unique_ptr<BrowserLauncher> browser_;
    // Made on the message thread before the worker starts, released after it has returned.
    std::unique_ptr<FirmwareFlasher> flasher_;
    // Result callbacks of the outcome dialogs reach this object only while it lives.
    Liveness liveness_;
};

} // namespace qoru::vael::ui
