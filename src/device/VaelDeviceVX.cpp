// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/VaelDeviceVX.h"

#include "base/LogEscape.h"
#include "device/BackupVX.h"
#include "device/ObservableWaiter.h"
#include "device/RestoreVX.h"
#include "device_types/Conversions.h"
#include "device_types/PresetNameVX.h"
#include "link/MessageTransportVX.h"
#include "link/events/Events.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"
#include "model/EmbeddedDeviceData.h"
#include "model/MutablePresetInfo.h"
#include "model/MutableSignalChainModel.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <exception>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

namespace qoru::vael::interface {

namespace {

using events::EventPtr;

template <typename E, typename... Args> EventPtr make(Args&&... args)
{
    return EventPtr(new E(std::forward<Args>(args)...));
}

const char* emptyPresetText(Device family)
{
    return family == Device::BrantorVX ? qoru::presets::vx::brantor::EmptyPreset
                                       : qoru::presets::vx::dravik::EmptyPreset;
}

} // namespace

VaelDeviceVX::VaelDeviceVX(DeviceSpecificModel specificModel,
    std::optional<std::chrono::milliseconds> ackTimeout, std::chrono::milliseconds restoreTimeout)
    : VaelDeviceBase(specificModel, ackTimeout)
    , restoreTimeout_(restoreTimeout)
{
    translator_ = std::make_shared<messaging::TalsenMessageTranslatorVX>();
    transport_ = std::make_shared<messaging::MessageTransportVX>();
    handler_->setupMsgTransportAndTranslator(transport_, translator_);

    const auto family = conversions::model_to_family(specificModel);
    loadProductProfile(family);

    model_->observable().subscribeFirmwareVersion(this, [this](const std::string& text) {
        {
            std::lock_guard lock(versionMutex_);
            // The stream starts empty, before the amplifier has told its version: there is no
            // text to read yet, only the unknown version 0.0.0.0.
            firmwareVersion_ = text.empty() ? qoru::Version() : qoru::Version(text);
        }
        checkFirmwareVersion(text);
    });
}

VaelDeviceVX::~VaelDeviceVX()
{
    model_->observable().unsubscribe(this);
}

// --- Handshake and synchronisation ---

void VaelDeviceVX::onConnection()
{
    handler_->notifyOnConnection();
    // Every phase begun gets its end, even when a time-out or a lost connection dropped it.
    endOpenPhases();
    queueCommand(make<events::ModalStatusEvent>(true, ModalState::Type::SyncBegin));
    queueCommand(make<events::RequestFirmwareVersionEvent>());
}

void VaelDeviceVX::resync()
{
    onDisconnection();
    onConnection();
}

void VaelDeviceVX::checkFirmwareVersion(const std::string& text)
{
    if (text.empty())
        return;
    const auto current = firmwareVersion();
    const qoru::Version maximum("2.1.999");
    const qoru::Version minimum(specificModel_ == DeviceSpecificModel::BrantorVX40s ? "2.0.0" : "2.1.4");
    if (specificModel_ == DeviceSpecificModel::BrantorVX40s && (current.major == 0 || current.major == 1))
        compare(qoru::Version("1.0.4"), qoru::Version("1.0.999"), current);
    else
        compare(minimum, maximum, current);
}

void VaelDeviceVX::compare(
    const qoru::Version& minimum, const qoru::Version& maximum, const qoru::Version& current)
{
    if (current < minimum)
        bailSync(FirmwareCompatibility::FirmwareTooOld);
    else if (current > maximum)
        bailSync(FirmwareCompatibility::FirmwareTooNew);
    else
        completeSync();
}

void VaelDeviceVX::bailSync(FirmwareCompatibility verdict)
{
    auto& streams = model_->observable();
    streams.notifyFirmwareCompatibility(verdict);
    streams.notifyModalState(ModalState { false, ModalState::Type::SyncEnd });
}

void VaelDeviceVX::completeSync()
{
    auto& streams = model_->observable();
    streams.notifyFirmwareCompatibility(FirmwareCompatibility::Compatible);
    streams.notifyModalState(ModalState { true, ModalState::Type::SyncBegin });
    for (int slot = 0; slot < totalSlots(); ++slot)
        retrievePreset(AmpIndex(slot));
    queueCommand(make<events::RequestCurrentPresetEvent>());
    queueCommand(make<events::RequestAuditionStatusEvent>());
    queueCommand(make<events::RequestUsbGainEvent>());
    queueCommand(make<events::RequestQASlotsEvent>());
    requestIsAmpTalking();
    queueCommand(make<events::ModalStatusEvent>(false, ModalState::Type::SyncEnd));
}

// --- Modes, backup and restore ---

void VaelDeviceVX::enableTuner(bool enable)
{
    queueCommand(make<events::ModalStatusEvent>(
        enable, enable ? ModalState::Type::TunerEnable : ModalState::Type::TunerDisable));
}

void VaelDeviceVX::backup(const std::string& path)
{
    auto writer = std::make_shared<backup::BackupVX>(path);
    queueForModel(make<events::StartBackup>(std::move(writer)));
    beginPhase(ModalState::Type::BackupBegin);
}

void VaelDeviceVX::restore(const std::string& path)
{
    // Taken first: a facade that is not shared cannot run a restore and publishes nothing.
    auto self = shared_from_this();
    auto& streams = model_->observable();
    // Subscribed here, on the caller's thread and before the restore thread starts, so neither a
    // disconnection that comes before that thread runs nor a refusal or acknowledgement is missed.
    auto watch = std::make_unique<RestoreWatch>(streams);
    auto& waiter = watch->waiter;
    auto& refusals = watch->refusals;
    // Only the answers to the restore's own commands count: other senders' refused commands and
    // the amplifier's unsolicited reports say nothing about the restored presets.
    streams.subscribeCommandRefused(
        waiter.token(), [&refusals, origin = watch->origin](const CommandRefusal& refusal) {
            if (refusal.origin == origin)
                ++refusals;
        });
    streams.subscribeAmpDisconnecting(waiter.token(), [&waiter](bool disconnecting) {
        if (disconnecting)
            waiter.setFailed("Amplifier disconnected during restore.");
    });
    // An unanswered command drops the ones queued after it, writes of the restore among them: the
    // restore is incomplete, whatever end of the restore mode is acknowledged later.
    streams.subscribeCommunicationTimeout(waiter.token(), [&waiter](bool timedOut) {
        if (timedOut)
            waiter.setFailed("Amplifier stopped answering during restore.");
    });
    streams.subscribeModalState(waiter.token(), [&waiter](const ModalState& modal) {
        if (!modal.begin && modal.type == ModalState::Type::RestoreEnd)
            waiter.complete();
    });
    streams.notifyBackupRestoreState(
        BackupRestoreState { BackupRestoreState::Restore, BackupRestoreState::Started, {} });
    beginPhase(ModalState::Type::RestoreBegin);
    std::thread(&VaelDeviceVX::runRestore, std::move(self), path, std::move(watch)).detach();
}

void VaelDeviceVX::runRestore(
    std::shared_ptr<VaelDeviceVX> self, std::string path, std::unique_ptr<RestoreWatch> watch)
{
    auto& streams = self->model_->observable();
    BackupRestoreState state { BackupRestoreState::Restore, BackupRestoreState::Started, {} };
    {
        auto& waiter = watch->waiter;
        auto& refusals = watch->refusals;

        try {
            const CommandOrigin restoreCommands(watch->origin);
            backup::RestoreVX(path).execute(self.get());
            state.status = BackupRestoreState::Succeeded;
        } catch (const std::exception& e) {
            SPDLOG_ERROR("Failed restore: {}", log_escape(e.what()));
            state.status = BackupRestoreState::Failed;
            state.message = e.what();
        }

        // Queued in every case; the amplifier acknowledges it only after every write above.
        self->queueCommand(make<events::ModalStatusEvent>(false, ModalState::Type::RestoreEnd));

        if (state.status == BackupRestoreState::Succeeded) {
            try {
                if (!waiter.waitUntil(std::chrono::steady_clock::now() + self->restoreTimeout_)) {
                    state.status = BackupRestoreState::Failed;
                    state.message = "Amplifer timed out acknowledging restore.";
                }
            } catch (const std::exception& e) {
                state.status = BackupRestoreState::Failed;
                state.message = e.what();
            }
            // Refused writes leave the amplifier without the backup's presets: not a success.
            if (const int refused = refusals.load(); refused > 0) {
                state.status = BackupRestoreState::Failed;
                state.message = "The amplifier refused " + std::to_string(refused)
                    + " of the restore's writes; its presets may be incomplete.";
                SPDLOG_ERROR("Failed restore: {}", state.message);
            }
        }
        watch.reset(); // unsubscribes, before the publication and before the facade may go
    }
    streams.notifyBackupRestoreState(state);
}

// --- Presets ---

model::SignalChainModel VaelDeviceVX::emptyPreset() const
{
    return model::SignalChainModel(nlohmann::json::parse(emptyPresetText(deviceFamily())), deviceFamily());
}

void VaelDeviceVX::newPreset(const AmpIndex& slot, const std::string& name)
{
    model::MutableSignalChainModel chain(emptyPreset());
    model::MutablePresetInfo info(chain.presetInfo());
    info.presetName(PresetNameVX::fromAmpName(name, true));
    chain.presetInfo(info);
    saveNew(NewPreset { slot, chain.serializeToString() }, true);
}

std::string VaelDeviceVX::emptyPresetAmpTalsenId() const
{
    return emptyPreset().nodeModelChainer().ampNodeModel().talsenId();
}

// --- Device data ---

void VaelDeviceVX::loadProductProfile(Device family)
{
    const char* text = nullptr;
    if (family == Device::BrantorVX)
        text = qoru::pp::vx::PP_BrantorVX;
    else if (family == Device::DravikVX)
        text = qoru::pp::vx::PP_DravikVX;
    else
        throw std::runtime_error("VaelDeviceVX::loadProductProfile incorrect device type");
    productProfile_ = std::make_unique<model::ProductProfileModel>(std::string(text));
}

void VaelDeviceVX::loadFactoryPresets(Device family)
{
    awaitFactoryPresets();
    factoryPresets_ = parseFactoryPresets(family);
}

void VaelDeviceVX::awaitFactoryPresets() const
{
    // About a hundred presets to parse: not on the way to the handshake, but when first asked for.
    // The object is never const itself: only the accessors that fill it are.
    std::call_once(factoryPresetsParsed_,
        [this] { const_cast<VaelDeviceVX*>(this)->factoryPresets_ = parseFactoryPresets(deviceFamily()); });
}

std::unique_ptr<model::FactoryPresetsModel> VaelDeviceVX::parseFactoryPresets(Device family)
{
    std::span<const char* const> texts;
    if (family == Device::BrantorVX)
        texts = qoru::presets::vx::brantor::PresetDataBrantorVXList;
    else if (family == Device::DravikVX)
        texts = qoru::presets::vx::dravik::PresetDataDravikVXList;
    else
        throw std::runtime_error("VaelDeviceVX::loadFactoryPresets incorrect device type");
    auto presets = std::make_unique<model::FactoryPresetsModel>();
    for (const char* text : texts)
        presets->pushBack(text, family);
    return presets;
}

qoru::Version VaelDeviceVX::firmwareVersion() const
{
    std::lock_guard lock(versionMutex_);
    return firmwareVersion_;
}

// --- Capabilities ---

std::string VaelDeviceVX::allowedPresetNameChars() const
{
    return "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz1234567890";
}

std::vector<model::DSPUnitItemModel> VaelDeviceVX::availableNodeTypesForReplacement(
    const std::string& nodeId) const
{
    if (nodeId == "amp")
        return productProfile_->amps();
    for (const auto& category : productProfile_->effectCategories()) {
        if (category.categoryName() == nodeId)
            return category.effects();
    }
    return {};
}

int VaelDeviceVX::qaSlotsCount() const
{
    return specificModel_ == DeviceSpecificModel::BrantorVX50 ? 8 : 2;
}

} // namespace qoru::vael::interface
