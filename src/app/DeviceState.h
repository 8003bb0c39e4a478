// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/Unsubscribe.h"
#include "app/UsbObserver.h"
#include "device_types/Device.h"
#include "device_types/DeviceInfo.h"
#include "device_types/ModalState.h"
#include "platform/UsbEventSource.h"
#include "toolkit/property/AlwaysUpdatePolicy.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

// The user interface's picture of the amplifier connection: the connectable amplifiers and those in
// firmware-update mode, whether to connect on its own or let the user choose, the connection
// manager's reports (connection started, connected, disconnected) and the connected amplifier's
// modal state, all as properties and two signals.
//
// Sources: two USB observers (normal-mode and firmware-update-mode product ids of the four models,
// with the maker's vendor id) whose every report posts an enumeration; the connection manager's
// streams; the current facade's modal state, communication time-out and refused messages, to which
// it subscribes inside the manager's SetupSubscriptions report.
//
// Connection lifecycle as the properties see it: idle (connectionStarted, connected, synchronizing
// false, connectingFamily unknown); connecting (connectingFamily = the amplifier's family);
// connection started; connected (currentDevice, connected, synchronizing, deviceFamily set,
// connectingFamily unknown); synchronised (a modal report of type 1 clears synchronizing and
// resynchronizing); disconnected (connectionStarted and connected false, currentDevice the amplifier
// that was closed; synchronizing, resynchronizing and the modal state's begin flag cleared too, so no
// busy state outlives its amplifier).
//
// While a connection is under way (from the connect call until its connection or disconnection
// report) that amplifier is remembered: enumerations compare the list with it, not with the
// previously connected one, and never connect it a second time.
//
// Threads: everything on the message thread. Reports from other threads are copied into closures
// and posted (Liveness); only the subscription to a new facade runs on the connecting thread. A
// report that arrives after destruction is dropped; destruction ends the subscriptions on the
// manager's observable and on the current facade.
class DeviceState {
public:
    using UsbSourceFactory = std::function<std::unique_ptr<platform::UsbEventSource>()>;

    // The modal state before any report: no modal context.
    static constexpr interface::ModalState noModalState {
        false, static_cast<interface::ModalState::Type>(12)
    };

    // Observes the system's USB devices.
    explicit DeviceState(interface::VaelDeviceConnectionManager& manager);
    // Observes the devices of the sources `makeSource` returns: the first for the normal-mode
    // observer, the second for the firmware-update-mode one.
    DeviceState(interface::VaelDeviceConnectionManager& manager, const UsbSourceFactory& makeSource);
    ~DeviceState();

    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;

    // Connectable amplifiers of the last enumeration, in the manager's order.
    Property<std::vector<interface::DeviceInfo>> availableDevices;
    // Amplifiers in firmware-update mode of the last enumeration.
    Property<std::vector<interface::DeviceInfo>> firmwareDevices;
    // The connected amplifier; after a disconnection the one that was disconnected.
    Property<interface::DeviceInfo> currentDevice;
    // The last modal state the connected amplifier reported.
    Property<interface::ModalState> modalState { noModalState };
    // An amplifier answered and its firmware is compatible.
    Property<bool> connected;
    // A connection has been opened and not yet closed.
    Property<bool> connectionStarted;
    // The user is to choose among several amplifiers; every request is announced, also a repeated
    // one. The root component sets it back to false when it opens the chooser.
    Property<bool, AlwaysUpdatePolicy> chooseDevice;
    // Family of the amplifier being connected; unknown while none is.
    Property<interface::Device> connectingFamily { interface::Device::Unrecognized };
    // The first synchronisation after connecting is running.
    Property<bool> synchronizing;
    // A resynchronisation is running.
    Property<bool> resynchronizing;
    // Family of the connected amplifier; kept after a disconnection.
    Property<interface::Device> deviceFamily { interface::Device::BrantorVX };

    // A rescan found no connectable amplifier.
    Signal<void()> noDevicesFound;
    // The amplifier stopped answering, or refused a message because a factory restore is running.
    Signal<void()> communicationProblem;

    // Enumerates the connectable amplifiers and acts on the list: disconnects an open connection
    // whose amplifier is gone, connects a single amplifier, asks for the chooser among several.
    // True when at least one was found.
    bool refresh();
    // refresh(); emits noDevicesFound when it found none. Returns the same.
    bool rescan();
    void refreshFirmwareDevices();
    // Connects the amplifier the user picked.
    void connectTo(const interface::DeviceInfo& device);
    void disconnect();
    // Synchronises the connected amplifier again; logs "Failed to lock device!" when none is
    // connected.
    void resync();
    // Takes deviceFamily from the current facade.
    void updateDeviceFamily();
    // Subscribes to the current facade's streams. Any thread (the connecting thread).
    void subscribeToDeviceState();

    // The watched ids: the four models' normal-mode, and firmware-update-mode, product ids with the
    // maker's vendor id.
    static std::vector<UsbObserver::UsbId> normalModeIds();
    static std::vector<UsbObserver::UsbId> firmwareModeIds();

private:
    void connect(const interface::DeviceInfo& device);
    bool connectionUnderWay(const interface::DeviceInfo& device) const;
    void connectionReported(const interface::DeviceInfo& device);
    void clearModalBegin();
    void onConnection(const interface::DeviceInfo& device);
    void onDisconnection(const interface::DeviceInfo& device);
    void onModalState(const interface::ModalState& report);

    interface::VaelDeviceConnectionManager& manager_;
    // The amplifier handed to the manager whose connection has neither completed nor closed yet.
    std::optional<interface::DeviceInfo> connecting_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
    // Destroyed first: no report reaches the rest after these.
    UsbObserver ampObserver;
    UsbObserver firmwareAmpObserver;
};

} // namespace qoru::vael::ui
