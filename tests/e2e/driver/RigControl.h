// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qoru::e2e {

/// A test's connection to a simulated rig's control socket ("<rig dir>/control.socket"): one command
/// line out, one JSON answer line back (the protocol is in sim/rig/SimulatedRig.h). Connects on the
/// first command, waiting for the socket to appear while the program starts. Every failure (no socket
/// in time, no answer in time, a broken connection, an answer that is no JSON) throws
/// std::runtime_error with the command in its text.
class RigControl {
public:
    explicit RigControl(std::filesystem::path socket);
    ~RigControl();
    RigControl(const RigControl&) = delete;
    RigControl& operator=(const RigControl&) = delete;

    /// Connects now, waiting at most `timeout` for the socket to take connections.
    void connect(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    /// The answer to `line`, whatever its "ok".
    nlohmann::json send(const std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// The answer to `line`; throws with the rig's error when "ok" is not true.
    nlohmann::json require(const std::string& line);

    nlohmann::json state(const std::string& id, std::optional<int> slot = std::nullopt);
    nlohmann::json cloud();

    /// Sends `line` again until `holds` accepts its answer or `timeout` passes; whether it held. The last
    /// answer is kept in `last` (for the failure message).
    bool waitFor(const std::string& line, const std::function<bool(const nlohmann::json&)>& holds,
        std::chrono::milliseconds timeout, nlohmann::json* last = nullptr);

private:
    std::filesystem::path socket_;
    int fd_ = -1;
    std::string pending_;
};

/// The stored name of `slot` in a "state" answer, without the blanks the amplifier pads names with.
std::string preset_name(const nlohmann::json& state, int slot);

/// The words of a stored name in capitals, one blank between them (the amplifier pads each of its two
/// 8-character lines with blanks; the editor shows its names in its own case).
std::string name_words(const std::string& stored);

/// A parameter's value in a preset of a "state" answer (its "current" or "slot"); null when the preset
/// has no such node or parameter.
nlohmann::json parameter(
    const nlohmann::json& preset, const std::string& nodeId, const std::string& parameterId);

} // namespace qoru::e2e
