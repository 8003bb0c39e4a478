// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CloudCalls.h"
#include "app/Liveness.h"
#include "app/PrivateTemporaryFile.h"
#include "cloud/VaelBackup.h"
#include "device_types/Device.h"
#include "toolkit/property/Property.h"
#include "toolkit/property/TemporaryBinding.h"
#include "toolkit/signal/Signal.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

class DeviceState;
class TalsenConnect;

// The signed-in user's cloud backups for the family of the connected amplifier: listed page by
// page, restored onto the amplifier, deleted. A backup is named by its timestamp.
//
// A restore fetches the backup, writes it into a private temporary file, asks the connected facade
// to restore that file and waits, on the cloud-client thread that delivered the backup, until the
// facade reports the restore completed or failed (at most Options::restoreWait, then "Restore
// operation timed out!"). Only the first terminal state of a restore counts. The file is removed
// when the step ends, whatever the outcome.
//
// Every callback runs once, on the message thread, with null or the error whose message is the
// text to show; the one-argument forms emit the started signal first and the finished signal with
// the result. The modal progress dialog of the shell keeps the user from starting a second restore
// while one runs.
//
// Threads: public members on the message thread. Completions of the cloud client and the restore
// step run on its threads and touch only shared state that outlives this object. Destruction drops
// every callback not yet run, cancels a restore step still waiting for the amplifier and waits for
// it to end, then waits (at most a few seconds) for the cloud requests still under way, which the
// cloud client must outlive.
class Restore {
public:
    struct Options {
        // Where fetched backups are written; created with mode 0700 when missing.
        std::filesystem::path folder = PrivateTemporaryFile::defaultFolder();
        // How long a restore step waits for the amplifier to finish.
        std::chrono::milliseconds restoreWait { std::chrono::seconds(300) };
        // How long destruction waits for cloud requests still under way before the cloud client is
        // left to the process.
        std::chrono::milliseconds requestPatience { std::chrono::seconds(5) };
    };

    using Item = connect::vael::VaelBackup::Item;
    using ListCallback = std::function<void(std::exception_ptr, std::vector<Item>, unsigned long long)>;
    using Callback = std::function<void(std::exception_ptr)>;

    static constexpr char notConnectedText[]
        = "You must be connected to an amplifier before a backup can be restored!";
    static constexpr char cannotLockText[] = "Could not lock current device!";
    static constexpr char unableToLockText[] = "Unable to lock device!";
    static constexpr char cannotWriteText[] = "Failed to open temp file for writing";
    static constexpr char timedOutText[] = "Restore operation timed out!";
    // The prefix of the fetched files' names.
    static constexpr char filePrefix[] = "restore-";

    Restore(
        DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account);
    Restore(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager, TalsenConnect& account,
        Options options);
    ~Restore();

    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    // An amplifier is connected and a user is signed in; emits only when that changes.
    Property<bool> available;
    Signal<void()> restoreStarted;
    Signal<void(std::exception_ptr)> restoreFinished;
    Signal<void()> removeStarted;
    Signal<void(std::exception_ptr)> removeFinished;

    // One page of the backups of the connected amplifier's family, from `start` (0 for the first
    // page): the callback gets null or the error, the items, and the timestamp of the next page (0
    // when there is none).
    void getListOfBackups(unsigned long long start, ListCallback callback);
    // Fetches the backup and restores it onto the connected amplifier.
    void restore(unsigned long long timestamp, Callback callback);
    // Posts restoreStarted, then restores with a callback that emits restoreFinished.
    void restore(unsigned long long timestamp);
    // Deletes the backup in the cloud; needs no amplifier.
    void remove(unsigned long long timestamp, Callback callback);
    // Posts removeStarted, then deletes with a callback that emits removeFinished.
    void remove(unsigned long long timestamp);

private:
    struct Shared;

    // The connected amplifier's family; throws notConnectedText or cannotLockText.
    interface::Device getCurrentDeviceFamily();
    // The amplifier step of a restore, on the cloud-client thread that fetched the backup.
    static void applyRestoreToAmp(const std::shared_ptr<Shared>& shared, const Callback& callback,
        const Item& item, std::unique_ptr<std::istream> data);
    // Writes the whole stream into the file; throws cannotWriteText when it cannot be opened.
    static void writeDataToFile(const std::string& path, std::unique_ptr<std::istream> data);
    // Posts callback(error) to the message thread. Any thread.
    static void finishRestore(
        const Liveness::Poster& poster, const Callback& callback, std::exception_ptr error);

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    std::shared_ptr<Shared> shared_;
    // The account session the client runs on: it lives as long as the client may run.
    const std::shared_ptr<connect::Session> session_;
    std::unique_ptr<connect::vael::VaelBackup> cloud_;
    CloudCalls requests_;
    DeviceState& deviceState_;
    interface::VaelDeviceConnectionManager& manager_;
    TemporaryBinding availability_;
};

} // namespace qoru::vael::ui
