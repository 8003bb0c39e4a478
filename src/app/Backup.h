// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CloudCalls.h"
#include "app/Liveness.h"
#include "app/PrivateTemporaryFile.h"
#include "app/Unsubscribe.h"
#include "cloud/VaelBackup.h"
#include "device_types/DeviceInfo.h"
#include "toolkit/property/Property.h"
#include "toolkit/property/TemporaryBinding.h"
#include "toolkit/signal/Signal.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace qoru::vael::interface {
class VaelDeviceBase;
class VaelDeviceConnectionManager;
struct BackupRestoreState;
} // namespace qoru::vael::interface

namespace qoru::vael::ui {

class DeviceState;
class TalsenConnect;

// Copies every preset and the settings of the connected amplifier into one new cloud backup of the
// signed-in user. The amplifier's device model dumps them into a private temporary file; the file is
// then uploaded with the cloud backup client, and the end of the whole operation, success or error,
// is reported exactly once to the requester, on the message thread. The exception's message is the
// text to show.
//
// Use: the settings' backup panel calls startBackup(), which only emits backupRequested; the shell
// asks for a title (new_backup_name() by default) and calls backup(title); backupFinished reports
// the end. One backup at a time: a request while one runs fails with "Backup is in progress!" and
// leaves the running one alone.
//
// Phases of a running backup:
// - dumping: waiting for the device model's backup state. Completed starts the upload, failed ends
//   the backup with the model's message. A disconnection of the backed-up amplifier ends it with
//   "Device disconnected during backup!", and so does the dump time-out (Options::dumpTimeout) with
//   dumpTimedOutText. Only the states of a backup count: a restore's on the same facade is ignored.
// - uploading: the dump is complete; the upload runs to its end and its own result is reported, also
//   when the amplifier disconnects meanwhile.
// The temporary file is removed when the backup ends, whatever the outcome.
//
// Threads: public members on the message thread. The backup states arrive on the device model's
// thread, the upload's completion on a cloud-client thread and the disconnection report on the
// thread that disconnects; they work on the running backup under one mutex and post the result.
// Destruction ends a running backup without calling its callback, and waits (at most a few
// seconds) for an upload still under way, which the cloud client must outlive.
class Backup {
public:
    struct Options {
        // Where the dumps go; created with mode 0700 when missing.
        std::filesystem::path folder = PrivateTemporaryFile::defaultFolder();
        // How long a dump may take before the backup fails with dumpTimedOutText.
        std::chrono::milliseconds dumpTimeout { std::chrono::minutes(2) };
        // How long destruction waits for an upload still under way before its cloud client is left
        // to the process.
        std::chrono::milliseconds uploadPatience { std::chrono::seconds(5) };
    };

    static constexpr char inProgressText[] = "Backup is in progress!";
    static constexpr char notConnectedText[]
        = "You must be connected to an amplifier before a backup can be created!";
    static constexpr char cannotLockText[] = "Could not lock current device!";
    static constexpr char disconnectedText[] = "Device disconnected during backup!";
    static constexpr char dumpTimedOutText[]
        = "The amplifier did not finish writing its backup in time. Please try again.";
    // The prefix of the dump files' names.
    static constexpr char filePrefix[] = "backup-";

    Backup(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account);
    Backup(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account,
        Options options);
    ~Backup();

    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    // An amplifier is connected and a user is signed in; emits only when that changes.
    Property<bool> available;
    // The user asked for a backup: the shell asks for its title.
    Signal<void()> backupRequested;
    // A backup started with the one-argument backup() ended: null on success.
    Signal<void(std::exception_ptr)> backupFinished;

    // Emits backupRequested; nothing else.
    void startBackup();
    // Starts one backup titled `name` and returns at once; `callback` is called exactly once, on the
    // message thread, with null or the error (not when this object is destroyed first).
    void backup(std::string name, std::function<void(std::exception_ptr)> callback);
    // backup(name, ...) with a callback that emits backupFinished.
    void backup(std::string name);

private:
    // One running backup.
    struct BackupOperation {
        BackupOperation(const interface::DeviceInfo& info, std::shared_ptr<interface::VaelDeviceBase> facade,
            void* token, std::function<void(std::exception_ptr)> done, const std::filesystem::path& folder);

        std::string temporaryFilePath() const { return file.path(); }

        // The amplifier at the time of the request.
        interface::DeviceInfo deviceInfo;
        // Kept alive until the backup ends, also when the manager drops it on a disconnection.
        std::shared_ptr<interface::VaelDeviceBase> device;
        // The backup's title.
        std::string name;
        std::function<void(std::exception_ptr)> callback;
        // Ends the backup-state subscription made for this backup.
        Unsubscribe subscription;
        // Removed with the operation.
        PrivateTemporaryFile file;
        // Tells this backup's time-out from a later backup's.
        std::uint64_t serial = 0;
        // The dump is complete and the upload has been handed to the cloud client.
        bool uploading = false;
    };

    struct Shared;
    class DumpDeadline;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    std::shared_ptr<Shared> shared_;
    DeviceState& deviceState_;
    interface::VaelDeviceConnectionManager& manager_;
    TemporaryBinding availability_;
    Unsubscribe disconnectionWatch_;
    // Ends a dump that takes too long; a timer of the message thread, stopped when this goes.
    std::unique_ptr<DumpDeadline> dumpDeadline_;
};

} // namespace qoru::vael::ui
