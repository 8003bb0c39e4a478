// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/messaging/TalsenMessageTranslatorVX.h"

#include "base/LogEscape.h"
#include "base/StringUtil.h"
#include "link/TalsenMessageVXHelper.h"
#include "link/events/Events.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace qoru::vael::messaging {

namespace {

using namespace qoru::vael::events;
using interface::AmpIndex;
using Helper = qoru::TalsenMessageVXHelper;
using Envelope = std::unique_ptr<TalsenMessageVX>;

// Translates both ways between the editor's event objects and the amplifier's TalsenMessageVX
// envelopes. Outgoing events pass through a chain of class tests, and the first match builds one
// message through Helper; incoming messages are sorted by their oneof case and become one new
// event. Slot numbers shift by one at this border, modal and error codes go through the small
// converters at the end, and a null result means there is nothing to send or report. Nothing is
// kept between calls. The constant below is the response type given to each message built here.
constexpr ResponseType outgoing = UNSOLICITED;

// Slot 0 is wire slot 1. The low 32 bits are taken first, so -1 becomes 0 and nothing overflows.
std::int32_t toWireSlot(AmpIndex slot)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.index) + 1U);
}

// Inverse of toWireSlot: wire slot 1 becomes index 0, and wire slot 0 becomes -1. A 32-bit wire
// value is widened to 64 bits before the subtraction, so even the smallest one does not wrap.
AmpIndex fromWireSlot(std::int64_t wireSlot)
{
    return AmpIndex(wireSlot - 1);
}

// Yields null for a null event or one of another class. Objects of classes derived from T match
// too, so in a chain of these tests a derived class must be tested before its base.
template <typename T> const T* as(const EventRoot* event)
{
    return ni::type_cast<T>(event);
}

// The two parameter reports share their layout; the oneof member's type picks the event's.
template <typename Status> EventPtr parameterEvent(const Status& status, bool fromAmp)
{
    switch (status.type_case()) {
    case Status::kFloatParameter:
        return std::make_unique<ParamTypeEvent<float>>(
            status.nodeid(), status.parameterid(), status.floatparameter(), fromAmp);
    // Only the string value goes through valid_utf8; the node and parameter ids are handed on as
    // received.
    case Status::kStringParameter:
        return std::make_unique<ParamTypeEvent<std::string>>(status.nodeid(), status.parameterid(),
            qoru::string::valid_utf8(status.stringparameter()), fromAmp);
    case Status::kSint32Parameter:
        return std::make_unique<ParamTypeEvent<int>>(
            status.nodeid(), status.parameterid(), status.sint32parameter(), fromAmp);
    case Status::kBoolParameter:
        return std::make_unique<ParamTypeEvent<bool>>(
            status.nodeid(), status.parameterid(), status.boolparameter(), fromAmp);
    // A report without a value gives no event, since there is no type to pick a ParamTypeEvent
    // instance by.
    case Status::TYPE_NOT_SET:
        break;
    }
    return nullptr;
}

template <typename Repeated> std::vector<AmpIndex> fromWireSlots(const Repeated& wireSlots)
{
    std::vector<AmpIndex> slots;
    slots.reserve(static_cast<std::size_t>(wireSlots.size()));
    // Position carries meaning, so order and duplicates are kept, and a wire slot of 0 stays in
    // the list as index -1 instead of being dropped.
    for (const auto wireSlot : wireSlots)
        slots.push_back(fromWireSlot(static_cast<std::int64_t>(wireSlot)));
    return slots;
}

} // namespace

// Only the sent kinds listed in the map demand a particular answer. A firmware version request is
// ended by kFirmwareVersionStatus and not by, say, a heartbeat, while a sent kind missing from the
// map accepts whatever arrives last.
bool TalsenMessageTranslatorVX::isValidAck(int sentKind, int receivedKind) const
{
    // Built once, on the first call, under the language's thread-safe initialisation, and only
    // read afterwards, so concurrent callers need no lock.
    static const std::unordered_map<int, int> s_ackMap {
        { TalsenMessageVX::kModalStatusMessage, TalsenMessageVX::kModalStatusMessage },
        { TalsenMessageVX::kFirmwareVersionRequest, TalsenMessageVX::kFirmwareVersionStatus },
    };
    const auto entry = s_ackMap.find(sentKind);
    // The end test must come first: it keeps the lookup result from being dereferenced when the
    // sent kind has no entry.
    return entry == s_ackMap.end() || entry->second == receivedKind;
}

// Tests the event against one class after another and returns at the first match. Null comes back
// for a null event, a class without a branch and a non-finite float; a modal type without a wire
// context throws instead, so callers must be ready for both.
Envelope TalsenMessageTranslatorVX::eventToTalsenMessage(const EventRoot* event) const
{
    if (!event) {
        SPDLOG_WARN("*** TalsenMessageTranslatorVX::eventToTalsenMessage nullptr event!");
        return nullptr;
    }

    if (const auto* e = as<LoadPresetEvent>(event))
        return Helper::getLoadPreset(toWireSlot(e->slot), outgoing);
    if (const auto* e = as<CurrentPresetSetEvent>(event))
        return Helper::getCurrentPresetSet(e->presetData, outgoing);
    // The slot held by the event is not read: the message only carries the flag.
    if (as<SaveCurrentPresetEvent>(event))
        return Helper::getSaveCurrentPresetMessage(true, outgoing);
    if (const auto* e = as<SaveCurrentPresetToEvent>(event))
        return Helper::getSaveCurrentPresetToMessage(toWireSlot(e->slot), e->name, outgoing);
    if (const auto* e = as<SavePresetAsEvent>(event))
        return Helper::getSavePresetAsMessage(toWireSlot(e->slot), e->isLoadPreset, e->presetData, outgoing);
    if (const auto* e = as<RenamePresetAtEvent>(event))
        return Helper::getRenamePresetAtMessage(toWireSlot(e->slot), e->name, outgoing);
    if (const auto* e = as<AuditionPresetEvent>(event))
        return Helper::getAuditionPresetMessage(e->presetData, outgoing);
    if (const auto* e = as<SwapPresetEvent>(event))
        return Helper::getSwapPresetMessage(toWireSlot(e->firstSlot), toWireSlot(e->secondSlot), outgoing);
    if (const auto* e = as<ShiftPresetEvent>(event))
        return Helper::getShiftPresetMessage(toWireSlot(e->firstSlot), toWireSlot(e->secondSlot), outgoing);
    if (const auto* e = as<ClearPresetEvent>(event))
        return Helper::getClearPresetMessage(toWireSlot(e->slot), e->isLoadPreset, outgoing);
    if (const auto* e = as<RequestPresetEvent>(event))
        return Helper::getRetrievePreset(toWireSlot(e->slot), outgoing);
    if (as<RequestCurrentPresetEvent>(event))
        return Helper::getCurrentPresetRequest(true, outgoing);
    if (const auto* e = as<ReplaceNodeEvent>(event))
        return Helper::getReplaceNode(e->nodeId, e->talsenId, outgoing);
    // A deletion travels as a replacement: the node keeps its id and receives the pass-through
    // unit. The event's own talsenId is ignored.
    if (const auto* e = as<DeleteNodeEvent>(event))
        return Helper::getReplaceNode(e->nodeId, passThroughUnitId, outgoing);
    // Each ParamTypeEvent instance has its own class id, so a float event cannot match the int,
    // string or bool tests below. The fromAmp flag is not consulted: an amplifier report passed in
    // here would become a set command too.
    if (const auto* e = as<ParamTypeEvent<float>>(event)) {
        // The amplifier holds what it is sent: a NaN or an infinity would end up in its preset.
        if (!std::isfinite(e->value)) {
            SPDLOG_ERROR("*** TalsenMessageTranslatorVX::eventToTalsenMessage refused the value {} for {} {}",
                e->value, log_escape(e->nodeId), log_escape(e->parameterId));
            // Same result as for an event without a message, so the caller sends nothing and the
            // log line is the only trace.
            return nullptr;
        }
        return Helper::getSetDspUnitParameter(e->nodeId, e->parameterId, e->value, outgoing);
    }
    if (const auto* e = as<ParamTypeEvent<int>>(event))
        return Helper::getSetDspUnitParameter(e->nodeId, e->parameterId, e->value, outgoing);
    if (const auto* e = as<ParamTypeEvent<std::string>>(event))
        return Helper::getSetDspUnitParameter(e->nodeId, e->parameterId, e->value, outgoing);
    if (const auto* e = as<ParamTypeEvent<bool>>(event))
        return Helper::getSetDspUnitParameter(e->nodeId, e->parameterId, e->value, outgoing);
    if (as<RequestQASlotsEvent>(event))
        return Helper::getQASlotsRequest(true, outgoing);
    if (const auto* e = as<QASlotsEvent>(event)) {
        Helper::SlotList slots;
        slots.reserve(e->slots.size());
        // Same shift as toWireSlot but left unsigned for the list: index 7 becomes 8, and -1 wraps
        // to 0. The order of the footswitch positions is preserved.
        for (const auto slot : e->slots)
            slots.push_back(static_cast<std::uint32_t>(slot.index) + 1U);
        return Helper::getQASlotsSet(slots, outgoing);
    }
    if (as<RequestUsbGainEvent>(event))
        return Helper::getUsbGainRequest(true, outgoing);
    if (const auto* e = as<UsbGainEvent>(event)) {
        // Same rule as for float parameters: NaN and the infinities are logged and not sent.
        if (!std::isfinite(e->valueDB)) {
            SPDLOG_ERROR(
                "*** TalsenMessageTranslatorVX::eventToTalsenMessage refused the USB gain {}", e->valueDB);
            return nullptr;
        }
        return Helper::getUsbGainSet(e->valueDB, outgoing);
    }
    if (as<RequestFirmwareVersionEvent>(event))
        return Helper::getFirmwareVersionRequest(true, outgoing);
    // The context number alone says begin or end; `begin` is not sent.
    if (const auto* e = as<ModalStatusEvent>(event))
        return Helper::getModalStatusMessage(modalTypeToContext(e->type), ::OK, outgoing);
    if (as<RequestConnectionStatusEvent>(event))
        return Helper::getConnectionStatusRequest(true, outgoing);
    if (as<RequestAuditionStatusEvent>(event))
        return Helper::getAuditionStateRequestMessage(true, outgoing);
    if (as<ExitAuditioningEvent>(event))
        return Helper::getExitAuditionPresetMessage(true, outgoing);
    if (const auto* e = as<IndexButtonEvent>(event))
        return Helper::getIndexButtonMessage(e->index, e->event, outgoing);
    if (const auto* e = as<IndexEncoderEvent>(event))
        return Helper::getIndexEncoderMessage(e->up, outgoing);

    // Reached by classes without a branch above, such as MoveNodeEvent or UndoEvent. The id is
    // printed as eight hex digits, for example 0x00000021; since ids depend on static
    // initialisation order, compare it only with ids from the same run.
    SPDLOG_WARN("*** TalsenMessageTranslatorVX::eventToTalsenMessage no message for event type {:#010x}.",
        event->typeId);
    return nullptr;
}

// Owns the message until it returns, so the references taken inside the cases stay valid while the
// event is built. The events hold their own strings and lists, and nothing in them points back
// into the message.
EventPtr TalsenMessageTranslatorVX::talsenMessageToEvent(std::unique_ptr<TalsenMessageVX> message) const
{
    if (!message) {
        SPDLOG_WARN("*** TalsenMessageTranslatorVX::talsenMessageToEvent nullptr message!");
        return nullptr;
    }
    const TalsenMessageVX& m = *message;
    switch (m.type_case()) {
    // Button and encoder messages are built by the editor in the other direction. Arriving here,
    // they are reported as an UnsupportedEvent, so the receiver is told instead of getting null.
    case TalsenMessageVX::kIndexButton:
        SPDLOG_WARN("*** TalsenMessageTranslatorVX::talsenMessageToEvent IndexButton Message");
        return std::make_unique<UnsupportedEvent>(interface::UnsupportedErrorType::Unsupported);
    case TalsenMessageVX::kIndexEncoder:
        SPDLOG_WARN("*** TalsenMessageTranslatorVX::talsenMessageToEvent IndexEncoder Message");
        return std::make_unique<UnsupportedEvent>(interface::UnsupportedErrorType::Unsupported);
    case TalsenMessageVX::kLoopbackTest:
        return std::make_unique<LoopbackEvent>(m.loopbacktest().data());
    case TalsenMessageVX::kPresetJSONMessage: {
        const auto& preset = m.presetjsonmessage();
        return std::make_unique<PresetRequestedEvent>(fromWireSlot(preset.slotindex()), preset.data());
    }
    case TalsenMessageVX::kCurrentPresetStatus: {
        const auto& current = m.currentpresetstatus();
        // Presence is checked because an absent protobuf field reads as its default value, which
        // could not be told from a slot that was really sent. Without one, the event gets a
        // default-constructed AmpIndex.
        const AmpIndex slot
            = current.has_currentslotindex() ? fromWireSlot(current.currentslotindex()) : AmpIndex();
        return std::make_unique<CurrentPresetRequestedEvent>(
            slot, current.currentpresetdirtystatus(), current.currentpresetdata());
    }
    // The two parameter reports differ only in the flag: false here, true for the next case, which
    // marks a change made on the amplifier itself.
    case TalsenMessageVX::kSetDspUnitParameterStatus:
        return parameterEvent(m.setdspunitparameterstatus(), false);
    case TalsenMessageVX::kDspUnitParameterStatus:
        return parameterEvent(m.dspunitparameterstatus(), true);
    // Reuses the class that also serves as the load command, so feeding this event back to
    // eventToTalsenMessage would produce a load message. The same holds for the swap, shift,
    // clear, save and audition reports below.
    case TalsenMessageVX::kCurrentLoadedPresetIndexStatus:
        return std::make_unique<LoadPresetEvent>(
            fromWireSlot(m.currentloadedpresetindexstatus().currentloadedpresetindex()));
    case TalsenMessageVX::kPresetEditedStatus:
        return std::make_unique<PresetEditedStatusEvent>(m.preseteditedstatus().presetedited());
    // The message names a single node id, which fills both the old and the new id of the event.
    case TalsenMessageVX::kReplaceNodeStatus: {
        const auto& replaced = m.replacenodestatus();
        return std::make_unique<NodeReplacedEvent>(
            replaced.nodeidreplaced(), replaced.nodeidreplaced(), replaced.talsenidreplaced());
    }
    // Source first, destination second: a shift from wire slot 3 to 5 becomes firstSlot 2 and
    // secondSlot 4.
    case TalsenMessageVX::kShiftPresetStatus: {
        const auto& shift = m.shiftpresetstatus();
        return std::make_unique<ShiftPresetEvent>(
            fromWireSlot(shift.indextoshiftfrom()), fromWireSlot(shift.indextoshiftto()));
    }
    case TalsenMessageVX::kSwapPresetStatus: {
        const auto& swap = m.swappresetstatus();
        return std::make_unique<SwapPresetEvent>(fromWireSlot(swap.indexa()), fromWireSlot(swap.indexb()));
    }
    case TalsenMessageVX::kCurrentLoadedPresetIndexBypassStatus: {
        const auto& loaded = m.currentloadedpresetindexbypassstatus();
        return std::make_unique<CurrentLoadedPresetBypassEvent>(
            fromWireSlot(loaded.currentloadedpresetindex()),
            std::vector<bool>(loaded.bypassstatus().begin(), loaded.bypassstatus().end()));
    }
    case TalsenMessageVX::kCurrentDisplayedPresetIndexStatus:
        return std::make_unique<CurrentDisplayedPresetEvent>(
            fromWireSlot(m.currentdisplayedpresetindexstatus().currentdisplayedpresetindex()));
    case TalsenMessageVX::kPresetSavedStatus: {
        const auto& saved = m.presetsavedstatus();
        return std::make_unique<SaveCurrentPresetToEvent>(
            fromWireSlot(saved.slot()), qoru::string::valid_utf8(saved.name()));
    }
    // The load flag is fixed at false and not taken from the message; the new-preset report below
    // does the same.
    case TalsenMessageVX::kClearPresetStatus:
        return std::make_unique<ClearPresetEvent>(fromWireSlot(m.clearpresetstatus().slotindex()), false);
    case TalsenMessageVX::kNewPresetSavedStatus: {
        const auto& saved = m.newpresetsavedstatus();
        return std::make_unique<SavePresetAsEvent>(
            fromWireSlot(saved.presetslot()), saved.presetdata(), false);
    }
    case TalsenMessageVX::kAuditionPresetStatus:
        return std::make_unique<AuditionPresetEvent>(m.auditionpresetstatus().presetdata());
    case TalsenMessageVX::kExitAuditionPresetStatus:
        return std::make_unique<ExitAuditioningEvent>();
    case TalsenMessageVX::kAuditionStateStatus:
        return std::make_unique<AuditionStatusRequestedEvent>(m.auditionstatestatus().isauditioning());
    case TalsenMessageVX::kProductIdentificationStatus:
        return std::make_unique<ProductIdentificationRequestedEvent>(m.productidentificationstatus().id());
    case TalsenMessageVX::kFirmwareVersionStatus:
        return std::make_unique<FirmwareVersionRequestedEvent>(m.firmwareversionstatus().version());
    case TalsenMessageVX::kUsbGainStatus:
        return std::make_unique<UsbGainRequestedEvent>(m.usbgainstatus().valuedb());
    case TalsenMessageVX::kQASlotsStatus:
        return std::make_unique<QASlotsRequestedEvent>(fromWireSlots(m.qaslotsstatus().slots()));
    case TalsenMessageVX::kModalStatusMessage: {
        interface::ModalState modal; // begin false unless the context is a declared one
        // For an undeclared context the call leaves modal untouched, so an event is still
        // produced, with the default type.
        modalContextToType(m.modalstatusmessage().context(), modal.type, modal.begin);
        return std::make_unique<ModalStatusEvent>(modal.begin, modal.type);
    }
    case TalsenMessageVX::kUnsupportedMessageStatus:
        SPDLOG_WARN("*** TalsenMessageTranslatorVX::talsenMessageToEvent Unsupported Message");
        return std::make_unique<UnsupportedEvent>(
            unsupportedMessageStatusToType(m.unsupportedmessagestatus().status()));
    case TalsenMessageVX::kConnectionStatus:
        return std::make_unique<ConnectionStatusRequestedEvent>(m.connectionstatus().isconnected());
    case TalsenMessageVX::kHeartbeat:
        // The amplifier's keep-alive: expected about once a second, so not worth a warning.
        return nullptr;
    // Covers an envelope with no member set as well as kinds without a case, such as the editor's
    // own requests. Both are logged by field number and yield no event.
    default:
        break;
    }
    SPDLOG_WARN("*** TalsenMessageTranslatorVX::talsenMessageToEvent {} not handled.",
        static_cast<int>(m.type_case()));
    return nullptr;
}

// Relies on the type and the wire context sharing their numbers. A value outside the enum's range
// or in a gap between its members throws std::runtime_error, which passes through
// eventToTalsenMessage to its caller.
ModalContext TalsenMessageTranslatorVX::modalTypeToContext(interface::ModalState::Type type)
{
    const auto value = static_cast<std::int32_t>(type);
    if (value < ModalContext_MIN || value > ModalContext_MAX || !ModalContext_IsValid(value))
        throw std::runtime_error("TalsenMessageTranslatorVX::modalTypeToContext failed");
    return static_cast<ModalContext>(value);
}

// Writes both outputs for contexts 0 to 11 and neither otherwise, so the caller must initialise
// them first.
void TalsenMessageTranslatorVX::modalContextToType(
    int context, interface::ModalState::Type& type, bool& begin)
{
    if (context < 0 || context > 11)
        return;
    type = static_cast<interface::ModalState::Type>(context);
    // Even contexts begin a modal state and odd ones end it: 4 gives type 4 with begin true, 5
    // gives type 5 with begin false.
    begin = context % 2 == 0;
}

// Status values 1 to 5 carry over by number, so 3 becomes the enumerator with value 3. Anything
// else, such as 0 or 6, falls back to Unsupported, which keeps undeclared numbers out of the
// result.
interface::UnsupportedErrorType TalsenMessageTranslatorVX::unsupportedMessageStatusToType(ErrorType status)
{
    const auto value = static_cast<std::int32_t>(status);
    if (value >= 1 && value <= 5)
        return static_cast<interface::UnsupportedErrorType>(value);
    return interface::UnsupportedErrorType::Unsupported;
}

} // namespace qoru::vael::messaging
