// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/VXMessageManager.h"
#include "link/events/Event.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"

#include "TalsenMessageVX.pb.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qoru::sim {

/// The editor's side of the wire for the simulator's own program and tests: the real chunk link
/// (its own VXMessageManager, not the process-wide one) and the real translator, driven from one
/// thread, one command at a time, without the device session's threads. It sends a command, then
/// services the link (poll, send step, receive step) until a last acknowledgement that the translator
/// accepts for the command arrives or the time-out passes, and hands back every message received
/// meanwhile with its translation.
///
/// Threads: one caller at a time.
class LinkDriver {
public:
    struct Received {
        ResponseType responseType = UNSOLICITED;
        int kind = 0; ///< envelope field number
        vael::events::EventPtr event; ///< the translator's event; empty when it makes none
    };
    struct Result {
        int sentKind = 0;
        bool sent = false; ///< the link took the message
        bool acknowledged = false; ///< the last entry of `received` is the accepted acknowledgement
        std::vector<Received> received;

        /// The accepted acknowledgement, or null.
        const Received* ack() const { return acknowledged ? &received.back() : nullptr; }
    };

    explicit LinkDriver(std::chrono::milliseconds ackTimeout = std::chrono::milliseconds(2000));
    ~LinkDriver();

    /// Opens the first device with the maker's vendor id and this product id.
    bool open(std::uint16_t productId);
    void close();
    VXMessageManager& link() { return link_; }

    /// Translates the event and exchanges it; a result with `sent` false when it has no message.
    Result exchange(const vael::events::EventRoot& event);
    Result exchange(std::unique_ptr<TalsenMessageVX> message);
    /// Services the link for `duration`, or until `stopAfter` messages arrived, and returns what
    /// arrived (reports on the amplifier's own initiative).
    std::vector<Received> listen(std::chrono::milliseconds duration, std::size_t stopAfter = SIZE_MAX);

    /// The commands of the synchronisation after connecting, in the order the device facade sends
    /// them: SYNC_BEGIN, firmware version, `slots` preset reads, current preset, audition state, USB
    /// gain, quick-access slots, connection status, SYNC_END.
    static std::vector<vael::events::EventPtr> synchronisation(int slots = 60);

private:
    /// One service pass; a received message, when one was complete.
    std::unique_ptr<TalsenMessageVX> pass();
    Received translate(std::unique_ptr<TalsenMessageVX> message);

    const std::chrono::milliseconds ackTimeout_;
    VXMessageManager link_;
    vael::messaging::TalsenMessageTranslatorVX translator_;
};

} // namespace qoru::sim
