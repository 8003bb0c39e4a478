// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Backup.h"

#include "app/DeviceState.h"
#include "app/TalsenConnect.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/BackupRestoreState.h"
#include "device_types/Conversions.h"
#include "toolkit/property/Bind.h"

#include <juce_events/juce_events.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace qoru::vael::ui {

using interface::BackupRestoreState;

// What the threads that drive a backup share: the running operation under its mutex, the cloud
// client and the way back to the message thread. Owned by the Backup; the upload's completion holds
// it only weakly, so a completion that comes after the Backup has gone finds nothing to do.
struct Backup::Shared {
    Shared(TalsenConnect& account, Options options, Liveness::Poster poster)
        : session(account.sharedSession())
        , cloud(std::make_unique<connect::vael::VaelBackup>(*session))
        , options(std::move(options))
        , poster(std::move(poster))
    {
    }

    // The dump is complete: hands the file to the cloud client. Device model's thread.
    void uploadBackup(const std::shared_ptr<Shared>& self);
    // Ends the running operation, if any, and posts its callback with `error`. Any thread.
    void finishBackup(std::exception_ptr error)
    {
        finishIf([](const BackupOperation&) { return true; }, error);
    }
    // As finishBackup, for an operation that `ends` accepts; any other is left running.
    void finishIf(const std::function<bool(const BackupOperation&)>& ends, std::exception_ptr error);
    // The running operation when `ends` accepts it, taken out under the lock, so that it is destroyed
    // without the lock: its destruction ends the backup-state subscription, which waits for a
    // delivery in flight, and that delivery may be waiting for the lock.
    std::unique_ptr<BackupOperation> takeOperation(const std::function<bool(const BackupOperation&)>& ends);

    // The account session the client runs on: it lives as long as the client may run.
    const std::shared_ptr<connect::Session> session;
    std::unique_ptr<connect::vael::VaelBackup> cloud;
    const Options options;
    const Liveness::Poster poster;
    CloudCalls uploads;

    std::mutex mutex;
    std::unique_ptr<BackupOperation> operation; // empty while no backup runs; guarded by mutex
    std::uint64_t lastSerial = 0; // guarded by mutex
};

// Fires once, on the message thread, a dump time-out after the request that started it.
class Backup::DumpDeadline final : private juce::Timer {
public:
    explicit DumpDeadline(std::shared_ptr<Shared> shared)
        : shared_(std::move(shared))
    {
    }
    ~DumpDeadline() override { stopTimer(); }

    void start(std::uint64_t serial)
    {
        serial_ = serial;
        startTimer(static_cast<int>(shared_->options.dumpTimeout.count()));
    }

private:
    void timerCallback() override
    {
        stopTimer();
        shared_->finishIf(
            [this](const BackupOperation& running) {
                if (running.serial != serial_ || running.uploading)
                    return false;
                SPDLOG_ERROR("Backup: the amplifier's dump did not complete within {} ms",
                    shared_->options.dumpTimeout.count());
                return true;
            },
            std::make_exception_ptr(std::runtime_error(dumpTimedOutText)));
    }

    const std::shared_ptr<Shared> shared_;
    std::uint64_t serial_ = 0;
};

Backup::BackupOperation::BackupOperation(const interface::DeviceInfo& info,
    std::shared_ptr<interface::VaelDeviceBase> facade, void* token,
    std::function<void(std::exception_ptr)> done, const std::filesystem::path& folder)
    : deviceInfo(info)
    , device(std::move(facade))
    , callback(std::move(done))
    , subscription(device->observable(), token)
    , file(folder, filePrefix)
{
}

std::unique_ptr<Backup::BackupOperation> Backup::Shared::takeOperation(
    const std::function<bool(const BackupOperation&)>& ends)
{
    std::lock_guard lock(mutex);
    if (operation && ends(*operation))
        return std::move(operation);
    return nullptr;
}

void Backup::Shared::uploadBackup(const std::shared_ptr<Shared>& self)
{
    std::lock_guard lock(mutex);
    if (!operation)
        throw std::logic_error("Cannot begin upload; No backup in progress!");
    if (operation->uploading)
        return;

    connect::vael::VaelBackup::Item item;
    item.title = operation->name;
    item.productFamily = interface::conversions::family_to_string(operation->device->deviceFamily());
    item.timestamp = 0;

    const std::string path = operation->temporaryFilePath();
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream->is_open())
        throw std::runtime_error("Failed to open backup file \"" + path + "\"!");

    operation->uploading = true;
    const std::weak_ptr<Shared> weak = self;
    cloud->save(std::move(item), std::move(stream), [weak, call = uploads.start()](std::exception_ptr error) {
        if (const auto shared = weak.lock())
            shared->finishBackup(error);
        call->done();
    });
}

void Backup::Shared::finishIf(
    const std::function<bool(const BackupOperation&)>& ends, std::exception_ptr error)
{
    auto ended = takeOperation(ends);
    if (!ended)
        return;
    auto callback = std::move(ended->callback);
    // The facade is let go on the message thread: this may run on the facade's own model thread,
    // where the last reference must not go.
    auto facade = std::move(ended->device);
    ended.reset(); // removes the file, ends the subscription
    poster.post([callback = std::move(callback), error, facade = std::move(facade)]() mutable {
        facade.reset();
        if (callback)
            callback(error);
    });
}

Backup::Backup(
    DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account)
    : Backup(deviceState, manager, account, Options {})
{
}

Backup::Backup(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
    TalsenConnect& account, Options options)
    : shared_(std::make_shared<Shared>(account, std::move(options), liveness_.poster()))
    , deviceState_(deviceState)
    , manager_(manager)
    , availability_(dependency_binding(available, std::tie(deviceState.connected, account.loggedIn),
          [](bool connected, bool loggedIn) { return connected && loggedIn; }))
    , disconnectionWatch_(manager.observable(), this)
    , dumpDeadline_(std::make_unique<DumpDeadline>(shared_))
{
    PrivateTemporaryFile::removeLeftovers(shared_->options.folder, filePrefix);
    manager_.observable().subscribeOnDisconnection(
        this, [shared = shared_](const interface::DeviceInfo& device) {
            // Once uploading, the dump is safe in its file: the upload's own result counts.
            shared->finishIf(
                [&device](const BackupOperation& running) {
                    return !running.uploading && running.deviceInfo == device;
                },
                std::make_exception_ptr(std::runtime_error(disconnectedText)));
        });
}

Backup::~Backup()
{
    dumpDeadline_.reset();
    liveness_.end();
    manager_.observable().unsubscribe(this);
    // Destroyed without its callback: its file goes, its subscription ends.
    shared_->takeOperation([](const BackupOperation&) { return true; }).reset();
    if (!shared_->uploads.waitForNone(shared_->options.uploadPatience)) {
        // The cloud client and its session must outlive the request: left to the process rather
        // than destroyed under it. Its completion finds no Backup any more.
        SPDLOG_WARN("Backup: an upload is still under way; its cloud client is left to the process");
        leave_to_process(std::move(shared_->cloud), shared_->session);
    }
}

void Backup::startBackup()
{
    backupRequested();
}

void Backup::backup(std::string name)
{
    backup(std::move(name), [poster = poster_, this](std::exception_ptr error) {
        poster.post([this, error] { backupFinished(error); });
    });
}

void Backup::backup(std::string name, std::function<void(std::exception_ptr)> callback)
{
    std::exception_ptr refused;
    std::uint64_t serial = 0;
    bool started = false;
    {
        std::lock_guard lock(shared_->mutex);
        try {
            if (shared_->operation)
                throw std::runtime_error(inProgressText);
            if (!deviceState_.connected.value())
                throw std::runtime_error(notConnectedText);
            auto facade = manager_.currentVaelDevice().lock();
            if (!facade)
                throw std::runtime_error(cannotLockText);
            // Whatever ended operations left behind can go; one under way holds its folder.
            PrivateTemporaryFile::removeLeftovers(shared_->options.folder, filePrefix);
            // The callback is copied: a refusal here still reports to it.
            shared_->operation = std::make_unique<BackupOperation>(deviceState_.currentDevice.value(),
                std::move(facade), shared_.get(), callback, shared_->options.folder);
        } catch (...) {
            refused = std::current_exception();
        }
        if (!refused) {
            auto& operation = *shared_->operation;
            operation.name = std::move(name);
            operation.serial = serial = ++shared_->lastSerial;
            try {
                // A plain stream: nothing published before this subscription reaches it, so it
                // cannot re-enter the request while the lock is held.
                const std::weak_ptr<Shared> weak = shared_;
                operation.device->observable().subscribeBackupRestoreState(
                    shared_.get(), [weak](const BackupRestoreState& state) {
                        const auto shared = weak.lock();
                        // A restore's states on the same facade say nothing about this dump.
                        if (!shared || state.operation != BackupRestoreState::Backup)
                            return;
                        if (state.status == BackupRestoreState::Succeeded) {
                            try {
                                shared->uploadBackup(shared);
                            } catch (...) {
                                shared->finishBackup(std::current_exception());
                            }
                        } else if (state.status == BackupRestoreState::Failed) {
                            // Once uploading, this backup's dump is complete: a failure now is
                            // another dump's (one that began after an earlier backup gave up).
                            shared->finishIf(
                                [](const BackupOperation& running) { return !running.uploading; },
                                std::make_exception_ptr(std::runtime_error(state.message)));
                        }
                    });
                operation.device->backup(operation.temporaryFilePath());
                started = true;
            } catch (...) {
                refused = std::current_exception();
            }
        }
    }

    if (started) {
        dumpDeadline_->start(serial);
        return;
    }
    if (serial != 0) {
        // The operation existed: it ends through the one path that reports to its callback.
        shared_->finishBackup(refused);
        return;
    }
    poster_.post([callback = std::move(callback), refused] {
        if (callback)
            callback(refused);
    });
}

} // namespace qoru::vael::ui
