// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/firmware/FirmwareUpdateDialog.h"

#include "app/VaelAnalytics.h"
#include "app/XdgOpenLauncher.h"
#include "dialogs/firmware/HidFirmwareFlasher.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace qoru::vael::ui {

namespace {

// The flasher's messages begin with its class and operation ("HIDFlasher::flashBundled ..."),
// which mean nothing to a musician: the dialog shows what follows.
std::string shown_text(const std::string& what)
{
    // Position 0 makes this a test for the start of the text, so "HIDFlasher::flashBundled No
    // image" becomes "No image". A text without that prefix, or with no space after it, is
    // returned whole.
    if (what.rfind("HIDFlasher::", 0) == 0) {
        const auto space = what.find(' ');
        if (space != std::string::npos)
            return what.substr(space + 1);
    }
    return what;
}

// Folds the 0 to 10 scale into three bands: 1, which start() passes, gives low, 5 gives normal and
// 6 gives high.
juce::Thread::Priority thread_priority(int priority)
{
    if (priority < 5)
        return juce::Thread::Priority::low;
    return priority > 5 ? juce::Thread::Priority::high : juce::Thread::Priority::normal;
}

} // namespace

FirmwareUpdateDialog::FirmwareUpdateDialog(DialogComponentManager& manager, DialogFactory& factory,
    FlasherFactory makeFlasher, std::unique_ptr<BrowserLauncher> browser)
    : juce::Thread("FirmwareUpdate")
    , manager_(manager)
    , factory_(factory)
    , makeFlasher_(std::move(makeFlasher))
    , browser_(std::move(browser))
{
    // Both defaults are filled in here, so launchThread() and the outcome callback can use these
    // members without testing them.
    if (!makeFlasher_)
        makeFlasher_ = [] { return std::make_unique<HidFirmwareFlasher>(); };
    if (!browser_)
        browser_ = std::make_unique<XdgOpenLauncher>();
}

FirmwareUpdateDialog::~FirmwareUpdateDialog()
{
    // Ended first, so that a result arriving from an outcome dialog can no longer reach this
    // object while it is being taken down.
    liveness_.end();
    stopTimer();
    if (isThreadRunning()) {
        // Killing the worker mid-packet could leave the HID library locked and the amplifier
        // half written: ask the flasher to stop between packets and wait for it.
        SPDLOG_WARN("Firmware update still running while the editor closes; stopping it between packets");
        if (flasher_)
            flasher_->requestStop();
        signalThreadShouldExit();
        // The worker uses this object's members, so it must have returned before they are
        // destroyed; -1 waits without a time limit.
        waitForThreadToExit(-1);
    }
    const juce::ScopedLock hold(lock_);
    progressDialog_.reset();
}

void FirmwareUpdateDialog::execute(const juce::File& file, const std::string& version, Model model)
{
    // Tested before the source fields are touched, because a running worker reads them. The same
    // test in launchThread() would come after they had been overwritten.
    if (busy_)
        throw std::logic_error("A firmware update is already running.");
    firmwarePath_ = file.getFullPathName().toStdString();
    imageData_ = nullptr;
    imageSize_ = 0;
    source_ = Source::file;
    start(version, model);
}

void FirmwareUpdateDialog::execute(
    const std::uint8_t* data, std::size_t size, const std::string& version, Model model)
{
    if (busy_)
        throw std::logic_error("A firmware update is already running.");
    firmwarePath_.clear();
    imageData_ = data;
    imageSize_ = size;
    source_ = Source::data;
    start(version, model);
}

void FirmwareUpdateDialog::executeBundled(
    std::span<const std::uint8_t> image, const std::string& version, Model model)
{
    if (busy_)
        throw std::logic_error("A firmware update is already running.");
    firmwarePath_.clear();
    imageData_ = image.data();
    imageSize_ = image.size();
    source_ = Source::bundled;
    start(version, model);
}

void FirmwareUpdateDialog::start(const std::string& version, Model model)
{
    version_ = version;
    model_ = model;
    launchThread(1);
}

void FirmwareUpdateDialog::launchThread(int priority)
{
    // Repeated here because launchThread() and runThread() can be called directly, without passing
    // through the execute functions.
    if (busy_ || isThreadRunning())
        throw std::logic_error("A firmware update is already running.");
    // From here until the end of threadComplete() another start is refused. The results of the
    // previous update are cleared before the worker exists, so it cannot race with these writes.
    busy_ = true;
    succeeded_ = false;
    interrupted_ = false;
    stopRequested_ = false;
    failureText_.clear();
    // True only for a bundled update with an empty image; null data given to execute() leaves it
    // false. The worker is started all the same, so that the flasher's own text becomes the
    // failure text.
    imageMissing_ = source_ == Source::bundled && (imageData_ == nullptr || imageSize_ == 0);
    flasher_ = makeFlasher_();
    {
        const juce::ScopedLock hold(lock_);
        DialogFactory::Params params;
        params.message = preparingText;
        // The cast gives null when the factory returns another kind of dialog, which is why later
        // uses of the pointer test it first.
        progressDialog_
            = std::dynamic_pointer_cast<ModalDialogComponent>(factory_.create(DialogFactory::Modal, params));
        // The result is ignored: the timer watch, not a button, decides when this dialog ends.
        manager_.showDialog(
            progressDialog_, [](int, std::shared_ptr<DialogComponent>) {}, true);
    }
    // succeeded_ is still false, so the first timer tick finds no running thread and takes the
    // same path to the error dialog as a failure inside the worker.
    if (!startThread(thread_priority(priority))) {
        // No worker: nothing was written; the watch reports the failure at once.
        failed("The firmware update could not be started.");
    }
    startTimer(pollMilliseconds);
}

bool FirmwareUpdateDialog::runThread(int priority)
{
    launchThread(priority);
    // The timer callback stops the timer and shows the outcome within one dispatch, so the outcome
    // is already on screen when this loop ends. A failed update that nobody interrupted also
    // returns true.
    while (isTimerRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return !interrupted_;
}

void FirmwareUpdateDialog::setProgress(double fraction)
{
    const juce::ScopedLock hold(lock_);
    if (progressDialog_)
        progressDialog_->progress(fraction);
}

void FirmwareUpdateDialog::setStatusMessage(const std::string& text)
{
    const juce::ScopedLock hold(lock_);
    if (progressDialog_)
        progressDialog_->message(text);
}

void FirmwareUpdateDialog::run()
{
    succeeded_ = false;
    // Nothing thrown here may leave the worker: an escaping exception ends the process.
    try {
        flash(*flasher_);
        // Set only after flash() has returned normally; any exception skips it and leaves the
        // update counted as failed.
        succeeded_ = true;
    } catch (const std::exception& error) {
        failed(error.what());
    } catch (...) {
        failed("An unknown error occurred.");
    }
}

void FirmwareUpdateDialog::flash(FirmwareFlasher& flasher)
{
    {
        const juce::ScopedLock hold(lock_);
        if (progressDialog_) {
            progressDialog_->message(preparingText);
            // Negative, so it cannot be mistaken for a fraction sent, which runs from 0 to 1.
            progressDialog_->progress(-1.0);
        }
    }
    float lastReported = 0.0f;
    flasher.progressCallback([this, &lastReported](float fraction) { progressStep(fraction, lastReported); });
    switch (source_) {
    case Source::file:
        flasher.flashFromFile(firmwarePath_, model_);
        break;
    case Source::data:
        flasher.flashFromData(imageData_, imageSize_, model_);
        break;
    case Source::bundled:
        flasher.flashBundled(std::span<const std::uint8_t>(imageData_, imageSize_), model_);
        break;
    }
    // The callback holds a reference to lastReported on this stack frame, so it is detached before
    // the frame ends.
    flasher.progressCallback({});
    const juce::ScopedLock hold(lock_);
    // The threshold can swallow the last step: after 0.9995, a final 1.0 advances by only 0.0005
    // and is not shown. This sets the full value regardless.
    if (progressDialog_)
        progressDialog_->progress(1.0);
}

void FirmwareUpdateDialog::progressStep(float fraction, float& lastReported)
{
    // From 0.5, a fraction of 0.5005 is dropped and 0.502 is shown. lastReported moves only when a
    // step is shown, so small advances add up until they pass the threshold; a fraction that goes
    // backwards is dropped too.
    if (fraction - lastReported <= progressThreshold)
        return;
    {
        const juce::ScopedLock hold(lock_);
        // Once a stop has been asked for, only the fraction moves, so that "Stopping..." is not
        // replaced by "Updating...".
        if (progressDialog_ && !stopRequested_) {
            progressDialog_->message(updatingText);
            progressDialog_->progress(fraction);
        } else if (progressDialog_) {
            progressDialog_->progress(fraction);
        }
    }
    lastReported = fraction;
}

// Runs on the worker when flashing throws, and on the message thread when the thread could not be
// started. It only records and reports; the dialog follows from the timer watch.
void FirmwareUpdateDialog::failed(const std::string& text)
{
    failureText_ = text;
    SPDLOG_ERROR("Firmware update failed! {}", text);
    analytics::VaelAnalytics::instance().track(analytics::event_firmware_fail,
        { { analytics::property_firmware_version, version_ }, { analytics::property_message, text } });
}

void FirmwareUpdateDialog::timerCallback()
{
    const bool running = isThreadRunning();
    if (running) {
        if (manager_.isShowing())
            return;
        // The progress dialog went away while the amplifier is being written. Killing the worker
        // would leave it half written with the HID device possibly locked; the flasher stops
        // between packets instead, and the user keeps seeing that the update is still under way.
        {
            const juce::ScopedLock hold(lock_);
            // The stop is asked for once per update. Later ticks that find the dialog gone again
            // only restore the text and show it again.
            if (!stopRequested_) {
                SPDLOG_WARN(
                    "Firmware update dialog closed while flashing; stopping the update between packets");
                stopRequested_ = true;
                if (flasher_)
                    flasher_->requestStop();
                signalThreadShouldExit();
            }
            if (progressDialog_)
                progressDialog_->message(stoppingText);
        }
        manager_.showDialog(
            progressDialog_, [](int, std::shared_ptr<DialogComponent>) {}, true);
        return;
    }
    // Stopped before the outcome is shown, so that no further tick can handle the same ending
    // twice; this also releases the loop in runThread().
    stopTimer();
    // The worker has returned: this wait ends at once, and nothing is ever killed.
    waitForThreadToExit(-1);
    manager_.exitModal();
    // A stop that came after the last packet leaves succeeded_ true, so the update counts as
    // complete and not as interrupted. threadComplete() reads this to choose its text.
    interrupted_ = stopRequested_ && !succeeded_;
    threadComplete(false);
}

void FirmwareUpdateDialog::threadComplete(bool)
{
    std::shared_ptr<DialogComponent> dialog;
    bool offerBrowse = false;
    if (succeeded_) {
        analytics::VaelAnalytics::instance().track(
            analytics::event_firmware_complete, { { analytics::property_firmware_version, version_ } });
        dialog = factory_.create(DialogFactory::UpdateFirmwareSuccess);
    } else {
        dialog = factory_.create(DialogFactory::UpdateFirmwareError);
        // A missing image takes precedence over an interruption, since only its text explains the
        // browse button.
        if (dialog && imageMissing_) {
            dialog->addMessage(shown_text(failureText_), 262, 16, 100);
            if (browseFirmwareFile) {
                dialog->confirmButton.setButtonText(browseButtonText);
                offerBrowse = true;
            }
        } else if (dialog && interrupted_) {
            dialog->addMessage(stoppedText, 262, 16, 100);
        }
    }
    // The guard covers the time after this function: the dialog can be answered much later.
    // browseFirmwareFile is tested again on the press because it may have been cleared since the
    // button was labelled.
    const std::function<void(int)> act
        = liveness_.guard(std::function<void(int)>([this, offerBrowse](int result) {
              if (result == DialogComponent::Cancel)
                  browser_->open(factory_.supportPage().toString(true).toStdString());
              else if (result == DialogComponent::Confirm && offerBrowse && browseFirmwareFile)
                  browseFirmwareFile();
          }));
    manager_.showDialog(
        dialog, [act](int result, std::shared_ptr<DialogComponent>) { act(result); }, true);
    {
        const juce::ScopedLock hold(lock_);
        progressDialog_.reset();
    }
    // Reached only once the worker has returned, so nothing is using the flasher. busy_ is cleared
    // last, which lets the next update start with a new one.
    flasher_.reset();
    busy_ = false;
}

} // namespace qoru::vael::ui
