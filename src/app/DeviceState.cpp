// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeviceState.h"

#include "app/VaelAnalytics.h"
#include "base/MakerVendorId.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/Conversions.h"
#include "device_types/UnsupportedErrorType.h"
#include "platform/UsbHotplugMonitor.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace qoru::vael::ui {

using interface::Device;
using interface::DeviceInfo;
using interface::ModalState;

namespace {

// Brantor VX50, Brantor VX25, Dravik VX25, Brantor VX40s.
constexpr std::array<std::uint16_t, 4> normalModeProducts { 0x0036, 0x0037, 0x0038, 0x0046 };
constexpr std::array<std::uint16_t, 4> firmwareModeProducts { 0x0035, 0x0033, 0x0034, 0x0045 };

std::vector<UsbObserver::UsbId> with_maker_vendor(const std::array<std::uint16_t, 4>& products)
{
    const auto vendor = maker_vendor_id();
    std::vector<UsbObserver::UsbId> ids;
    for (const auto product : products)
        ids.push_back({ vendor, product });
    return ids;
}

bool same_amplifier(const DeviceInfo& a, const DeviceInfo& b)
{
    return a.productId == b.productId;
}

} // namespace

std::vector<UsbObserver::UsbId> DeviceState::normalModeIds()
{
    return with_maker_vendor(normalModeProducts);
}

std::vector<UsbObserver::UsbId> DeviceState::firmwareModeIds()
{
    return with_maker_vendor(firmwareModeProducts);
}

DeviceState::DeviceState(interface::VaelDeviceConnectionManager& manager)
    : DeviceState(manager, [] { return platform::UsbHotplugMonitor::systemSource(); })
{
}

DeviceState::DeviceState(interface::VaelDeviceConnectionManager& manager, const UsbSourceFactory& makeSource)
    : manager_(manager)
    , unsubscriber_(manager.observable(), this)
    , ampObserver(normalModeIds(), makeSource())
    , firmwareAmpObserver(firmwareModeIds(), makeSource())
{
    auto& connection = manager_.observable();
    // A behaviour: it reports the manager's current facade at once, on this thread.
    connection.subscribeSetupSubscriptions(this, [this](bool ready) {
        if (ready)
            subscribeToDeviceState();
    });
    connection.subscribeConnectionStarted(
        this, [poster = poster_, this](bool) { poster.post([this] { connectionStarted.set(true); }); });
    connection.subscribeOnConnection(this, [poster = poster_, this](DeviceInfo device) {
        poster.post([this, device] { onConnection(device); });
    });
    connection.subscribeOnDisconnection(this, [poster = poster_, this](DeviceInfo device) {
        poster.post([this, device] { onDisconnection(device); });
    });

    // The reports arrive on the message thread already; posting keeps each enumeration out of the
    // observer's own dispatch.
    const auto postRefresh = [this](const UsbObserver::UsbId&) { liveness_.post([this] { refresh(); }); };
    const auto postFirmwareRefresh
        = [this](const UsbObserver::UsbId&) { liveness_.post([this] { refreshFirmwareDevices(); }); };
    ampObserver.deviceAdded.connect(postRefresh);
    ampObserver.deviceRemoved.connect(postRefresh);
    firmwareAmpObserver.deviceAdded.connect(postFirmwareRefresh);
    firmwareAmpObserver.deviceRemoved.connect(postFirmwareRefresh);

    refreshFirmwareDevices();
}

DeviceState::~DeviceState()
{
    // Members end in reverse order: the observers, the manager's subscriptions (waiting for a report
    // in flight, which only posts), the facade's, and last the posts not yet run.
    liveness_.end();
}

bool DeviceState::refresh()
{
    const auto previousCount = availableDevices.value().size();
    availableDevices.set(manager_.enumerateDevices());
    // A copy: slots of the properties set below may enumerate again.
    const auto found = availableDevices.value();
    SPDLOG_DEBUG("found {} devices", found.size());

    if (connectionStarted.value() || connecting_) {
        // The amplifier being connected, else the connected one.
        const auto& open = connecting_ ? *connecting_ : currentDevice.value();
        const bool present = std::any_of(found.begin(), found.end(),
            [&](const DeviceInfo& device) { return same_amplifier(device, open); });
        if (!present) {
            connectingFamily.set(Device::Unrecognized);
            clearModalBegin();
            connecting_.reset();
            manager_.disconnect();
            return !found.empty();
        }
    }

    if (found.empty()) {
        chooseDevice.set(false);
        return false;
    }
    if (found.size() == 1) {
        chooseDevice.set(false);
        const auto& device = found.front();
        if (!connected.value() && !connectionUnderWay(device)) {
            analytics::VaelAnalytics::instance().track(analytics::event_device_select,
                { { analytics::property_selection_mode, "auto" },
                    { analytics::property_device_name, device.name } });
            connect(device);
        }
        return true;
    }
    if (modalState.value().begin)
        return true;
    if (!connected.value()) {
        chooseDevice.set(true);
    } else if (!chooseDevice.value() && found.size() >= previousCount) {
        chooseDevice.set(true);
    }
    return true;
}

bool DeviceState::rescan()
{
    const bool found = refresh();
    if (!found)
        noDevicesFound();
    return found;
}

void DeviceState::refreshFirmwareDevices()
{
    firmwareDevices.set(manager_.enumerateFirmwareUpdateDevices());
}

void DeviceState::connectTo(const DeviceInfo& device)
{
    connect(device);
}

void DeviceState::connect(const DeviceInfo& device)
{
    const bool wasOpen = connectionStarted.value() || connected.value();
    connectingFamily.set(interface::conversions::model_to_family(device.model));
    manager_.connect(device);
    if (manager_.isConnected() && same_amplifier(manager_.currentDevice(), device)) {
        connecting_ = device;
        return;
    }
    // Not opened (the manager reports that on its error stream only). It closes an open amplifier
    // before opening the next without reporting a disconnection: nothing is connected any more.
    connecting_.reset();
    if (wasOpen && !manager_.isConnected()) {
        clearModalBegin();
        connectionStarted.set(false);
        connected.set(false);
        synchronizing.set(false);
        resynchronizing.set(false);
    }
}

bool DeviceState::connectionUnderWay(const DeviceInfo& device) const
{
    return connecting_ && same_amplifier(*connecting_, device);
}

void DeviceState::connectionReported(const DeviceInfo& device)
{
    // A report about an earlier amplifier leaves a newer connection under way.
    if (connectionUnderWay(device))
        connecting_.reset();
}

void DeviceState::disconnect()
{
    connectingFamily.set(Device::Unrecognized);
    clearModalBegin();
    connecting_.reset();
    manager_.disconnect();
}

void DeviceState::resync()
{
    // The manager always holds a facade, the last one after a disconnection: only a connected
    // amplifier can answer, and only its answer ends the resynchronisation.
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade || !manager_.isConnected()) {
        SPDLOG_ERROR("Failed to lock device!");
        return;
    }
    facade->resync();
    resynchronizing.set(true);
}

void DeviceState::updateDeviceFamily()
{
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade)
        return;
    deviceFamily.set(facade->deviceFamily());
    connectingFamily.set(Device::Unrecognized);
}

void DeviceState::subscribeToDeviceState()
{
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    auto& streams = facade->observable();
    streams.subscribeModalState(this, [poster = poster_, this](ModalState report) {
        poster.post([this, report] { onModalState(report); });
    });
    streams.subscribeCommunicationTimeout(this, [poster = poster_, this](bool timedOut) {
        if (timedOut)
            poster.post([this] { communicationProblem(); });
    });
    streams.subscribeUnsupportedMessage(this, [poster = poster_, this](int reason) {
        if (reason == static_cast<int>(interface::UnsupportedErrorType::FactoryRestoreInProgress))
            poster.post([this] { communicationProblem(); });
    });
}

void DeviceState::clearModalBegin()
{
    const auto state = modalState.value();
    if (state.begin)
        modalState.set(ModalState { false, state.type });
}

void DeviceState::onConnection(const DeviceInfo& device)
{
    connectionReported(device);
    currentDevice.set(device);
    connected.set(true);
    synchronizing.set(true);
    updateDeviceFamily();
}

void DeviceState::onDisconnection(const DeviceInfo& device)
{
    connectionReported(device);
    connectionStarted.set(false);
    connected.set(false);
    currentDevice.set(device);
    // Nothing of the closed amplifier is still running: no sync end or modal end will come from it.
    clearModalBegin();
    synchronizing.set(false);
    resynchronizing.set(false);
}

void DeviceState::onModalState(const ModalState& report)
{
    // A begin that the closed amplifier's model sent as it went (a handshake begun again when the
    // cable was pulled) reaches the message thread after the disconnection: nothing of that
    // amplifier runs any more, and no end would ever come for it.
    if (report.begin && !connected.value())
        return;
    modalState.set(report);
    if (!report.begin && report.type == ModalState::Type::FactoryRestoreEnd)
        resync();
    if (report.type == ModalState::Type::SyncEnd) {
        synchronizing.set(false);
        resynchronizing.set(false);
    }
}

} // namespace qoru::vael::ui
