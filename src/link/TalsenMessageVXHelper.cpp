// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenMessageVXHelper.h"

namespace qoru {

namespace {

using Envelope = TalsenMessageVXHelper::Envelope;

/// Hands the filled member to a new envelope through its set-allocated setter, then sets the
/// response type. The member is owned throughout, so an allocation failure leaks nothing.
template <typename Member>
Envelope wrap(
    std::unique_ptr<Member> member, void (TalsenMessageVX::*give)(Member*), ResponseType responseType)
{
    // Allocated before release() gives up the member's owner: if this allocation throws, the
    // unique_ptr still frees the member. In the next statement the raw pointer goes straight to
    // the setter, which makes the envelope its owner.
    auto envelope = std::make_unique<TalsenMessageVX>();
    (envelope.get()->*give)(member.release());
    // Every builder below ends in wrap, directly or through a helper, so this is the one place
    // where a response type reaches an envelope.
    envelope->set_responsetype(responseType);
    return envelope;
}

// The three parameter messages share their fields; the value's C++ type picks the oneof member.
template <typename Member>
std::unique_ptr<Member> parameter(const std::string& nodeId, const std::string& parameterId)
{
    auto member = std::make_unique<Member>();
    member->set_nodeid(nodeId);
    member->set_parameterid(parameterId);
    // Still without a value: parameterEnvelope adds it through setValue before the member is
    // wrapped.
    return member;
}

// Overload resolution on the value's static type chooses among these four functions, so 1.0f, 1
// and true end up in three different fields although they look alike as numbers.
template <typename Member> void setValue(Member& member, float value)
{
    member.set_floatparameter(value);
}

template <typename Member> void setValue(Member& member, const std::string& value)
{
    member.set_stringparameter(value);
}

// Needed as an exact match: without it an int would convert equally well to float and to bool, and
// the call would be ambiguous.
template <typename Member> void setValue(Member& member, int value)
{
    member.set_sint32parameter(value);
}

// A raw char pointer would choose this overload, since pointer to bool is a built-in conversion
// and beats the user-defined one to std::string. Text must therefore be a std::string before it
// gets to setValue.
template <typename Member> void setValue(Member& member, bool value)
{
    member.set_boolparameter(value);
}

// The builders name Member and leave Value to deduction, so the argument's type survives unchanged
// up to setValue, where it selects the field. The ids and the value are filled in before wrap,
// because afterwards the member belongs to the envelope.
template <typename Member, typename Value>
Envelope parameterEnvelope(const std::string& nodeId, const std::string& parameterId, const Value& value,
    void (TalsenMessageVX::*give)(Member*), ResponseType responseType)
{
    auto member = parameter<Member>(nodeId, parameterId);
    setValue(*member, value);
    return wrap(std::move(member), give, responseType);
}

// Member is deduced from the setter pointer, so the setter alone decides which message is built.
// Passing the setter of another request still compiles and yields that other request.
template <typename Member>
Envelope request(bool value, void (TalsenMessageVX::*give)(Member*), ResponseType responseType)
{
    auto member = std::make_unique<Member>();
    // A false value does not suppress the message; the envelope is built either way and carries
    // the flag as given.
    member->set_request(value);
    return wrap(std::move(member), give, responseType);
}

// Shared by the set and status messages of both the USB and the line-out gain, with Member again
// deduced from the setter. The dB value is stored as given, without scaling or clamping, so a
// range limit has to be applied before the call.
template <typename Member>
Envelope gain(float valueDB, void (TalsenMessageVX::*give)(Member*), ResponseType responseType)
{
    auto member = std::make_unique<Member>();
    member->set_valuedb(valueDB);
    return wrap(std::move(member), give, responseType);
}

// Adds one entry per list element, in list order and with duplicates kept. An empty list gives a
// member without entries, which is still wrapped, so the envelope still shows which message it is.
template <typename Member>
Envelope slots(const TalsenMessageVXHelper::SlotList& list, void (TalsenMessageVX::*give)(Member*),
    ResponseType responseType)
{
    auto member = std::make_unique<Member>();
    for (const auto slot : list)
        member->add_slots(slot);
    return wrap(std::move(member), give, responseType);
}

} // namespace

// The slot is not range-checked here, nor in the other builders that take one; a negative or too
// large number goes into the message as it is.
Envelope TalsenMessageVXHelper::getLoadPreset(int slot, ResponseType responseType)
{
    auto member = std::make_unique<LoadPreset>();
    member->set_presetindex(slot);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_loadpreset, responseType);
}

Envelope TalsenMessageVXHelper::getCurrentLoadedPresetIndexStatus(int slot, ResponseType responseType)
{
    auto member = std::make_unique<CurrentLoadedPresetIndexStatus>();
    member->set_currentloadedpresetindex(slot);
    return wrap(
        std::move(member), &TalsenMessageVX::set_allocated_currentloadedpresetindexstatus, responseType);
}

Envelope TalsenMessageVXHelper::getPresetSavedStatus(
    const std::string& name, int slot, ResponseType responseType)
{
    auto member = std::make_unique<PresetSavedStatus>();
    member->set_name(name);
    member->set_slot(slot);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_presetsavedstatus, responseType);
}

// The text is copied without being parsed, so malformed JSON is not noticed here. Its length is
// not checked either: an envelope that has grown too large is refused only when
// TalsenMessageVXEncoder::encodeMessage measures it.
Envelope TalsenMessageVXHelper::getPresetJSONMessage(
    const std::string& data, int slot, ResponseType responseType)
{
    auto member = std::make_unique<PresetJSONMessage>();
    member->set_data(data);
    member->set_slotindex(slot);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_presetjsonmessage, responseType);
}

// Puts the preset data, the slot and the dirty flag into one envelope, so the three arrive
// together or not at all.
Envelope TalsenMessageVXHelper::getCurrentPresetStatus(
    const std::string& data, int slot, bool dirty, ResponseType responseType)
{
    auto member = std::make_unique<CurrentPresetStatus>();
    member->set_currentpresetdata(data);
    member->set_currentslotindex(slot);
    member->set_currentpresetdirtystatus(dirty);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_currentpresetstatus, responseType);
}

Envelope TalsenMessageVXHelper::getPresetEditedStatus(bool edited, ResponseType responseType)
{
    auto member = std::make_unique<PresetEditedStatus>();
    member->set_presetedited(edited);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_preseteditedstatus, responseType);
}

// Generates five overloads of a builder, one per value type, so that the parameter messages cannot
// drift apart. The const char* overload is needed because a string literal would otherwise choose
// the bool one and be sent as true. It turns a null pointer into an empty string, since
// constructing a std::string from null is undefined behaviour. The other four pass the value on
// with its type unchanged.
#define VAEL_PARAMETER_BUILDERS(Builder, Member, setter)                                                     \
    Envelope TalsenMessageVXHelper::Builder(                                                                 \
        const std::string& nodeId, const std::string& parameterId, float value, ResponseType responseType)   \
    {                                                                                                        \
        return parameterEnvelope<Member>(                                                                    \
            nodeId, parameterId, value, &TalsenMessageVX::setter, responseType);                             \
    }                                                                                                        \
    Envelope TalsenMessageVXHelper::Builder(const std::string& nodeId, const std::string& parameterId,       \
        const std::string& value, ResponseType responseType)                                                 \
    {                                                                                                        \
        return parameterEnvelope<Member>(                                                                    \
            nodeId, parameterId, value, &TalsenMessageVX::setter, responseType);                             \
    }                                                                                                        \
    Envelope TalsenMessageVXHelper::Builder(const std::string& nodeId, const std::string& parameterId,       \
        const char* value, ResponseType responseType)                                                        \
    {                                                                                                        \
        return parameterEnvelope<Member>(                                                                    \
            nodeId, parameterId, std::string(value ? value : ""), &TalsenMessageVX::setter, responseType);   \
    }                                                                                                        \
    Envelope TalsenMessageVXHelper::Builder(                                                                 \
        const std::string& nodeId, const std::string& parameterId, int value, ResponseType responseType)     \
    {                                                                                                        \
        return parameterEnvelope<Member>(                                                                    \
            nodeId, parameterId, value, &TalsenMessageVX::setter, responseType);                             \
    }                                                                                                        \
    Envelope TalsenMessageVXHelper::Builder(                                                                 \
        const std::string& nodeId, const std::string& parameterId, bool value, ResponseType responseType)    \
    {                                                                                                        \
        return parameterEnvelope<Member>(                                                                    \
            nodeId, parameterId, value, &TalsenMessageVX::setter, responseType);                             \
    }

// Three uses of five overloads give fifteen builders. The second argument is the protobuf class
// and the third its setter; they must belong to the same message, because a setter that takes
// another class does not match parameterEnvelope<Member> and fails to compile.
VAEL_PARAMETER_BUILDERS(getSetDspUnitParameter, SetDspUnitParameter, set_allocated_setdspunitparameter)
VAEL_PARAMETER_BUILDERS(
    getSetDspUnitParameterStatus, SetDspUnitParameterStatus, set_allocated_setdspunitparameterstatus)
VAEL_PARAMETER_BUILDERS(
    getDspUnitParameterStatus, DspUnitParameterStatus, set_allocated_dspunitparameterstatus)

#undef VAEL_PARAMETER_BUILDERS

Envelope TalsenMessageVXHelper::getReplaceNode(
    const std::string& nodeId, const std::string& unitId, ResponseType responseType)
{
    auto member = std::make_unique<ReplaceNode>();
    // Both arguments are strings, so a swapped call compiles: nodeId says what is replaced, unitId
    // what takes its place.
    member->set_nodeidtoreplace(nodeId);
    member->set_talsenidtoreplacewith(unitId);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_replacenode, responseType);
}

Envelope TalsenMessageVXHelper::getFirmwareVersionRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_firmwareversionrequest, responseType);
}

Envelope TalsenMessageVXHelper::getFirmwareVersionStatus(
    const std::string& version, ResponseType responseType)
{
    auto member = std::make_unique<FirmwareVersionStatus>();
    member->set_version(version);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_firmwareversionstatus, responseType);
}

Envelope TalsenMessageVXHelper::getProductIdentificationRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_productidentificationrequest, responseType);
}

Envelope TalsenMessageVXHelper::getProductIdentificationStatus(
    const std::string& id, ResponseType responseType)
{
    auto member = std::make_unique<ProductIdentificationStatus>();
    member->set_id(id);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_productidentificationstatus, responseType);
}

Envelope TalsenMessageVXHelper::getUsbGainRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_usbgainrequest, responseType);
}

// A set and a status with the same dB value differ only in the member the envelope holds, so the
// setter passed here is the whole difference from getUsbGainStatus.
Envelope TalsenMessageVXHelper::getUsbGainSet(float valueDB, ResponseType responseType)
{
    return gain(valueDB, &TalsenMessageVX::set_allocated_usbgainset, responseType);
}

Envelope TalsenMessageVXHelper::getUsbGainStatus(float valueDB, ResponseType responseType)
{
    return gain(valueDB, &TalsenMessageVX::set_allocated_usbgainstatus, responseType);
}

Envelope TalsenMessageVXHelper::getQASlotsRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_qaslotsrequest, responseType);
}

// The entries carry no index of their own; their order in the list is the only position the
// message conveys, so the caller must not reorder it.
Envelope TalsenMessageVXHelper::getQASlotsSet(const SlotList& list, ResponseType responseType)
{
    return slots(list, &TalsenMessageVX::set_allocated_qaslotsset, responseType);
}

Envelope TalsenMessageVXHelper::getQASlotsStatus(const SlotList& list, ResponseType responseType)
{
    return slots(list, &TalsenMessageVX::set_allocated_qaslotsstatus, responseType);
}

Envelope TalsenMessageVXHelper::getLineOutGainRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_lineoutgainrequest, responseType);
}

// Goes through the same helper as the USB gain, so a change to gain() affects both outputs.
Envelope TalsenMessageVXHelper::getLineOutGainSet(float valueDB, ResponseType responseType)
{
    return gain(valueDB, &TalsenMessageVX::set_allocated_lineoutgainset, responseType);
}

Envelope TalsenMessageVXHelper::getLineOutGainStatus(float valueDB, ResponseType responseType)
{
    return gain(valueDB, &TalsenMessageVX::set_allocated_lineoutgainstatus, responseType);
}

Envelope TalsenMessageVXHelper::getCurrentPresetRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_currentpresetrequest, responseType);
}

Envelope TalsenMessageVXHelper::getRetrievePreset(int slot, ResponseType responseType)
{
    // Filled in by hand because the slot goes by different field names across the messages (slot,
    // slotindex, presetslot, presetindex), so one template cannot cover them the way request and
    // gain do.
    auto member = std::make_unique<RetrievePreset>();
    member->set_slot(slot);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_retrievepreset, responseType);
}

// The leading :: makes the lookup of ModalState start at global scope, so a type of that name
// declared in qoru or in the helper class is not picked instead.
Envelope TalsenMessageVXHelper::getModalStatusMessage(
    ModalContext context, ::ModalState state, ResponseType responseType)
{
    auto member = std::make_unique<ModalStatusMessage>();
    member->set_context(context);
    member->set_state(state);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_modalstatusmessage, responseType);
}

// The text shares the encoder's size limit with the envelope around it, so the longest text that
// can be sent is somewhat shorter than mtuSize.
Envelope TalsenMessageVXHelper::getLoopbackTest(const std::string& data, ResponseType responseType)
{
    auto member = std::make_unique<LoopbackTest>();
    member->set_data(data);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_loopbacktest, responseType);
}

// Carries only the error code; the envelope does not say which message it answers.
Envelope TalsenMessageVXHelper::getUnsupportedMessageStatus(ErrorType status, ResponseType responseType)
{
    auto member = std::make_unique<UnsupportedMessageStatus>();
    member->set_status(status);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_unsupportedmessagestatus, responseType);
}

// isLoadPreset is carried along with the slot and changes nothing in how the message is built.
Envelope TalsenMessageVXHelper::getClearPresetMessage(int slot, bool isLoadPreset, ResponseType responseType)
{
    auto member = std::make_unique<ClearPreset>();
    member->set_slotindex(slot);
    member->set_isloadpreset(isLoadPreset);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_clearpreset, responseType);
}

Envelope TalsenMessageVXHelper::getHeartbeatMessage(ResponseType responseType)
{
    auto member = std::make_unique<Heartbeat>();
    // A constant, so two heartbeats with the same response type have the same content.
    member->set_dummyfield(true);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_heartbeat, responseType);
}

// As with the requests, false still builds a message; a caller that wants no save has to send
// nothing.
Envelope TalsenMessageVXHelper::getSaveCurrentPresetMessage(bool save, ResponseType responseType)
{
    auto member = std::make_unique<SaveCurrentPreset>();
    member->set_save(save);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_savecurrentpreset, responseType);
}

Envelope TalsenMessageVXHelper::getSaveCurrentPresetToMessage(
    int slot, const std::string& name, ResponseType responseType)
{
    auto member = std::make_unique<SaveCurrentPresetTo>();
    member->set_presetslot(slot);
    member->set_presetname(name);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_savecurrentpresetto, responseType);
}

// Where getSaveCurrentPresetToMessage sends a slot and a name, this sends the preset's data
// itself, so the envelope grows with the preset and can reach the encoder's size limit.
Envelope TalsenMessageVXHelper::getSavePresetAsMessage(
    int slot, bool isLoadPreset, const std::string& data, ResponseType responseType)
{
    auto member = std::make_unique<SavePresetAs>();
    member->set_presetslot(slot);
    member->set_isloadpreset(isLoadPreset);
    member->set_presetdata(data);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_savepresetas, responseType);
}

// Takes the same arguments as getSaveCurrentPresetToMessage and fills fields of the same names, so
// calling the wrong one of the two compiles; only the member type tells the messages apart.
Envelope TalsenMessageVXHelper::getRenamePresetAtMessage(
    int slot, const std::string& name, ResponseType responseType)
{
    auto member = std::make_unique<RenamePresetAt>();
    member->set_presetslot(slot);
    member->set_presetname(name);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_renamepresetat, responseType);
}

// Has no slot argument: the message holds the preset data and names no place to store it.
Envelope TalsenMessageVXHelper::getAuditionPresetMessage(const std::string& data, ResponseType responseType)
{
    auto member = std::make_unique<AuditionPreset>();
    member->set_presetdata(data);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_auditionpreset, responseType);
}

Envelope TalsenMessageVXHelper::getExitAuditionPresetMessage(bool exit, ResponseType responseType)
{
    auto member = std::make_unique<ExitAuditionPreset>();
    member->set_exit(exit);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_exitauditionpreset, responseType);
}

Envelope TalsenMessageVXHelper::getAuditionStateRequestMessage(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_auditionstaterequest, responseType);
}

// Carries the data alone, without the slot and dirty flag that getCurrentPresetStatus adds.
Envelope TalsenMessageVXHelper::getCurrentPresetSet(const std::string& data, ResponseType responseType)
{
    auto member = std::make_unique<CurrentPresetSet>();
    member->set_currentpresetdata(data);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_currentpresetset, responseType);
}

Envelope TalsenMessageVXHelper::getConnectionStatusRequest(bool value, ResponseType responseType)
{
    return request(value, &TalsenMessageVX::set_allocated_connectionstatusrequest, responseType);
}

// Both indices are plain ints, so the order matters and the compiler cannot check it: (3, 7) asks
// for a shift from 3 to 7, (7, 3) for one from 7 to 3.
Envelope TalsenMessageVXHelper::getShiftPresetMessage(int from, int to, ResponseType responseType)
{
    auto member = std::make_unique<ShiftPreset>();
    member->set_indextoshiftfrom(from);
    member->set_indextoshiftto(to);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_shiftpreset, responseType);
}

// Equal indices are not filtered out; a swap of 4 with 4 is built like any other.
Envelope TalsenMessageVXHelper::getSwapPresetMessage(int a, int b, ResponseType responseType)
{
    auto member = std::make_unique<SwapPreset>();
    member->set_indexa(a);
    member->set_indexb(b);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_swappreset, responseType);
}

Envelope TalsenMessageVXHelper::getIndexEncoderMessage(bool up, ResponseType responseType)
{
    auto member = std::make_unique<IndexEncoder>();
    member->set_index(0);
    // Each call stands for a single tick, 1 for up and -1 for down, so a turn of three ticks up
    // takes three messages. The index above is fixed, so a caller cannot address another encoder
    // through this builder.
    member->set_ticks(up ? 1 : -1);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_indexencoder, responseType);
}

Envelope TalsenMessageVXHelper::getIndexButtonMessage(
    ButtonIndex button, IndexButton::Event event, ResponseType responseType)
{
    auto member = std::make_unique<IndexButton>();
    // The field takes an integer, so the enumerator's numeric value is what goes out; renumbering
    // ButtonIndex would change the message on the wire.
    member->set_index(static_cast<std::int32_t>(button));
    member->set_event(event);
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_indexbutton, responseType);
}

// The caller chooses only the response type; the page name is fixed here.
Envelope TalsenMessageVXHelper::getActiveDisplayMessage(ResponseType responseType)
{
    auto member = std::make_unique<ActiveDisplay>();
    member->set_pagename(std::string());
    return wrap(std::move(member), &TalsenMessageVX::set_allocated_activedisplay, responseType);
}

// Unlike the other request builders this one takes no flag and passes true itself, so a request
// with false cannot be built through it.
Envelope TalsenMessageVXHelper::getProcessorUtilizationRequestMessage(ResponseType responseType)
{
    return request(true, &TalsenMessageVX::set_allocated_processorutilizationrequest, responseType);
}

} // namespace qoru
