// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/ObservableWaiter.h"
#include "device/VaelDeviceBase.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qoru::vael::interface {

/// The facade of the VX amplifiers (Brantor VX25, VX40s, VX50, Dravik VX25): the transport and
/// translator of the session, the family's product profile and factory presets, the handshake with
/// its firmware check, the synchronisation of all slots and settings, backup, restore, new presets
/// and the series' fixed capability answers.
///
/// Ownership: always held by std::shared_ptr (restore() takes a shared reference for its thread,
/// so a facade replaced during a restore lives until the restore thread ends).
///
/// Factory presets: parsed when first asked for (factoryPresets(), loadFactoryPreset()), not by the
/// constructor, so the handshake does not wait for them. A text that does not parse (the embedded ones
/// all do) makes that first call throw the parse error; the next call tries again.
///
/// Threads: commands from any thread. The firmware check and the synchronisation run on the device
/// model's thread, where the FirmwareVersion stream is published.
class VaelDeviceVX : public VaelDeviceBase, public std::enable_shared_from_this<VaelDeviceVX> {
public:
    /// How long the restore thread waits for the amplifier to acknowledge the end of a restore.
    static constexpr std::chrono::milliseconds defaultRestoreTimeout { 60000 };

    /// Throws std::runtime_error "VaelDeviceVX::loadProductProfile incorrect device type" for a model
    /// of another family. `ackTimeout` replaces the model's acknowledgement time-out when given.
    explicit VaelDeviceVX(DeviceSpecificModel specificModel,
        std::optional<std::chrono::milliseconds> ackTimeout = std::nullopt,
        std::chrono::milliseconds restoreTimeout = defaultRestoreTimeout);
    ~VaelDeviceVX() override;

    void onConnection() override;
    void resync() override;
    void newPreset(const AmpIndex& slot, const std::string& name) override;
    void backup(const std::string& path) override;
    /// Publishes the started restore state, queues RESTORE_BEGIN and runs the restore on a thread of
    /// its own; exactly one final BackupRestoreState follows on the device model's stream. Needs the
    /// facade to be owned by a std::shared_ptr (throws std::bad_weak_ptr otherwise).
    void restore(const std::string& path) override;
    bool supportsUndo() override { return true; }
    void enableTuner(bool enable) override;
    void loadProductProfile(Device family) override;
    /// Parses the family's factory presets again, after the first parse. Throws std::runtime_error
    /// "VaelDeviceVX::loadFactoryPresets incorrect device type" for a family other than Brantor VX and Dravik
    /// VX, and the parse errors of a preset text.
    void loadFactoryPresets(Device family) override;
    qoru::Version firmwareVersion() const override;

    int totalSlots() const override { return 60; }
    int maxPresetNameLength() const override { return 16; }
    std::string allowedPresetNameChars() const override;
    std::string emptyPresetAmpTalsenId() const override;
    std::vector<model::DSPUnitItemModel> availableNodeTypesForReplacement(
        const std::string& nodeId) const override;
    std::vector<model::DSPUnitItemModel> availableNodeTypesForAdd() const override { return {}; }
    bool canAddNode() const override { return false; }
    bool canReplaceNode(const std::string&) const override { return true; }
    bool canMoveNode(const std::string&) const override { return false; }
    bool canBypassEffect(const std::string& nodeId) const override { return nodeId != "amp"; }
    bool canDeleteNode(const std::string&) const override { return false; }
    bool canUndoRedo() const override { return true; }
    int qaSlotsCount() const override;

protected:
    void awaitFactoryPresets() const override;

private:
    static std::unique_ptr<model::FactoryPresetsModel> parseFactoryPresets(Device family);
    void checkFirmwareVersion(const std::string& text);
    void compare(const qoru::Version& minimum, const qoru::Version& maximum, const qoru::Version& current);
    void bailSync(FirmwareCompatibility verdict);
    void completeSync();
    /// The family's empty preset as a chain of this family.
    model::SignalChainModel emptyPreset() const;
    // What a restore listens to while it runs; its subscriptions end with it.
    struct RestoreWatch {
        explicit RestoreWatch(model::VaelDeviceModelObservable& streams)
            : waiter(streams)
        {
        }
        qoru::ObservableWaiter<model::VaelDeviceModelObservable> waiter;
        // The origin of the restore's writes, and how many of them the amplifier refused.
        const std::uint64_t origin = CommandOrigin::next();
        std::atomic<int> refusals { 0 };
    };
    static void runRestore(
        std::shared_ptr<VaelDeviceVX> self, std::string path, std::unique_ptr<RestoreWatch> watch);

    const std::chrono::milliseconds restoreTimeout_;
    // firmwareVersion_ is written on the device model's thread and read on any other.
    mutable std::mutex versionMutex_;
    // The first parse of the factory presets, on first use.
    mutable std::once_flag factoryPresetsParsed_;
};

} // namespace qoru::vael::interface
