// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Firmware.h"

#include "app/App.h"
#include "app/DeviceState.h"
#include "app/TalsenConnect.h"
#include "app/VaelAnalytics.h"
#include "app/WatchedDescriptor.h"
#include "device/FlashModel.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "platform/AlsaAudioDeviceNames.h"
#include "platform/AudioDeviceNames.h"
#include "platform/SoundDeviceMonitor.h"

#include <fmt/format.h>
#include <juce_events/juce_events.h>
#include <spdlog/spdlog.h>

namespace qoru::vael::ui {

using interface::Device;
using interface::DeviceInfo;
using interface::DeviceSpecificModel;
using interface::FirmwareCompatibility;

namespace {

// What the audio input names tell of the attached amplifiers.
struct AudioFindings {
    bool streaming = false; // a supported amplifier that needs a firmware update
    bool olderGuitarSeries = false; // family brantor-pw
    bool olderBassSeries = false; // family dravik
    bool otherOlderModel = false; // an older model of no known family

    // Called once per input name; a flag once set stays set, so the findings cover all the names
    // together. Matching is by case-sensitive substring.
    void add(const std::string& name)
    {
        const auto contains = [&name](const char* part) { return name.find(part) != std::string::npos; };
        if (!streaming && contains("Talsen VX USB Audio Streaming"))
            streaming = true;
        // Both spellings are needed: the PWX name does not contain "Brantor-PW USB Audio", because
        // the X stands in between.
        if (!olderGuitarSeries
            && (contains("Talsen Brantor-PW USB Audio") || contains("Talsen Brantor-PWX USB Audio")))
            olderGuitarSeries = true;
        if (!olderBassSeries && contains("Talsen Dravik USB Audio"))
            olderBassSeries = true;
        // Comes after the exact names, so "Talsen Brantor-PW USB Audio" has already set
        // olderGuitarSeries and is not counted here. "Talsen Dravik USB Audio" does set this flag
        // besides olderBassSeries; checkForOldDevices() copes by testing olderBassSeries first.
        if (!olderGuitarSeries && !otherOlderModel
            && ((contains("Brantor") && !contains("VX")) || (contains("Dravik") && !contains("VX"))))
            otherOlderModel = true;
    }
};

// Relies on the enumerators' order: every update-mode model has to lie between these two. One
// declared outside the range would be skipped by isDeviceAvailable() and get no image.
bool is_update_model(DeviceSpecificModel model)
{
    return model >= DeviceSpecificModel::BrantorVX25Update && model <= DeviceSpecificModel::DravikVX25Update;
}

} // namespace

// The sound devices' monitor, its descriptor watched on the message loop while it lives.
class Firmware::SoundWatch {
public:
    explicit SoundWatch(std::function<void()> changed)
        : monitor_(std::move(changed))
        , watch_(WatchedDescriptor::ifOpen(monitor_.fd(), [this](int) { monitor_.dispatch(); }))
    {
    }

    // The watch's callback holds this object's address, so the object must stay where it was
    // built.
    SoundWatch(const SoundWatch&) = delete;
    SoundWatch& operator=(const SoundWatch&) = delete;

    // False when the monitor offered no open descriptor: the object exists, but no change will
    // ever be dispatched.
    bool watching() const { return watch_ != nullptr; }

private:
    // Declared before watch_: the descriptor exists when the watch is made, and the watch is gone
    // before the monitor that it dispatches to is destroyed.
    platform::SoundDeviceMonitor monitor_;
    const std::unique_ptr<WatchedDescriptor> watch_;
};

Firmware::Firmware(std::string version, DeviceState& deviceState,
    interface::VaelDeviceConnectionManager& manager, TalsenConnect& account)
    : Firmware(std::move(version), deviceState, manager, account,
        std::make_unique<platform::AlsaAudioDeviceNames>(), nullptr, ResourceTable::embedded())
{
}

Firmware::Firmware(std::string version, DeviceState& deviceState,
    interface::VaelDeviceConnectionManager& manager, TalsenConnect& account,
    platform::AudioDeviceNames& audioDevices, ResourceTable images)
    : Firmware(std::move(version), deviceState, manager, account, nullptr, &audioDevices, std::move(images))
{
}

// Both public constructors end here, each giving exactly one source of names. The owned one wins;
// without it the pointer is dereferenced unchecked, so it must not be null then. The reference is
// bound to the member, not to the parameter, which has been moved from by that time.
Firmware::Firmware(std::string version, DeviceState& deviceState,
    interface::VaelDeviceConnectionManager& manager, TalsenConnect& account,
    std::unique_ptr<platform::AudioDeviceNames> ownedAudioDevices, platform::AudioDeviceNames* audioDevices,
    ResourceTable images)
    : version_(std::move(version))
    , deviceState_(deviceState)
    , manager_(manager)
    , ownedAudioDevices_(std::move(ownedAudioDevices))
    , audioDevices_(ownedAudioDevices_ ? *ownedAudioDevices_ : *audioDevices)
    , images_(std::move(images))
    , unsubscriber_(manager.observable(), this)
    , catalogue_(account.session().environment())
{
    // A behaviour: it reports the manager's current facade at once, on this thread.
    manager_.observable().subscribeSetupSubscriptions(this, [this](bool ready) {
        // A report of false changes nothing: the subscription on the facade followed so far stays.
        if (ready)
            subscribeToFirmwareVersion();
    });

    if (deviceState_.firmwareDevices.value().size() == 1)
        confirmUpdateFirmware();
    // Several amplifiers in update mode are announced only by checkForFirmwareDevices().
    firmwareDevicesConnection_
        = deviceState_.firmwareDevices.connect([this](const std::vector<DeviceInfo>& devices) {
              if (devices.size() == 1)
                  confirmUpdateFirmware();
          });

    setupAudioIOListeners();
}

Firmware::~Firmware()
{
    // Goes first so that no further change can schedule a check while the rest is being ended.
    removeAudioIOListeners();
    // The subscriptions end with their members; what was posted or scheduled is dropped now.
    liveness_.end();
}

void Firmware::setupAudioIOListeners()
{
    // A repeated call keeps the running monitor; after removeAudioIOListeners() a new one is
    // built.
    if (soundMonitor_)
        return;
    soundMonitor_ = std::make_unique<SoundWatch>([this] { audioDeviceListChanged(); });
    SPDLOG_INFO("AudioDeviceType: {}", soundMonitor_->watching() ? "ALSA" : "ALSA (changes not followed)");
}

void Firmware::removeAudioIOListeners()
{
    soundMonitor_.reset();
}

void Firmware::audioDeviceListChanged()
{
    // The guard is what stops a late check, and it acts only once liveness_ has ended. Removing
    // the listeners does not: a check scheduled just before still runs.
    juce::Timer::callAfterDelay(
        audioCheckDelayMs, liveness_.guard(std::function<void()>([this] { checkForOldDevices(); })));
}

bool Firmware::checkForOldDevices()
{
    // Found afresh by every check: an amplifier unplugged since the last one is forgotten.
    AudioFindings found;
    for (const auto& name : audioDevices_.inputDeviceNames())
        found.add(name);

    // Amplifiers in update mode are handled by checkForFirmwareDevices(); a connectable one is there.
    if (!deviceState_.firmwareDevices.value().empty() || !deviceState_.availableDevices.value().empty())
        return false;

    // At most one prompt per check, the first match in this order: with a streaming amplifier and
    // a Dravik both attached, only firmwareIsOld is raised.
    if (found.streaming) {
        // The property is set in the same closure and before the signal, so a listener of
        // firmwareIsOld already reads firmwareTooOld.
        liveness_.post([this] {
            compatible.set(Compatible::firmwareTooOld);
            firmwareIsOld();
        });
        return true;
    }
    if (found.olderGuitarSeries || found.olderBassSeries) {
        // With both older series attached, the guitar family is the one announced.
        const Device family = found.olderGuitarSeries ? Device::BrantorPW : Device::Dravik;
        liveness_.post([this, family] { ampUnsupported(family); });
        return true;
    }
    if (found.otherOlderModel) {
        liveness_.post([this] { ampUnsupported(Device::Unrecognized); });
        return true;
    }
    return false;
}

bool Firmware::checkForFirmwareDevices()
{
    // A copy of the last enumeration, so a listener that refreshes the list while the signal is
    // emitted cannot change it underfoot.
    const auto devices = deviceState_.firmwareDevices.value();
    if (devices.size() == 1) {
        confirmUpdateFirmware();
        return true;
    }
    if (devices.size() >= 2) {
        tooManyFirmwareDevices();
        return true;
    }
    return false;
}

bool Firmware::isDeviceAvailable(DeviceInfo* info)
{
    int count = 0;
    for (const auto& device : manager_.enumerateFirmwareUpdateDevices()) {
        // Entries outside the update range do not count: one of them next to a single update-mode
        // amplifier still gives a count of 1 and true.
        if (!is_update_model(device.model))
            continue;
        ++count;
        // Written at every match, so the caller must look at the result first: with two amplifiers
        // `info` holds the second although false is returned, and with none it is untouched.
        if (info != nullptr)
            *info = device;
    }
    if (count == 0) {
        SPDLOG_ERROR("Firmware::updateFirmware no devices found!");
        return false;
    }
    if (count > 1) {
        SPDLOG_ERROR("Firmware::updateFirmware {} devices found!", count);
        return false;
    }
    return true;
}

std::span<const std::uint8_t> Firmware::binary()
{
    // A placeholder that never reaches imageName(), since a false result returns first. That
    // return raises no bundledImageMissing; the signal is kept for a single amplifier whose image
    // cannot be had.
    DeviceInfo device { DeviceSpecificModel::Initial, {}, 0 };
    if (!isDeviceAvailable(&device))
        return {};
    // A model without a name, a table without a lookup function, an unknown name and an image of
    // size 0 all fall through to the same report below.
    if (const char* name = imageName(device.model)) {
        int size = 0;
        const char* data = images_.getNamedResource ? images_.getNamedResource(name, size) : nullptr;
        // The span refers to the table's own bytes without copying them, so it is valid only as
        // long as they are.
        if (data != nullptr && size > 0)
            return { reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size) };
    }
    // Always the case in a build without firmware images.
    analytics::VaelAnalytics::instance().track(analytics::error_firmware_binary, {});
    SPDLOG_ERROR("Firmware::firmwareBinary not found!");
    const auto modelName = FlashModel::name(device.model);
    SPDLOG_ERROR("This build carries no firmware image for the {}", modelName);
    // A production build offers no way to choose a file, so the hint names one only where it exists.
    bundledImageMissing(
        fmt::format("This version of the editor carries no firmware for the {}.\n\n{}", modelName,
            App::productionBuild()
                ? "Please update the amplifier with a version of the editor that includes its firmware."
                : "To update the amplifier, choose a firmware file with \"Browse Firmware...\"."));
    return {};
}

// The strings are lookup keys and must equal the names in the resource table, or binary() reports
// the image as missing. A new update-mode model needs a case here as well as a place in
// is_update_model()'s range.
const char* Firmware::imageName(DeviceSpecificModel model)
{
    switch (model) {
    case DeviceSpecificModel::BrantorVX25Update:
        return "brantorvx_2_1_4_bin";
    case DeviceSpecificModel::BrantorVX40sUpdate:
        return "brantorvx40s_1_0_7_bin";
    case DeviceSpecificModel::BrantorVX50Update:
        return "brantorvx50_2_1_4_bin";
    case DeviceSpecificModel::DravikVX25Update:
        return "dravikvx_2_1_4_bin";
    default:
        return nullptr;
    }
}

void Firmware::subscribeToFirmwareVersion()
{
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade)
        return;
    // Done before subscribing, so the old and the new facade never report through this token side
    // by side.
    facadeSubscriptions_.follow(facade);
    // The callback carries its own copy of the poster, so on the device model's thread it does not
    // read this object's members.
    facade->observable().subscribeFirmwareCompatibility(
        this, [poster = poster_, this](FirmwareCompatibility reported) {
            poster.post([this, reported] { onCompatibility(reported); });
        });
}

void Firmware::onCompatibility(FirmwareCompatibility reported)
{
    switch (reported) {
    case FirmwareCompatibility::FirmwareTooOld:
        compatible.set(Compatible::firmwareTooOld);
        firmwareIsOld();
        break;
    case FirmwareCompatibility::FirmwareTooNew:
        compatible.set(Compatible::appTooOld);
        appIsOld();
        break;
    // Every other verdict counts as compatible and raises no prompt; it also clears a
    // firmwareTooOld or appTooOld left by the amplifier connected before.
    default:
        compatible.set(Compatible::ok);
        break;
    }
}

} // namespace qoru::vael::ui
