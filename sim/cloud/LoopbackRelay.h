// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace qoru::sim {

/// A TCP relay on 127.0.0.1: every connection to its own port is handed on, byte for byte in both
/// directions, to a target port on 127.0.0.1, so the target only ever sees connections the relay
/// made, and can learn how many. It runs on a thread of its own; its members may be called from any
/// other thread, one at a time.
///
/// What the target sends reaches the client, and when the target ends a connection the client's
/// side is shut for sending too. When the client ends its side, the target hears so, until the
/// entrance closes; from then on the target alone ends its connections (so none breaks under it
/// while it closes them itself), and the relay closes its end of each only after the target has,
/// or in its destructor.
class LoopbackRelay {
public:
    /// Listens on a free port of 127.0.0.1 at once; throws std::runtime_error when it cannot.
    explicit LoopbackRelay(std::uint16_t targetPort);
    /// Closes every connection still open and waits until the relay's thread has finished.
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    std::uint16_t port() const;

    /// Refuses every connection from now on, also one the system accepted a moment ago; connections
    /// already handed on go on. Waits, at most `limit`, until every connection to the target that
    /// was being made is made or has failed; then no new one can start, and it returns how many
    /// connections the relay made to the target in all. Empty when the limit ran out first.
    std::optional<std::size_t> closeEntrance(std::chrono::milliseconds limit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qoru::sim
