// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionObservable.h"
#include "device_types/DeviceInfo.h"
#include "device_types/DeviceSpecificModel.h"
#include "link/VXDeviceInfo.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qoru::vael::interface {

/// Finds the attached amplifiers, opens one and creates its facade, keeps the connection alive and
/// closes it. Owns the current facade (a VaelDeviceVX; a placeholder for the Brantor VX25 with
/// nothing opened exists from construction) and hands out weak references to it.
///
/// Streams (observable()): ConnectionStarted and SetupSubscriptions when a device has been opened
/// and its facade created (subscribers set up their subscriptions to the new facade inside
/// SetupSubscriptions, before the handshake starts); OnConnection from the device model's thread when
/// the facade's firmware verdict is Compatible; OnDisconnection when disconnect() has closed the
/// device; OnError when opening or closing failed.
///
/// Keep-alive: the first 11 consecutive not-talking reports of the current facade each drop its
/// pending commands and re-run the handshake; the 12th disconnects. A talking report and every new
/// connection reset the count.
///
/// Threads: enumeration, connect, disconnect and the destructor on one thread (the message thread).
/// The keep-alive runs on the facade's command or device-model thread; connect, disconnect and the
/// keep-alive are serialised by one lock. A keep-alive report that arrives while connect or
/// disconnect holds that lock, or that comes from a facade no longer current, is dropped (the
/// connection it concerns is being replaced or closed), so no thread ever waits on a facade thread
/// that waits on it, and a facade is never destroyed on one of its own threads.
class VaelDeviceConnectionManager {
public:
    struct Options {
        /// Replaces each facade's acknowledgement time-out when set (tests).
        std::optional<std::chrono::milliseconds> ackTimeout;
        /// How long a restore waits for the amplifier's acknowledgement.
        std::chrono::milliseconds restoreTimeout { 60000 };
    };

    /// Number of consecutive not-talking reports answered with a new handshake.
    static constexpr std::uint64_t keepAliveRetries = 11;

    VaelDeviceConnectionManager();
    explicit VaelDeviceConnectionManager(Options options);
    /// disconnect(), then releases the facade.
    ~VaelDeviceConnectionManager();

    VaelDeviceConnectionManager(const VaelDeviceConnectionManager&) = delete;
    VaelDeviceConnectionManager& operator=(const VaelDeviceConnectionManager&) = delete;

    /// Attached amplifiers in normal mode, in the link's order.
    std::vector<DeviceInfo> enumerateDevices();
    void enumerateVXDevices(std::vector<DeviceInfo>& devices);
    void enumerateBLEDevices(std::vector<DeviceInfo>& devices);
    /// Attached amplifiers in firmware-update mode, in the link's order.
    std::vector<DeviceInfo> enumerateFirmwareUpdateDevices();
    void enumerateVXBootDevices(std::vector<DeviceInfo>& devices);

    static DeviceInfo deviceInfoFromVX(VXDeviceInfo info);
    static DeviceInfo deviceInfoFromVXBoot(VXDeviceInfo info);
    static VXDeviceInfo vxDeviceInfoFrom(const DeviceInfo& info);

    /// Connects an amplifier of the two VX families; does nothing for any other model.
    void connect(const DeviceInfo& info);
    void connectToHID(const DeviceInfo& info);
    void connectToBLE(const DeviceInfo& info);
    /// 0 for the VX families, 1 otherwise.
    int connectionType(DeviceSpecificModel model) const;
    /// Closes the open amplifier; nothing when none is open.
    void disconnect();
    bool isConnected() const;

    /// Never empty while the manager lives. Lock it for each use.
    std::weak_ptr<VaelDeviceBase> currentVaelDevice() const;
    /// The amplifier the current facade was created for ({Initial, "", 0} before the first).
    DeviceInfo currentDevice() const;
    VaelDeviceConnectionObservable& observable() { return observable_; }

private:
    /// A new facade for a VX model becomes current (the old one is released); nothing otherwise.
    void createVaelDeviceBase(DeviceSpecificModel model);
    bool closeDevice();
    /// disconnect()'s work; the lifecycle lock is held.
    void disconnectLocked();
    void onTalking(const VaelDeviceBase* facade, bool talking);
    std::shared_ptr<VaelDeviceBase> current() const;

    const Options options_;
    std::shared_ptr<VaelDeviceBase> currentDevice_;
    DeviceInfo currentInfo_;
    VaelDeviceConnectionObservable observable_;
    std::uint64_t keepAliveCount_ = 0; // guarded by lifecycleMutex_
    // The amplifier the current facade was made for; guarded by lifecycleMutex_.
    DeviceInfo facadeInfo_;

    // Serialises connect, disconnect and the keep-alive. Held while publishing the connection
    // streams, so their subscribers must not connect or disconnect from another thread and wait.
    std::recursive_mutex lifecycleMutex_;
    // Guards currentDevice_ and currentInfo_ for readers on other threads; held only to copy or set.
    mutable std::mutex stateMutex_;
};

} // namespace qoru::vael::interface
