// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Version.h"
#include "device/IVaelDevice.h"
#include "device/IVaelDeviceDataSource.h"
#include "device/VaelDeviceBaseEventHandler.h"
#include "device_types/DeviceSpecificModel.h"
#include "device_types/ModalState.h"
#include "link/IMessageTransport.h"
#include "link/messaging/ITalsenMessageTranslator.h"
#include "model/FactoryPresetsModel.h"
#include "model/ParameterModelBase.h"
#include "model/ParameterType.h"
#include "model/ProductProfileModel.h"
#include "model/VaelDeviceModel.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TalsenMessageVX;

namespace qoru::vael::interface {

/// The facade of one connected amplifier: every edit, preset and settings command becomes one
/// event. Amplifier commands go to the session's command queue (sent one at a time, or applied to
/// the model directly while no amplifier is open); undo, redo, markers and the disconnection go to
/// the device model's own queue and may overtake amplifier commands still waiting. Queries read the
/// device model and return copies.
///
/// Abstract: the VX device supplies the handshake, resynchronisation, new presets, backup and
/// restore, the tuner, undo support, the product profile and factory presets, the firmware version
/// and the capability answers. It fills transport_ and translator_ and hands them to handler_.
///
/// Ownership: the facade owns the device model and the session. On destruction the session's threads
/// stop first, then the device model (and its thread) goes, then the session object.
///
/// Threads: commands and queries from any thread, the session's command thread included; the facade
/// holds no lock. A command queued into a full queue (256 events waiting) is dropped and logged at
/// error level.
class VaelDeviceBase : public IVaelDevice, public IVaelDeviceDataSource {
public:
    /// Creates the device model for the model's family and the session with the model's
    /// acknowledgement time-out (3000 ms for the Brantor VX50, 2000 ms otherwise; `ackTimeout`
    /// replaces it when given), whose threads start at once.
    explicit VaelDeviceBase(DeviceSpecificModel specificModel,
        std::optional<std::chrono::milliseconds> ackTimeout = std::nullopt);
    ~VaelDeviceBase() override;

    VaelDeviceBase(const VaelDeviceBase&) = delete;
    VaelDeviceBase& operator=(const VaelDeviceBase&) = delete;

    /// The model's acknowledgement time-out.
    static std::chrono::milliseconds ackTimeoutFor(DeviceSpecificModel specificModel);

    void prepareDisconnection() override;
    void onDisconnection() override;
    void prepareToClose() override;

    void loadPreset(const AmpIndex& slot) override;
    /// Throws std::runtime_error "FactoryPresetsModel::jsonForIndex out of bounds" (queueing nothing)
    /// for an index outside the list, and "VaelDeviceBase::factoryPresets model doesn't exist" before
    /// the factory presets are loaded.
    void loadFactoryPreset(const AmpIndex& index) override;
    void loadPreset(const char* presetJson) override;
    void nextPreset() override;
    void previousPreset() override;
    void retrievePreset(const AmpIndex& slot) override;
    void saveCurrentPreset() override;
    void saveAs(const AmpIndex& slot, const std::string& ampName) override;
    void saveNew(const NewPreset& preset) override;
    void saveNew(const NewPreset& preset, bool load) override;
    void saveNewPresets(const std::vector<NewPreset>& presets) override;
    void renamePreset(const AmpIndex& slot, const std::string& ampName) override;
    void clearPreset(const AmpIndex& slot) override;
    void clearPreset(const AmpIndex& slot, bool load) override;
    void swapPresets(AmpIndex a, AmpIndex b) override;
    void movePreset(AmpIndex from, AmpIndex to) override;
    void movePresets(std::vector<AmpIndex> selection, AmpIndex target) override;

    void insertNodeBefore(const std::string& talsenId, const std::string& nodeId) override;
    void insertNodeAfter(const std::string& talsenId, const std::string& nodeId) override;
    void replaceNode(const std::string& talsenId, const std::string& nodeId) override;
    void deleteNode(const std::string& nodeId) override;
    void bypassNode(const std::string& nodeId, bool bypassed) override;
    void tapTimeBPM(const std::string& nodeId, float bpm) override;
    /// Converts through the unit's parameter definition of this family (not the current preset) and
    /// queues the typed parameter event; nothing without a definition. A position that is no number
    /// (NaN, an infinity), or a value that is none, is refused with a logged error.
    void setParameterNormalized(const std::string& talsenId, const std::string& nodeId,
        const std::string& controlId, double normalized) override;
    /// typedEntryToNormalized through the unit's parameter definition of this family; empty
    /// without a definition.
    std::optional<double> parameterEntryToNormalized(
        const std::string& talsenId, const std::string& controlId, const std::string& text) override;
    /// The knob position, inside [0, 1], for `text` typed for `parameter`: a continuous parameter
    /// reads it as a float, a discrete one as an int, a list as one of its shown items, a list-bool
    /// as true or false. Empty for a text that does not read so, for a number that is no finite
    /// one ("nan", "inf") and for a parameter of no kind; a conversion that would leave the travel
    /// is refused with a logged error. Any thread.
    static std::optional<double> typedEntryToNormalized(
        const model::ParameterModelBase& parameter, const std::string& text);

    void undo() override;
    void redo() override;
    void captureMarker(std::string label) override;
    void restoreMarker() override;
    void userActionComplete(std::string label) override;

    void usbGain(float gainDb) override;
    void qaSlots(std::vector<AmpIndex> slots) override;
    void requestIsAmpTalking() override;
    void requestIsAuditioning() override;
    void exitAuditioning() override;

    /// Not available on this class: throws std::runtime_error "Call to
    /// VaelDeviceBase::firmwareVersion() is not allowed".
    qoru::Version firmwareVersion() const override;

    /// Throws std::runtime_error "VaelDeviceBase::factoryPresets model doesn't exist" until loaded.
    /// Waits for a load still under way (see awaitFactoryPresets).
    const std::vector<model::SignalChainModel>& factoryPresets() const override;

    Device deviceFamily() const;
    DeviceSpecificModel deviceModel() const { return specificModel_; }
    AmpIndex currentAmpIndex() const;
    model::SignalChainModel currentSignalChainModel() const;
    /// Throws std::runtime_error "PresetListModel::signalChainModel out of bounds" for a slot outside
    /// the list, -1 included.
    model::SignalChainModel presetListSignalChainModel(const AmpIndex& slot) const;
    bool isDirty() const;
    /// kParameterNone without a definition.
    model::ParameterType getParameterType(const std::string& talsenId, const std::string& controlId) const;
    /// Empty without a definition.
    std::string getParameterDisplayUnits(const std::string& talsenId, const std::string& controlId) const;

    /// While one lives, every amplifier command that its thread queues through a facade carries its
    /// origin (events::EventBase::origin), so the device model reports the amplifier's refusals of
    /// exactly those commands on CommandRefused. Scopes nest and the innermost counts; an origin of 0
    /// stamps nothing.
    class CommandOrigin {
    public:
        explicit CommandOrigin(std::uint64_t origin);
        ~CommandOrigin();
        CommandOrigin(const CommandOrigin&) = delete;
        CommandOrigin& operator=(const CommandOrigin&) = delete;

        /// An origin no other caller in this process has had; never 0. Any thread.
        static std::uint64_t next();

    private:
        std::uint64_t previous_;
    };

    model::VaelDeviceModel* model() const { return model_.get(); }
    model::VaelDeviceModelObservable& observable() const { return model_->observable(); }

    /// Whether the amplifier may still be in a phase that this facade began (a busy phase of
    /// saveNewPresets or movePresets, a backup, a restore): the amplifier has not acknowledged the
    /// phase's end yet, or the end was dropped with the queue (a time-out, a lost connection). The
    /// next handshake ends such phases first. Any thread.
    bool hasOpenPhase() const;
    /// An earlier facade of the same amplifier left phases open: this one's handshake ends them.
    void inheritOpenPhases(const VaelDeviceBase& previous);

protected:
    /// Queues an amplifier command; false when the command queue was full (logged). Stamps the
    /// calling thread's CommandOrigin, if any, on the event.
    bool queueCommand(events::EventPtr event);
    /// Queues an event for the device model's own thread.
    void queueForModel(events::EventPtr event);
    /// queueForModel when the device supports undo; otherwise the event is dropped.
    void queueUndoEvent(events::EventPtr event);
    bool isCurrentSlot(const AmpIndex& slot) const { return slot == currentAmpIndex(); }
    /// Queues the begin of a phase that owes its end from then on (BusyBegin, BackupBegin,
    /// RestoreBegin); false when the queue was full.
    bool beginPhase(ModalState::Type begin);
    /// Queues the end of every phase left open (hasOpenPhase), ahead of a handshake; nothing when
    /// none is.
    void endOpenPhases();
    /// Returns once factoryPresets_ may be read: a device that parses its factory presets off the
    /// connection path waits here for that to end. This one has nothing to wait for.
    virtual void awaitFactoryPresets() const { }

    DeviceSpecificModel specificModel_;
    qoru::Version firmwareVersion_;
    std::unique_ptr<VaelDeviceBaseEventHandler> handler_;
    std::unique_ptr<model::VaelDeviceModel> model_;
    std::unique_ptr<model::ProductProfileModel> productProfile_;
    std::unique_ptr<model::FactoryPresetsModel> factoryPresets_;
    std::shared_ptr<messaging::IMessageTransport> transport_;
    std::shared_ptr<messaging::ITalsenMessageTranslator<TalsenMessageVX>> translator_;

private:
    template <typename E, typename... Args> bool sendMessage(Args&&... args)
    {
        return queueCommand(events::EventPtr(new E(std::forward<Args>(args)...)));
    }
    // The phases whose end a begin owes: busy, backup, restore.
    static constexpr ModalState::Type owingPhases[]
        = { ModalState::Type::BusyBegin, ModalState::Type::RestoreBegin, ModalState::Type::BackupBegin };
    static constexpr std::size_t owingPhaseCount = std::size(owingPhases);
    // Phases begun whose end the amplifier has not acknowledged, by owingPhases (see hasOpenPhase).
    std::array<std::atomic<int>, owingPhaseCount> endsOwed_ {};
};

} // namespace qoru::vael::interface
