// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/ModalState.h"
#include "device_types/UnsupportedErrorType.h"
#include "link/messaging/ITalsenMessageTranslator.h"

#include "TalsenMessageVX.pb.h"

#include <memory>

namespace qoru::vael::messaging {

/// The translator of the VX amplifiers, and the only place that knows the wire's conventions:
///  - slots count from 0 in events (-1 for none) and from 1 on the wire: outgoing, the slot's low
///    32 bits plus 1 (so -1 becomes 0); incoming, the wire value minus 1 (so 0 becomes -1);
///  - a deleted node is sent as a replacement by the pass-through unit "ZELT_Passthru";
///  - every envelope the editor sends has the response type UNSOLICITED;
///  - the wire does not check texts for UTF-8, but a preset document must be UTF-8: the texts that
///    end up in presets (a saved preset's name, a parameter's text value) are made valid UTF-8,
///    every stray byte replaced by U+FFFD, so one bad byte cannot make a preset unwritable.
/// Stateless; safe to call from several threads at once.
class TalsenMessageTranslatorVX final : public ITalsenMessageTranslator<TalsenMessageVX> {
public:
    /// The DSP unit that leaves a node empty.
    static constexpr const char* passThroughUnitId = "ZELT_Passthru";

    /// A ModalStatusMessage (113) is ended only by a ModalStatusMessage, a FirmwareVersionRequest
    /// (102) only by a FirmwareVersionStatus (103); any other command by any last acknowledgement.
    bool isValidAck(int sentKind, int receivedKind) const override;

    /// Throws std::runtime_error only for a ModalStatusEvent whose type is outside 0 to 11; an
    /// event without a message gives an empty result and a warning.
    std::unique_ptr<TalsenMessageVX> eventToTalsenMessage(const events::EventRoot* event) const override;

    /// Never throws for any message; unmapped kinds (and an envelope without a member) give an empty
    /// result and a warning, except the amplifier's heartbeat, which is expected and ignored quietly.
    events::EventPtr talsenMessageToEvent(std::unique_ptr<TalsenMessageVX> message) const override;

    /// The wire context of the same number; throws std::runtime_error for a type outside 0 to 11.
    static ModalContext modalTypeToContext(interface::ModalState::Type type);
    /// For a context 0 to 11: type = context, begin = (context is even). Writes nothing otherwise.
    static void modalContextToType(int context, interface::ModalState::Type& type, bool& begin);
    /// 1 to 5 keep their number; anything else is Unsupported (0).
    static interface::UnsupportedErrorType unsupportedMessageStatusToType(ErrorType status);
};

} // namespace qoru::vael::messaging
