// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Restore.h"

#include "app/DeviceState.h"
#include "app/TalsenConnect.h"
#include "app/Unsubscribe.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/BackupRestoreState.h"
#include "device_types/Conversions.h"
#include "toolkit/property/Bind.h"

#include <spdlog/spdlog.h>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace qoru::vael::ui {

using interface::BackupRestoreState;

namespace {

constexpr char cancelledText[] = "The restore was cancelled because the editor is closing.";

} // namespace

// What the restore steps on the cloud client's threads share with the Restore: they hold it, so it
// outlives the Restore, and they never touch the Restore itself. The manager is reached only while
// a step runs, and destruction waits for every step to end.
struct Restore::Shared {
    Shared(interface::VaelDeviceConnectionManager& manager, Options options, Liveness::Poster poster)
        : manager(manager)
        , options(std::move(options))
        , poster(std::move(poster))
    {
    }

    interface::VaelDeviceConnectionManager& manager;
    const Options options;
    const Liveness::Poster poster;

    std::mutex mutex;
    // Signals a settled restore and the end of a step, and wakes the steps on cancellation.
    std::condition_variable changed;
    bool cancelled = false; // guarded by mutex
    int steps = 0; // the steps running now; guarded by mutex
};

Restore::Restore(
    DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account)
    : Restore(deviceState, manager, account, Options {})
{
}

Restore::Restore(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
    TalsenConnect& account, Options options)
    : shared_(std::make_shared<Shared>(manager, std::move(options), liveness_.poster()))
    , session_(account.sharedSession())
    , cloud_(std::make_unique<connect::vael::VaelBackup>(*session_))
    , deviceState_(deviceState)
    , manager_(manager)
    , availability_(dependency_binding(available, std::tie(deviceState.connected, account.loggedIn),
          [](bool connected, bool loggedIn) { return connected && loggedIn; }))
{
    PrivateTemporaryFile::removeLeftovers(shared_->options.folder, filePrefix);
}

Restore::~Restore()
{
    liveness_.end();
    std::unique_lock lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->changed.notify_all();
    // A step ends promptly once cancelled: it only waits for the amplifier.
    shared_->changed.wait(lock, [this] { return shared_->steps == 0; });
    lock.unlock();
    if (!requests_.waitForNone(shared_->options.requestPatience)) {
        // The cloud client and its session must outlive the request: left to the process rather
        // than destroyed under it. Its completion finds the restore cancelled and does nothing.
        SPDLOG_WARN("Restore: a cloud request is still under way; its cloud client is left to the process");
        leave_to_process(std::move(cloud_), session_);
    }
}

interface::Device Restore::getCurrentDeviceFamily()
{
    if (!deviceState_.connected.value())
        throw std::runtime_error(notConnectedText);
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade)
        throw std::runtime_error(cannotLockText);
    return facade->deviceFamily();
}

void Restore::getListOfBackups(unsigned long long start, ListCallback callback)
{
    try {
        const auto family = interface::conversions::family_to_string(getCurrentDeviceFamily());
        cloud_->list(family, start,
            [poster = poster_, callback, call = requests_.start()](
                std::exception_ptr error, std::vector<Item> items, std::uint64_t next) {
                poster.post([callback, error, items = std::move(items), next] {
                    if (callback)
                        callback(error, items, next);
                });
                call->done();
            });
    } catch (...) {
        poster_.post([callback, error = std::current_exception()] {
            if (callback)
                callback(error, {}, 0);
        });
    }
}

void Restore::restore(unsigned long long timestamp)
{
    poster_.post([this] { restoreStarted(); });
    restore(timestamp, [poster = poster_, this](std::exception_ptr error) {
        poster.post([this, error] { restoreFinished(error); });
    });
}

void Restore::restore(unsigned long long timestamp, Callback callback)
{
    if (!deviceState_.connected.value()) {
        finishRestore(poster_, callback, std::make_exception_ptr(std::runtime_error(notConnectedText)));
        return;
    }
    try {
        cloud_->get(timestamp,
            [shared = shared_, callback, call = requests_.start()](
                std::exception_ptr error, Item item, std::unique_ptr<std::istream> data) {
                if (error)
                    finishRestore(shared->poster, callback, error);
                else
                    applyRestoreToAmp(shared, callback, item, std::move(data));
                call->done();
            });
    } catch (...) {
        finishRestore(poster_, callback, std::current_exception());
    }
}

void Restore::remove(unsigned long long timestamp)
{
    poster_.post([this] { removeStarted(); });
    remove(timestamp, [this](std::exception_ptr error) { removeFinished(error); });
}

void Restore::remove(unsigned long long timestamp, Callback callback)
{
    try {
        cloud_->remove(
            timestamp, [poster = poster_, callback, call = requests_.start()](std::exception_ptr error) {
                finishRestore(poster, callback, error);
                call->done();
            });
    } catch (...) {
        finishRestore(poster_, callback, std::current_exception());
    }
}

void Restore::applyRestoreToAmp(const std::shared_ptr<Shared>& shared, const Callback& callback,
    const Item& item, std::unique_ptr<std::istream> data)
{
    {
        std::lock_guard lock(shared->mutex);
        if (shared->cancelled)
            return; // the Restore has gone: nobody is waiting for the result
        ++shared->steps;
    }
    SPDLOG_DEBUG("Restore: restoring backup {} onto the amplifier", item.timestamp);

    std::exception_ptr outcome;
    try {
        const PrivateTemporaryFile file(shared->options.folder, filePrefix);
        writeDataToFile(file.path(), std::move(data));
        // The manager's own state: the device state's properties belong to the message thread.
        if (!shared->manager.isConnected())
            throw std::runtime_error(notConnectedText);
        // Held until the step ends, so the facade outlives a disconnection during the restore.
        const auto facade = shared->manager.currentVaelDevice().lock();
        if (!facade)
            throw std::runtime_error(unableToLockText);

        // The first terminal state of a restore settles the wait; a backup's states, and any
        // later state, are not this restore's outcome. Guarded by shared->mutex.
        struct Outcome {
            bool settled = false;
            std::exception_ptr failure;
        } settled;
        auto& streams = facade->observable();
        streams.subscribeBackupRestoreState(
            &settled, [&shared = *shared, &settled](const BackupRestoreState& state) {
                if (state.operation != BackupRestoreState::Restore
                    || state.status == BackupRestoreState::Started)
                    return;
                {
                    std::lock_guard lock(shared.mutex);
                    if (settled.settled)
                        return;
                    settled.settled = true;
                    if (state.status != BackupRestoreState::Succeeded)
                        settled.failure = std::make_exception_ptr(std::runtime_error(state.message));
                }
                shared.changed.notify_all();
            });
        const Unsubscribe subscription(streams, &settled);

        const auto deadline = std::chrono::steady_clock::now() + shared->options.restoreWait;
        facade->restore(file.path());
        std::unique_lock lock(shared->mutex);
        shared->changed.wait_until(lock, deadline, [&] { return settled.settled || shared->cancelled; });
        if (!settled.settled)
            throw std::runtime_error(shared->cancelled ? cancelledText : timedOutText);
        if (settled.failure)
            std::rethrow_exception(settled.failure);
    } catch (...) {
        outcome = std::current_exception();
    }
    // The subscription has ended, the facade is let go and the file is gone before the result is out.
    finishRestore(shared->poster, callback, outcome);

    {
        std::lock_guard lock(shared->mutex);
        --shared->steps;
    }
    shared->changed.notify_all();
}

void Restore::writeDataToFile(const std::string& path, std::unique_ptr<std::istream> data)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error(cannotWriteText);
    std::array<char, 4096> block {};
    bool written = true;
    while (data && *data && written) {
        data->read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(data->gcount());
        written = count == 0 || std::fwrite(block.data(), 1, count, file) == count;
    }
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw std::runtime_error("Failed to write the backup into its temporary file");
}

void Restore::finishRestore(
    const Liveness::Poster& poster, const Callback& callback, std::exception_ptr error)
{
    poster.post([callback, error] {
        if (callback)
            callback(error);
    });
}

} // namespace qoru::vael::ui
