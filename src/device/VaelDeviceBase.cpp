// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/VaelDeviceBase.h"

#include "base/LogEscape.h"
#include "base/StringUtil.h"
#include "device/MovePresets.h"
#include "device_types/Conversions.h"
#include "link/events/Events.h"
#include "model/NodeModelFactory.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qoru::vael::interface {

namespace {

// The parameter ids of a node's bypass switch and tap tempo.
const char* const kZELTBypassKey = "bypass";
const char* const kZELTTapTimeBPMKey = "tapTimeBPM";

using events::EventPtr;

// Wraps the new event in its owning pointer at once, arguments perfectly forwarded. The undo,
// marker and disconnection events are built here for the model's queue, while amplifier commands
// are built by sendMessage in the class.
template <typename E, typename... Args> EventPtr make(Args&&... args)
{
    return EventPtr(new E(std::forward<Args>(args)...));
}

// The unit's parameter definition for `controlId` in `family`, from the DSP-unit definitions. A
// unit whose definitions were not needed yet is built on the way.
model::NodeModelFactory::Parameter definition(
    const std::string& talsenId, const std::string& controlId, Device family)
{
    auto& factory = model::NodeModelFactory::instance();
    // The factory hands out a weak reference. Locking it gives the caller shared ownership, so the
    // definition stays alive while a value is converted through it.
    if (auto found = factory.parameter(talsenId, controlId, family).lock())
        return found;
    // A failure while building the definitions is logged and turned into null, so an unknown unit
    // makes the calling command do nothing instead of throwing into the caller.
    try {
        if (!factory.createParameterList(talsenId, family))
            return nullptr;
    } catch (const std::exception& e) {
        SPDLOG_WARN("*** No parameter definitions for {}: {}", log_escape(talsenId), log_escape(e.what()));
        return nullptr;
    }
    // The second lookup can still come back empty, when the unit's list was built but holds no
    // such control. Callers therefore have to test the result for null.
    return factory.parameter(talsenId, controlId, family).lock();
}

} // namespace

std::chrono::milliseconds VaelDeviceBase::ackTimeoutFor(DeviceSpecificModel specificModel)
{
    return specificModel == DeviceSpecificModel::BrantorVX50 ? VaelDeviceBaseEventHandler::slowAckTimeout
                                                             : VaelDeviceBaseEventHandler::defaultAckTimeout;
}

VaelDeviceBase::VaelDeviceBase(
    DeviceSpecificModel specificModel, std::optional<std::chrono::milliseconds> ackTimeout)
    : specificModel_(specificModel)
    , firmwareVersion_("1.0.0.0")
{
    // The session is made before the model in declaration order only so that it outlives it; the
    // model is created first because the session starts its threads against it.
    auto deviceModel = std::make_unique<model::VaelDeviceModel>(conversions::model_to_family(specificModel));
    handler_ = std::make_unique<VaelDeviceBaseEventHandler>(
        deviceModel.get(), ackTimeout.value_or(ackTimeoutFor(specificModel)));
    // Moving the owner does not move the model itself, so the raw pointer the session received
    // above stays valid.
    model_ = std::move(deviceModel);
    // Session and model refer to each other. The model can get its pointer only now, once the
    // session exists.
    model_->eventHandler(handler_.get());
    // The amplifier's acknowledgement of a phase's end. With no amplifier open the model applies
    // the end itself, which the amplifier never hears of: that end stays owed.
    model_->observable().subscribeModalState(this, [this](const ModalState& modal) {
        // A begin settles nothing. An end counts only while the amplifier is open, because
        // otherwise it was applied locally and the amplifier may still be in the phase.
        if (modal.begin || !handler_->isConnectedToDevice())
            return;
        for (std::size_t i = 0; i < owingPhaseCount; ++i) {
            // An end type is numbered one above its begin, so BusyEnd matches the entry BusyBegin.
            // endOpenPhases relies on the same numbering, which must hold for each type in
            // owingPhases.
            if (static_cast<int>(modal.type) != static_cast<int>(owingPhases[i]) + 1)
                continue;
            int owed = endsOwed_[i].load();
            // Takes one off without going below zero, even when another thread changes the count
            // in between: a failed exchange reloads owed and the test runs again. A count of 2
            // becomes 1, while an end nobody here owes finds 0 and leaves it there.
            while (owed > 0 && !endsOwed_[i].compare_exchange_weak(owed, owed - 1)) { }
        }
    });
}

VaelDeviceBase::~VaelDeviceBase()
{
    // The callback captures this and reads handler_ and endsOwed_, so it is withdrawn before
    // anything is torn down.
    model_->observable().unsubscribe(this);
    // The session's threads stop first, while the transport still lets the receive thread
    // acknowledge the closing (released first, it would leave the close waiting its whole time-out).
    // No thread of the session may reach the model once it starts going; the session object itself
    // stays until the model's own thread has ended, since that thread may still queue to it.
    handler_->shutdown();
    transport_.reset();
    translator_.reset();
    factoryPresets_.reset();
    productProfile_.reset();
    // Reset by hand so that the model is gone while handler_ and endsOwed_ still exist. handler_
    // is left to member destruction, which runs after this body.
    model_.reset();
}

namespace {

// One value per thread, so commands queued at the same time by other threads do not pick up this
// thread's origin. Zero means that no scope is open.
thread_local std::uint64_t threadCommandOrigin = 0;

} // namespace

// Remembers the origin it replaces, which is what makes scopes nest: with 7 open, opening 9 stamps
// 9, and closing it brings 7 back.
VaelDeviceBase::CommandOrigin::CommandOrigin(std::uint64_t origin)
    : previous_(std::exchange(threadCommandOrigin, origin))
{
}

VaelDeviceBase::CommandOrigin::~CommandOrigin()
{
    // Restores the variable of the thread running the destructor, so a scope has to end on the
    // thread that opened it, and inner scopes before outer ones.
    threadCommandOrigin = previous_;
}

std::uint64_t VaelDeviceBase::CommandOrigin::next()
{
    // Counting up before returning makes the first origin 1, which keeps 0 free to mean none.
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

bool VaelDeviceBase::queueCommand(EventPtr event)
{
    // The stamp goes on before the event is handed over, since afterwards it belongs to the
    // session. Without an open scope, an origin the event already carries is left as it is.
    if (event && threadCommandOrigin != 0)
        event->origin = threadCommandOrigin;
    return handler_->queueCommand(std::move(event));
}

void VaelDeviceBase::queueForModel(EventPtr event)
{
    // Goes past the session's command queue and stamps no origin, so its order relative to waiting
    // amplifier commands is not fixed.
    model_->sendMessage(std::move(event));
}

// --- Connection ---

void VaelDeviceBase::prepareDisconnection()
{
    // The counts in endsOwed_ are not touched here, so a phase whose end is dropped with the queue
    // still counts as open for the next handshake.
    handler_->clearQueue();
}

void VaelDeviceBase::onDisconnection()
{
    queueForModel(make<events::DisconnectionEvent>());
}

void VaelDeviceBase::prepareToClose()
{
    handler_->prepareToClose();
}

// --- Presets ---

void VaelDeviceBase::loadPreset(const AmpIndex& slot)
{
    sendMessage<events::LoadPresetEvent>(slot);
}

void VaelDeviceBase::loadFactoryPreset(const AmpIndex& index)
{
    (void)factoryPresets(); // throws while none are loaded
    // A slot of none becomes an index past every list and is refused as out of bounds.
    loadPreset(factoryPresets_->jsonForIndex(static_cast<std::size_t>(index.index)).c_str());
}

void VaelDeviceBase::loadPreset(const char* presetJson)
{
    // The text is copied into the event, so the caller's buffer may go once this returns. Null
    // becomes an empty text, because a std::string must not be built from a null pointer.
    sendMessage<events::AuditionPresetEvent>(std::string(presetJson ? presetJson : ""));
}

void VaelDeviceBase::nextPreset()
{
    // The neighbour is worked out from the slot the model reports now, not from load commands
    // still waiting in the queue.
    const auto current = currentAmpIndex();
    if (!current.isSlot()) {
        loadPreset(AmpIndex());
        return;
    }
    // Wraps from the last slot to the first. With 60 slots, 58 gives 60 > 60, which is false, so
    // 59 is loaded; 59 gives 61 > 60, so slot 0 is loaded.
    loadPreset(current.index + 2 > totalSlots() ? AmpIndex(0) : AmpIndex(current.index + 1));
}

void VaelDeviceBase::previousPreset()
{
    const auto current = currentAmpIndex();
    if (!current.isSlot()) {
        loadPreset(AmpIndex());
        return;
    }
    // Wraps the other way: with 60 slots, slot 0 leads to 59.
    loadPreset(current.index == 0 ? AmpIndex(totalSlots() - 1) : AmpIndex(current.index - 1));
}

void VaelDeviceBase::retrievePreset(const AmpIndex& slot)
{
    sendMessage<events::RequestPresetEvent>(slot);
}

void VaelDeviceBase::saveCurrentPreset()
{
    // The target slot is fixed when the command is queued, not when it is carried out.
    sendMessage<events::SaveCurrentPresetEvent>(currentAmpIndex());
}

void VaelDeviceBase::saveAs(const AmpIndex& slot, const std::string& ampName)
{
    sendMessage<events::SaveCurrentPresetToEvent>(slot, ampName);
}

void VaelDeviceBase::saveNew(const NewPreset& preset)
{
    // Writing over the current slot also asks for a load, so that what is playing matches what was
    // stored.
    saveNew(preset, isCurrentSlot(preset.slot));
}

void VaelDeviceBase::saveNew(const NewPreset& preset, bool load)
{
    sendMessage<events::SavePresetAsEvent>(preset.slot, preset.presetJson, load);
}

bool VaelDeviceBase::beginPhase(ModalState::Type begin)
{
    // Counted before the begin is queued, so an acknowledgement of the end cannot arrive ahead of
    // the count. The count stays even if the queue is full; the next handshake then sends an end
    // for it.
    for (std::size_t i = 0; i < owingPhaseCount; ++i)
        if (owingPhases[i] == begin)
            ++endsOwed_[i];
    return sendMessage<events::ModalStatusEvent>(true, begin);
}

void VaelDeviceBase::endOpenPhases()
{
    // What the phases queued was dropped (or never reached the amplifier): one end of each is owed
    // now, whatever was begun before.
    for (std::size_t i = 0; i < owingPhaseCount; ++i) {
        if (endsOwed_[i].load() <= 0)
            continue;
        // Lowered to 1 because a single end follows: a count of 3 becomes 1, and the
        // acknowledgement of that end brings it to 0. Stored before sending, so the
        // acknowledgement cannot be overwritten.
        endsOwed_[i].store(1);
        sendMessage<events::ModalStatusEvent>(
            false, static_cast<ModalState::Type>(static_cast<int>(owingPhases[i]) + 1));
    }
}

bool VaelDeviceBase::hasOpenPhase() const
{
    return std::any_of(endsOwed_.begin(), endsOwed_.end(), [](const auto& owed) { return owed.load() > 0; });
}

void VaelDeviceBase::inheritOpenPhases(const VaelDeviceBase& previous)
{
    // Several open phases of one type shrink to one, as one end closes them. This overwrites the
    // facade's own counts, so it has to run before this facade begins a phase.
    for (std::size_t i = 0; i < owingPhaseCount; ++i)
        endsOwed_[i].store(previous.endsOwed_[i].load() > 0 ? 1 : 0);
}

void VaelDeviceBase::saveNewPresets(const std::vector<NewPreset>& presets)
{
    // Returns before the begin, so an empty list does not put the amplifier into a busy phase.
    if (presets.empty())
        return;
    beginPhase(ModalState::Type::BusyBegin);
    if (presets.size() == 1) {
        // A single preset can carry the load flag itself, which saves a separate reload.
        saveNew(presets.front(), isCurrentSlot(presets.front().slot));
    } else {
        bool overwroteCurrent = false;
        for (const auto& preset : presets) {
            // The slot test comes first and the result sticks, so one hit anywhere in the list is
            // enough to cause the one reload after the last write.
            overwroteCurrent = isCurrentSlot(preset.slot) || overwroteCurrent;
            saveNew(preset, false);
        }
        // The current preset was overwritten on the amplifier: load it again.
        if (overwroteCurrent)
            loadPreset(currentAmpIndex());
    }
    // Queuing the end does not lower the count; that waits for the amplifier's acknowledgement,
    // handled in the constructor's subscription.
    sendMessage<events::ModalStatusEvent>(false, ModalState::Type::BusyEnd);
}

void VaelDeviceBase::renamePreset(const AmpIndex& slot, const std::string& ampName)
{
    // The current preset is stored under its new name, edits included.
    if (isCurrentSlot(slot))
        saveAs(slot, ampName);
    else
        sendMessage<events::RenamePresetAtEvent>(slot, ampName);
}

void VaelDeviceBase::clearPreset(const AmpIndex& slot)
{
    clearPreset(slot, isCurrentSlot(slot));
}

void VaelDeviceBase::clearPreset(const AmpIndex& slot, bool load)
{
    sendMessage<events::ClearPresetEvent>(slot, load);
}

void VaelDeviceBase::swapPresets(AmpIndex a, AmpIndex b)
{
    sendMessage<events::SwapPresetEvent>(a, b);
}

void VaelDeviceBase::movePreset(AmpIndex from, AmpIndex to)
{
    if (from == to)
        return;
    sendMessage<events::ShiftPresetEvent>(from, to);
}

void VaelDeviceBase::movePresets(std::vector<AmpIndex> selection, AmpIndex target)
{
    // The whole plan is made before anything is queued, so a selection that needs no move opens no
    // busy phase.
    auto plan = MovePresets().movePresets(selection, target);
    if (plan.empty())
        return;
    beginPhase(ModalState::Type::BusyBegin);
    for (auto& shift : plan) {
        if (!shift)
            throw std::invalid_argument("null items may not be placed in the queue");
        // The plan already holds finished events, so they go straight to queueCommand, in plan
        // order and between the busy begin and end.
        queueCommand(std::move(shift));
    }
    sendMessage<events::ModalStatusEvent>(false, ModalState::Type::BusyEnd);
}

// --- Nodes and parameters ---

void VaelDeviceBase::insertNodeBefore(const std::string& talsenId, const std::string& nodeId)
{
    // The event takes the node first and the unit second, the reverse of this method's parameters.
    // Both are strings, so the compiler would not notice a swap; the insert-after and replace
    // commands do the same.
    sendMessage<events::InsertBeforeNodeEvent>(nodeId, talsenId);
}

void VaelDeviceBase::insertNodeAfter(const std::string& talsenId, const std::string& nodeId)
{
    sendMessage<events::InsertAfterNodeEvent>(nodeId, talsenId);
}

void VaelDeviceBase::replaceNode(const std::string& talsenId, const std::string& nodeId)
{
    sendMessage<events::ReplaceNodeEvent>(nodeId, talsenId);
}

void VaelDeviceBase::deleteNode(const std::string& nodeId)
{
    sendMessage<events::DeleteNodeEvent>(nodeId);
}

void VaelDeviceBase::bypassNode(const std::string& nodeId, bool bypassed)
{
    // Bypass travels as an ordinary bool parameter under a fixed id, so no parameter definition is
    // looked up. Tap tempo works the same way with a float.
    sendMessage<events::ParamTypeEvent<bool>>(nodeId, std::string(kZELTBypassKey), bypassed, false);
}

void VaelDeviceBase::tapTimeBPM(const std::string& nodeId, float bpm)
{
    sendMessage<events::ParamTypeEvent<float>>(nodeId, std::string(kZELTTapTimeBPMKey), bpm, false);
}

void VaelDeviceBase::setParameterNormalized(
    const std::string& talsenId, const std::string& nodeId, const std::string& controlId, double normalized)
{
    // The definition is found by unit and control; nodeId merely addresses the event to one node
    // of the chain.
    const auto parameter = definition(talsenId, controlId, deviceFamily());
    if (!parameter)
        return;
    if (!std::isfinite(normalized)) {
        SPDLOG_ERROR("*** VaelDeviceBase::setParameterNormalized refused the knob position {} for {} {}",
            normalized, log_escape(nodeId), log_escape(controlId));
        return;
    }
    // The definition's type decides the value type of the event: float, int, the chosen item's
    // text, or bool.
    switch (parameter->type()) {
    case model::kParameterContinuous: {
        const float value = parameter->convertNormalizedToValueFloat(normalized);
        // A finite position can still convert to a value that is not finite, so the result is
        // checked as well before it is queued.
        if (!std::isfinite(value)) {
            SPDLOG_ERROR("*** VaelDeviceBase::setParameterNormalized refused the value {} for {} {}", value,
                log_escape(nodeId), log_escape(controlId));
            return;
        }
        sendMessage<events::ParamTypeEvent<float>>(nodeId, controlId, value, false);
        break;
    }
    case model::kParameterDiscrete:
        sendMessage<events::ParamTypeEvent<int>>(
            nodeId, controlId, parameter->convertNormalizedToValueInt(normalized), false);
        break;
    case model::kParameterList:
        sendMessage<events::ParamTypeEvent<std::string>>(
            nodeId, controlId, parameter->convertNormalizedToValueString(normalized), false);
        break;
    case model::kParameterListBool:
        sendMessage<events::ParamTypeEvent<bool>>(
            nodeId, controlId, parameter->convertNormalizedToValueBool(normalized), false);
        break;
    // A parameter of another kind has no value to send, so nothing is queued.
    default:
        break;
    }
}

std::optional<double> VaelDeviceBase::parameterEntryToNormalized(
    const std::string& talsenId, const std::string& controlId, const std::string& text)
{
    const auto parameter = definition(talsenId, controlId, deviceFamily());
    if (!parameter)
        return std::nullopt;
    return typedEntryToNormalized(*parameter, text);
}

std::optional<double> VaelDeviceBase::typedEntryToNormalized(
    const model::ParameterModelBase& parameter, const std::string& text)
{
    // Stays empty unless a branch below can read the text, so a failed parse ends as an empty
    // result without an error being logged.
    std::optional<double> position;
    switch (parameter.type()) {
    case model::kParameterContinuous:
        // "nan" and "inf" read as floats, but name no value a knob can show.
        if (const auto value = qoru::string::parse_float(text); value && std::isfinite(*value))
            position = parameter.convertFloatDisplayValueToNormalized(*value);
        break;
    case model::kParameterDiscrete:
        if (const auto value = qoru::string::parse_int(text))
            position = parameter.convertIntDisplayValueToNormalized(*value);
        break;
    case model::kParameterList:
        position = parameter.convertStringDisplayValueToNormalized(text);
        break;
    case model::kParameterListBool:
        if (const auto value = qoru::string::parse_bool(text))
            position = parameter.convertBoolDisplayValueToNormalized(*value);
        break;
    default:
        break;
    }
    // Written as a negated range test so that NaN is refused too: its comparisons are false, which
    // makes the condition true. 0.0 and 1.0 pass, 1.2 does not.
    if (position && !(*position >= 0.0 && *position <= 1.0)) {
        SPDLOG_ERROR("*** VaelDeviceBase::typedEntryToNormalized refused the knob position {} for {}",
            *position, log_escape(parameter.controlId()));
        return std::nullopt;
    }
    return position;
}

model::ParameterType VaelDeviceBase::getParameterType(
    const std::string& talsenId, const std::string& controlId) const
{
    // Although this method is const, the lookup may build the unit's definitions in the shared
    // factory on first use.
    const auto parameter = definition(talsenId, controlId, deviceFamily());
    return parameter ? parameter->type() : model::kParameterNone;
}

std::string VaelDeviceBase::getParameterDisplayUnits(
    const std::string& talsenId, const std::string& controlId) const
{
    const auto parameter = definition(talsenId, controlId, deviceFamily());
    return parameter ? parameter->displayUnits() : std::string();
}

// --- Undo and markers, to the model's own queue ---

void VaelDeviceBase::undo()
{
    queueUndoEvent(make<events::UndoEvent>());
}

void VaelDeviceBase::redo()
{
    queueUndoEvent(make<events::RedoEvent>());
}

void VaelDeviceBase::captureMarker(std::string label)
{
    queueUndoEvent(make<events::CaptureMarkerEvent>(std::move(label)));
}

void VaelDeviceBase::restoreMarker()
{
    queueUndoEvent(make<events::RestoreMarkerEvent>());
}

void VaelDeviceBase::userActionComplete(std::string label)
{
    queueUndoEvent(make<events::UserActionCompleteEvent>(std::move(label)));
}

void VaelDeviceBase::queueUndoEvent(EventPtr event)
{
    // The check sits here so that the undo, redo and marker commands need none of their own; on a
    // device without undo they quietly do nothing.
    if (supportsUndo())
        queueForModel(std::move(event));
}

// --- Settings and state requests ---

void VaelDeviceBase::usbGain(float gainDb)
{
    sendMessage<events::UsbGainEvent>(gainDb);
}

void VaelDeviceBase::qaSlots(std::vector<AmpIndex> slots)
{
    sendMessage<events::QASlotsEvent>(std::move(slots));
}

void VaelDeviceBase::requestIsAmpTalking()
{
    sendMessage<events::RequestConnectionStatusEvent>();
}

void VaelDeviceBase::requestIsAuditioning()
{
    sendMessage<events::RequestAuditionStatusEvent>();
}

void VaelDeviceBase::exitAuditioning()
{
    sendMessage<events::ExitAuditioningEvent>();
}

// --- Queries ---

qoru::Version VaelDeviceBase::firmwareVersion() const
{
    // The version held in firmwareVersion_ starts as a placeholder set by the constructor, so this
    // class refuses to report one and leaves the answer to the device class.
    throw std::runtime_error("Call to VaelDeviceBase::firmwareVersion() is not allowed");
}

const std::vector<model::SignalChainModel>& VaelDeviceBase::factoryPresets() const
{
    // The wait has to come before the null test, or a load still under way would be reported as
    // missing presets.
    awaitFactoryPresets();
    if (!factoryPresets_)
        throw std::runtime_error("VaelDeviceBase::factoryPresets model doesn't exist");
    // Returns a reference into factoryPresets_, not a copy, so it must not be used after the
    // facade is gone.
    return factoryPresets_->signalChains();
}

Device VaelDeviceBase::deviceFamily() const
{
    // Uses the same mapping that chose the model's family in the constructor, so parameter lookups
    // and the model agree on the family.
    return conversions::model_to_family(specificModel_);
}

AmpIndex VaelDeviceBase::currentAmpIndex() const
{
    return model_->currentAmpIndex();
}

model::SignalChainModel VaelDeviceBase::currentSignalChainModel() const
{
    // The caller gets its own copy, so it can read it while the model's thread goes on applying
    // edits.
    return model_->currentSignalChainModel().copy();
}

model::SignalChainModel VaelDeviceBase::presetListSignalChainModel(const AmpIndex& slot) const
{
    return model_->presetListModel().signalChainModel(slot).copy();
}

bool VaelDeviceBase::isDirty() const
{
    return model_->isDirty();
}

} // namespace qoru::vael::interface
