// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/VaelDeviceConnectionManager.h"

#include "device/VaelDeviceVX.h"
#include "device_types/Conversions.h"
#include "link/VXMessageManagerWrapper.h"

#include <spdlog/spdlog.h>

#include <array>
#include <utility>

namespace qoru::vael::interface {

namespace {

qoru::VXMessageManager& link()
{
    return messaging::VXMessageManagerWrapper::instance().vx();
}

bool isVXFamily(DeviceSpecificModel model)
{
    const auto family = conversions::model_to_family(model);
    return family == Device::BrantorVX || family == Device::DravikVX;
}

// One reading of a link device type. A row with the model Unrecognized means the type has no
// reading in that mode.
struct TypeRow {
    DeviceSpecificModel model;
    const char* name;
};

// By link device type 0 to 8: the normal-mode and the firmware-update-mode reading of each.
const std::array<TypeRow, 9> normalRows { {
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX25, "Brantor VX25" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::DravikVX25, "Dravik VX25" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX50, "Brantor VX50" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX40s, "Brantor VX40s" },
} };
// The two tables complement each other: normalRows fills types 2, 4, 6 and 8, bootRows fills 1, 3,
// 5 and 7, and type 0 is in neither. Type 3, for instance, is a Dravik VX25 in update mode here
// and Unrecognized in normalRows.
const std::array<TypeRow, 9> bootRows { {
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX25Update, "Update Firmware Brantor VX25" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::DravikVX25Update, "Update Firmware Dravik VX25" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX50Update, "Update Firmware Brantor VX50" },
    { DeviceSpecificModel::Unrecognized, "" },
    { DeviceSpecificModel::BrantorVX40sUpdate, "Update Firmware Brantor VX40s" },
    { DeviceSpecificModel::Unrecognized, "" },
} };

DeviceInfo fromTable(const std::array<TypeRow, 9>& rows, VXDeviceInfo info)
{
    // The unsigned cast lets the single bound check below reject negative types too: -1 becomes
    // 4294967295, far beyond the nine rows.
    const auto type = static_cast<std::uint32_t>(info.deviceType);
    if (type >= rows.size() || rows[type].model == DeviceSpecificModel::Unrecognized)
        return DeviceInfo { DeviceSpecificModel::Unrecognized, "", info.productId };
    return DeviceInfo { rows[type].model, rows[type].name, info.productId };
}

void appendKnown(const std::array<TypeRow, 9>& rows, std::vector<DeviceInfo>& devices)
{
    // Both modes come from the same link enumeration; the table decides which entries count, so an
    // amplifier in update mode is skipped when listing with normalRows. The list is appended to,
    // not cleared.
    for (const auto& entry : link().enumerateDevices()) {
        auto info = fromTable(rows, entry);
        if (info.model != DeviceSpecificModel::Unrecognized)
            devices.push_back(std::move(info));
    }
}

} // namespace

VaelDeviceConnectionManager::VaelDeviceConnectionManager()
    : VaelDeviceConnectionManager(Options {})
{
}

VaelDeviceConnectionManager::VaelDeviceConnectionManager(Options options)
    : options_(options)
{
    // Gives the manager a facade from the start, before any amplifier is opened, because
    // closeDevice() and disconnectLocked() use current() without a null check.
    createVaelDeviceBase(DeviceSpecificModel::BrantorVX25);
}

VaelDeviceConnectionManager::~VaelDeviceConnectionManager()
{
    // disconnect() takes lifecycleMutex_ itself, so it runs before this destructor locks it.
    disconnect();
    std::lock_guard lifecycle(lifecycleMutex_);
    if (auto facade = current())
        facade->observable().unsubscribe(this);
    // Declared outside the inner scope so that the facade's last reference, if this is it, goes
    // after stateMutex_ is released.
    std::shared_ptr<VaelDeviceBase> released;
    {
        std::lock_guard lock(stateMutex_);
        released = std::move(currentDevice_);
    }
}

// --- Enumeration ---

std::vector<DeviceInfo> VaelDeviceConnectionManager::enumerateDevices()
{
    std::vector<DeviceInfo> devices;
    enumerateVXDevices(devices);
    return devices;
}

void VaelDeviceConnectionManager::enumerateVXDevices(std::vector<DeviceInfo>& devices)
{
    appendKnown(normalRows, devices);
}

void VaelDeviceConnectionManager::enumerateBLEDevices(std::vector<DeviceInfo>&)
{
}

std::vector<DeviceInfo> VaelDeviceConnectionManager::enumerateFirmwareUpdateDevices()
{
    std::vector<DeviceInfo> devices;
    enumerateVXBootDevices(devices);
    return devices;
}

void VaelDeviceConnectionManager::enumerateVXBootDevices(std::vector<DeviceInfo>& devices)
{
    appendKnown(bootRows, devices);
}

DeviceInfo VaelDeviceConnectionManager::deviceInfoFromVX(VXDeviceInfo info)
{
    return fromTable(normalRows, info);
}

DeviceInfo VaelDeviceConnectionManager::deviceInfoFromVXBoot(VXDeviceInfo info)
{
    return fromTable(bootRows, info);
}

// Inverse of normalRows: a Brantor VX50 gives type 6, which is row 6 there. Models without a case,
// the update-mode ones included, give type 0, which neither table recognizes.
VXDeviceInfo VaelDeviceConnectionManager::vxDeviceInfoFrom(const DeviceInfo& info)
{
    std::int32_t type = 0;
    switch (info.model) {
    case DeviceSpecificModel::BrantorVX25:
        type = 2;
        break;
    case DeviceSpecificModel::BrantorVX40s:
        type = 8;
        break;
    case DeviceSpecificModel::BrantorVX50:
        type = 6;
        break;
    case DeviceSpecificModel::DravikVX25:
        type = 4;
        break;
    default:
        break;
    }
    return VXDeviceInfo { type, info.productId };
}

// --- Connecting ---

void VaelDeviceConnectionManager::connect(const DeviceInfo& info)
{
    // Other models are ignored without an error notification.
    if (isVXFamily(info.model))
        connectToHID(info);
}

void VaelDeviceConnectionManager::connectToBLE(const DeviceInfo&)
{
}

int VaelDeviceConnectionManager::connectionType(DeviceSpecificModel model) const
{
    return isVXFamily(model) ? 0 : 1;
}

void VaelDeviceConnectionManager::connectToHID(const DeviceInfo& info)
{
    // Held until the handshake has been started, so connects, disconnects and keep-alive handling
    // cannot interleave. Observers notified from here run with it held.
    std::lock_guard lifecycle(lifecycleMutex_);
    const auto vxInfo = vxDeviceInfoFrom(info);

    if (link().isDeviceOpen()) {
        SPDLOG_TRACE("*** VaelDeviceConnectionManager::closing device");
        if (!closeDevice()) {
            SPDLOG_ERROR("*** VaelDeviceConnectionManager::closing device failed");
            // currentInfo_ is untouched at this point, so the error names the amplifier that would
            // not close, not the requested one.
            observable_.notifyOnError(currentDevice());
            return;
        }
        std::lock_guard lock(stateMutex_);
        // Cleared before the open, so that a failed open does not leave the closed amplifier
        // recorded as current.
        currentInfo_ = DeviceInfo {};
    }

    if (!link().openDevice(vxInfo)) {
        SPDLOG_ERROR("*** VaelDeviceConnectionManager::open device failed");
        observable_.notifyOnError(info);
        return;
    }
    SPDLOG_TRACE("*** VaelDeviceConnectionManager::open device");
    observable_.notifyConnectionStarted(true);
    {
        std::lock_guard lock(stateMutex_);
        currentInfo_ = info;
    }
    // A new amplifier starts with a fresh keep-alive count: retries left over from the previous one
    // must not shorten its patience.
    keepAliveCount_ = 0;

    // A phase that the previous facade of this amplifier could not end (the cable went, say) is still
    // open on the amplifier: the new facade's handshake ends it.
    std::shared_ptr<VaelDeviceBase> owing;
    // Only a facade last set up for an equal DeviceInfo can pass on its phases. The family check
    // matters because createVaelDeviceBase() keeps the old facade for other models, which would
    // then inherit from itself.
    if (auto last = current(); last && last->hasOpenPhase() && facadeInfo_ == info && isVXFamily(info.model))
        owing = std::move(last);
    createVaelDeviceBase(info.model);
    facadeInfo_ = info;
    const auto facade = current();
    if (owing) {
        // Must come before onConnection(), which starts the handshake that has to end these
        // phases.
        facade->inheritOpenPhases(*owing);
        owing.reset();
    }
    observable_.notifySetupSubscriptions(true);

    // Used only to compare identities in onTalking(), never dereferenced. Capturing the shared
    // pointer instead would let the facade's own subscription keep it alive.
    const VaelDeviceBase* reporter = facade.get();
    facade->observable().subscribeIsAmpTalking(
        this, [this, reporter](bool talking) { onTalking(reporter, talking); });
    // Opening the link is not yet reported as a connection; observers hear of it once the firmware
    // verdict is Compatible. Other verdicts publish nothing here.
    facade->observable().subscribeFirmwareCompatibility(this, [this](FirmwareCompatibility verdict) {
        if (verdict == FirmwareCompatibility::Compatible)
            observable_.notifyOnConnection(currentDevice());
    });
    // Last, so that the inherited phases and the subscriptions are in place before the facade
    // starts talking.
    facade->onConnection();
}

void VaelDeviceConnectionManager::createVaelDeviceBase(DeviceSpecificModel model)
{
    if (!isVXFamily(model))
        return;
    std::shared_ptr<VaelDeviceBase> facade
        = std::make_shared<VaelDeviceVX>(model, options_.ackTimeout, options_.restoreTimeout);
    // Kept outside the lock: the verdict callback calls currentDevice(), which needs stateMutex_,
    // so waiting for it in unsubscribe() with that mutex held would deadlock.
    std::shared_ptr<VaelDeviceBase> previous;
    {
        std::lock_guard lock(stateMutex_);
        previous = std::exchange(currentDevice_, std::move(facade));
    }
    if (previous) {
        // Waits for a keep-alive or verdict callback in flight on the old facade's threads; neither
        // waits for this thread, so the old facade can then go (here, unless a restore holds it).
        previous->observable().unsubscribe(this);
    }
}

// --- Keep-alive ---

void VaelDeviceConnectionManager::onTalking(const VaelDeviceBase* facade, bool talking)
{
    // Must not block: a connect holding this mutex may be waiting in unsubscribe() for this very
    // callback to return.
    std::unique_lock lifecycle(lifecycleMutex_, std::try_to_lock);
    if (!lifecycle.owns_lock())
        return; // a connect or disconnect is under way: this report's connection is going anyway
    const auto currentFacade = current();
    // A late report from a replaced facade must not count against its successor.
    if (currentFacade.get() != facade)
        return;
    if (talking) {
        keepAliveCount_ = 0;
        return;
    }
    // Each silent report up to the limit restarts the handshake on the open link. With a limit of
    // 2, reports at counts 0 and 1 retry and the third disconnects; a talking report in between
    // starts the count again.
    if (keepAliveCount_ < keepAliveRetries) {
        currentFacade->prepareDisconnection();
        currentFacade->onConnection();
        ++keepAliveCount_;
        return;
    }
    disconnectLocked();
    keepAliveCount_ = 0;
}

// --- Disconnecting ---

void VaelDeviceConnectionManager::disconnect()
{
    std::lock_guard lifecycle(lifecycleMutex_);
    disconnectLocked();
}

// The caller holds lifecycleMutex_. Without an open amplifier it returns silently, so a repeated
// disconnect notifies nobody.
void VaelDeviceConnectionManager::disconnectLocked()
{
    if (!isConnected())
        return;
    const auto facade = current();
    facade->prepareDisconnection();
    if (closeDevice()) {
        // currentInfo_ is not cleared on a disconnect, so observers still learn which amplifier
        // went.
        observable_.notifyOnDisconnection(currentDevice());
        facade->onDisconnection();
    } else {
        SPDLOG_ERROR("*** VaelDeviceManager::disconnect failed to close!");
        observable_.notifyOnError(currentDevice());
    }
}

bool VaelDeviceConnectionManager::closeDevice()
{
    // The facade is prepared while the link is still open, and old messages are consumed before
    // the close. The result reflects the close alone; updating currentInfo_ is left to the caller.
    current()->prepareToClose();
    link().consumeOldMessages();
    return link().closeDevice();
}

bool VaelDeviceConnectionManager::isConnected() const
{
    // Both checks are needed: currentInfo_ outlives a disconnect, and an open link alone does not
    // say that a VX amplifier was recorded.
    return isVXFamily(currentDevice().model) && link().isDeviceOpen();
}

std::weak_ptr<VaelDeviceBase> VaelDeviceConnectionManager::currentVaelDevice() const
{
    // The caller gets a weak reference, which expires once the facade has been replaced and its
    // last owner lets go.
    return current();
}

DeviceInfo VaelDeviceConnectionManager::currentDevice() const
{
    std::lock_guard lock(stateMutex_);
    return currentInfo_;
}

std::shared_ptr<VaelDeviceBase> VaelDeviceConnectionManager::current() const
{
    std::lock_guard lock(stateMutex_);
    // The returned copy keeps the facade alive for the caller even if currentDevice_ is swapped
    // meanwhile.
    return currentDevice_;
}

} // namespace qoru::vael::interface
