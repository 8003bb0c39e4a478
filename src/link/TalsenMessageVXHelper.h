// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TalsenMessageVX.pb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qoru {

/// Builders of complete envelopes: each returns a new, owned TalsenMessageVX holding one filled
/// message of its kind and the given response type. Values are copied unchanged (slot numbers are
/// the wire's, counted from 1; the caller converts) and every field the kind requires is set.
/// Stateless; callable from any thread. Only memory exhaustion makes a builder throw.
class TalsenMessageVXHelper {
public:
    // The type has no instances: with its constructor deleted it is a scope for static functions,
    // so a call is written TalsenMessageVXHelper::getHeartbeatMessage(...) and declaring an object
    // of it does not compile.
    TalsenMessageVXHelper() = delete;

    /// A front-panel button, passed to IndexButton's index unchanged.
    enum ButtonIndex : std::uint8_t {
        // Each number is spelled out, so moving the names around changes nothing, while changing a
        // number changes which index a caller's button stands for. The enum is unscoped but
        // nested, so callers write TalsenMessageVXHelper::Tuner. A plain int does not convert to
        // it implicitly.
        PresetDown = 0,
        PresetUp = 1,
        Tuner = 2,
        Save = 3,
    };

    using Envelope = std::unique_ptr<TalsenMessageVX>;
    using SlotList = std::vector<std::uint32_t>;

    // The returned pointer is the only owner. VXMessageManager's encodeAndSend and writeMessage
    // take it by value and consume it even when they refuse, so a retry after a refusal needs a
    // freshly built envelope.
    static Envelope getLoadPreset(int slot, ResponseType responseType);
    static Envelope getCurrentLoadedPresetIndexStatus(int slot, ResponseType responseType);
    static Envelope getPresetSavedStatus(const std::string& name, int slot, ResponseType responseType);
    // The text counts towards the size of the serialised envelope, and VXMessageManager does not
    // send an envelope longer than chunk_limits::max_message. A long preset can therefore build
    // here and still be refused when it is sent.
    static Envelope getPresetJSONMessage(const std::string& data, int slot, ResponseType responseType);
    // slot and dirty sit side by side and convert into each other silently. Swapped arguments
    // still compile: slot 5 with dirty false would arrive as slot 0 with dirty true.
    static Envelope getCurrentPresetStatus(
        const std::string& data, int slot, bool dirty, ResponseType responseType);
    static Envelope getPresetEditedStatus(bool edited, ResponseType responseType);

    // The value's type picks the member of the parameter oneof. The const char* forms keep a string
    // literal from silently converting to bool.
    static Envelope getSetDspUnitParameter(
        const std::string& nodeId, const std::string& parameterId, float value, ResponseType responseType);
    // nodeId and parameterId have the same type in each of these overloads, so the compiler cannot
    // notice them swapped. The node comes first throughout.
    static Envelope getSetDspUnitParameter(const std::string& nodeId, const std::string& parameterId,
        const std::string& value, ResponseType responseType);
    static Envelope getSetDspUnitParameter(const std::string& nodeId, const std::string& parameterId,
        const char* value, ResponseType responseType);
    // Overload choice follows the exact argument type: 5 picks int and 5.0f picks float. A plain
    // 5.0 is a double, which converts equally well to float, int and bool, so the call is
    // ambiguous and does not compile; cast such values first.
    static Envelope getSetDspUnitParameter(
        const std::string& nodeId, const std::string& parameterId, int value, ResponseType responseType);
    // Chosen for a real bool such as true or the result of a comparison. A flag kept as 0 or 1 in
    // an int goes to the int overload instead, so convert it before the call.
    static Envelope getSetDspUnitParameter(
        const std::string& nodeId, const std::string& parameterId, bool value, ResponseType responseType);
    // These overloads take the same arguments as getSetDspUnitParameter and
    // getDspUnitParameterStatus. Calling the wrong family compiles without a warning, so the
    // function name alone decides which kind of message is built.
    static Envelope getSetDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, float value, ResponseType responseType);
    static Envelope getSetDspUnitParameterStatus(const std::string& nodeId, const std::string& parameterId,
        const std::string& value, ResponseType responseType);
    static Envelope getSetDspUnitParameterStatus(const std::string& nodeId, const std::string& parameterId,
        const char* value, ResponseType responseType);
    static Envelope getSetDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, int value, ResponseType responseType);
    static Envelope getSetDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, bool value, ResponseType responseType);
    static Envelope getDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, float value, ResponseType responseType);
    static Envelope getDspUnitParameterStatus(const std::string& nodeId, const std::string& parameterId,
        const std::string& value, ResponseType responseType);
    static Envelope getDspUnitParameterStatus(const std::string& nodeId, const std::string& parameterId,
        const char* value, ResponseType responseType);
    static Envelope getDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, int value, ResponseType responseType);
    static Envelope getDspUnitParameterStatus(
        const std::string& nodeId, const std::string& parameterId, bool value, ResponseType responseType);

    static Envelope getReplaceNode(
        const std::string& nodeId, const std::string& unitId, ResponseType responseType);
    static Envelope getFirmwareVersionRequest(bool request, ResponseType responseType);
    static Envelope getFirmwareVersionStatus(const std::string& version, ResponseType responseType);
    static Envelope getProductIdentificationRequest(bool request, ResponseType responseType);
    static Envelope getProductIdentificationStatus(const std::string& id, ResponseType responseType);
    static Envelope getUsbGainRequest(bool request, ResponseType responseType);
    // There is a single float form here, so a double argument is accepted and rounded to the
    // nearest float, unlike in the parameter setters, where it is ambiguous.
    static Envelope getUsbGainSet(float valueDB, ResponseType responseType);
    static Envelope getUsbGainStatus(float valueDB, ResponseType responseType);
    static Envelope getQASlotsRequest(bool request, ResponseType responseType);
    // The list holds unsigned 32-bit numbers while the other builders take a slot as int. A
    // negative int stored into it wraps, -1 becoming 4294967295, so check the range before filling
    // the list.
    static Envelope getQASlotsSet(const SlotList& slots, ResponseType responseType);
    static Envelope getQASlotsStatus(const SlotList& slots, ResponseType responseType);
    static Envelope getLineOutGainRequest(bool request, ResponseType responseType);
    static Envelope getLineOutGainSet(float valueDB, ResponseType responseType);
    static Envelope getLineOutGainStatus(float valueDB, ResponseType responseType);
    static Envelope getCurrentPresetRequest(bool request, ResponseType responseType);
    static Envelope getRetrievePreset(int slot, ResponseType responseType);
    // The leading :: makes the lookup of ModalState start in the global namespace, so a type of
    // the same name inside qoru would not be picked up.
    static Envelope getModalStatusMessage(
        ModalContext context, ::ModalState state, ResponseType responseType);
    static Envelope getLoopbackTest(const std::string& data, ResponseType responseType);
    static Envelope getUnsupportedMessageStatus(ErrorType status, ResponseType responseType);
    static Envelope getClearPresetMessage(int slot, bool isLoadPreset, ResponseType responseType);
    // VXMessageManager's send step builds this one itself, as UNSOLICITED, once the link has been
    // idle for the heartbeat interval.
    static Envelope getHeartbeatMessage(ResponseType responseType);
    static Envelope getSaveCurrentPresetMessage(bool save, ResponseType responseType);
    // The slot comes before the name here, but after it in getPresetSavedStatus. Mixing the two up
    // does not compile, because a std::string does not convert to int.
    static Envelope getSaveCurrentPresetToMessage(
        int slot, const std::string& name, ResponseType responseType);
    static Envelope getSavePresetAsMessage(
        int slot, bool isLoadPreset, const std::string& data, ResponseType responseType);
    static Envelope getRenamePresetAtMessage(int slot, const std::string& name, ResponseType responseType);
    static Envelope getAuditionPresetMessage(const std::string& data, ResponseType responseType);
    static Envelope getExitAuditionPresetMessage(bool exit, ResponseType responseType);
    static Envelope getAuditionStateRequestMessage(bool request, ResponseType responseType);
    static Envelope getCurrentPresetSet(const std::string& data, ResponseType responseType);
    static Envelope getConnectionStatusRequest(bool request, ResponseType responseType);
    // Both arguments are ints, so a reversed call compiles. The source comes first and the
    // destination second.
    static Envelope getShiftPresetMessage(int from, int to, ResponseType responseType);
    static Envelope getSwapPresetMessage(int a, int b, ResponseType responseType);
    /// Encoder 0, one tick up (true) or down (false).
    static Envelope getIndexEncoderMessage(bool up, ResponseType responseType);
    /// The timestamp is left absent.
    static Envelope getIndexButtonMessage(
        ButtonIndex button, IndexButton::Event event, ResponseType responseType);
    /// pageName present and empty.
    static Envelope getActiveDisplayMessage(ResponseType responseType);
    // Takes no request flag, unlike getFirmwareVersionRequest and the other request builders that
    // have one.
    static Envelope getProcessorUtilizationRequestMessage(ResponseType responseType);
};

} // namespace qoru
