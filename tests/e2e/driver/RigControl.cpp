// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/RigControl.h"

#include "driver/Wait.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qoru::e2e {

// Exchanges text lines for JSON answers with a rig over a Unix stream socket and offers helpers
// that pick values out of those answers. send() is the base: it connects if needed, writes one
// line and reads up to the next newline, and require(), state(), cloud() and waitFor() all go
// through it. The stream has no message borders, so pending_ carries received bytes that are not
// yet part of a finished line from one read to the next.
RigControl::RigControl(std::filesystem::path socket)
    : socket_(std::move(socket))
{
}

RigControl::~RigControl()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RigControl::connect(std::chrono::milliseconds timeout)
{
    if (fd_ >= 0)
        return;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    // The path needs room for its ending null, so a length equal to the size of sun_path is
    // already too long.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("the rig socket path is too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::string problem = "no socket";
    const bool connected = wait_until(
        [&] {
            // Each attempt takes a fresh socket, since one whose connect failed cannot be relied
            // on for another try. The descriptor goes to fd_ only on success, so fd_ >= 0 means
            // connected.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                fd_ = fd;
                return true;
            }
            // The reason has to be saved before close, which may change errno. The last one ends
            // up in the exception.
            problem = std::strerror(errno);
            ::close(fd);
            return false;
        },
        timeout, 50ms);
    if (!connected)
        throw std::runtime_error("cannot reach the rig at " + path + ": " + problem);
}

nlohmann::json RigControl::send(const std::string& line, std::chrono::milliseconds timeout)
{
    connect();
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        // MSG_NOSIGNAL turns a broken connection into an error return; without it SIGPIPE could
        // end the test program. The loop covers sends that take only part of the text.
        const ssize_t sent = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            throw std::runtime_error("rig command '" + line + "': the connection broke");
        done += static_cast<std::size_t>(sent);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t end;
    // pending_ is searched before anything is read, so a line that has already arrived is used
    // without waiting.
    while ((end = pending_.find('\n')) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd { fd_, POLLIN, 0 };
        // The time left is worked out anew in each round, so an answer that trickles in cannot
        // stretch the wait beyond one timeout.
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) == 0)
            throw std::runtime_error("rig command '" + line + "': no answer in time");
        char buffer[65536];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::runtime_error("rig command '" + line + "': the rig closed the connection");
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string answer = pending_.substr(0, end);
    // Removes the answer and its newline and keeps what follows: with "{}\n{" `end` is 2, three
    // characters go and "{" stays for the next read.
    pending_.erase(0, end + 1);
    // With exceptions turned off, bad text gives a discarded value, so the error below can name
    // the command and quote the answer.
    nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw std::runtime_error("rig command '" + line + "': the answer is no JSON object: " + answer);
    return json;
}

nlohmann::json RigControl::require(const std::string& line)
{
    nlohmann::json answer = send(line);
    // An answer without "ok" counts as refused. When it has no "error" either, the whole answer
    // goes into the message.
    if (answer.value("ok", false) != true)
        throw std::runtime_error(
            "rig command '" + line + "' refused: " + answer.value("error", answer.dump()));
    return answer;
}

nlohmann::json RigControl::state(const std::string& id, std::optional<int> slot)
{
    // For id "x" and slot 3 the line is "state x slot=3"; without a slot it is "state x".
    return require("state " + id + (slot ? " slot=" + std::to_string(*slot) : std::string()));
}

nlohmann::json RigControl::cloud()
{
    return require("cloud");
}

// Every check sends the command anew. A refusal is passed to `holds` like other answers, but an
// exception from send() ends the wait.
bool RigControl::waitFor(const std::string& line, const std::function<bool(const nlohmann::json&)>& holds,
    std::chrono::milliseconds timeout, nlohmann::json* last)
{
    return wait_until(
        [&] {
            nlohmann::json answer = send(line);
            // `holds` has to run before the move below, which empties `answer`.
            const bool held = holds(answer);
            if (last != nullptr)
                *last = std::move(answer);
            return held;
        },
        timeout, 50ms);
}

std::string preset_name(const nlohmann::json& state, int slot)
{
    const auto& presets = state.at("presets");
    std::string name = presets.at(static_cast<std::size_t>(slot)).get<std::string>();
    // "LEAD  " has its last non-blank at 3, so the text is cut from 4. For a name of blanks alone
    // the search gives npos, and npos + 1 wraps to 0, which clears it.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Drops a blank at the start or after another blank, then the single one that may remain at the
// end: " Big  Lead " becomes "BIG LEAD".
std::string name_words(const std::string& stored)
{
    std::string joined;
    for (char c : stored) {
        // toupper is defined for unsigned char values and EOF only, so a negative char has to be
        // converted first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == ' ' && (joined.empty() || joined.back() == ' '))
            continue;
        joined += c;
    }
    if (!joined.empty() && joined.back() == ' ')
        joined.pop_back();
    return joined;
}

// The first node with the id decides: if it lacks the parameter the result is null, and later
// nodes with the same id are not searched.
nlohmann::json parameter(
    const nlohmann::json& preset, const std::string& nodeId, const std::string& parameterId)
{
    for (const auto& node : preset.value("nodes", nlohmann::json::array())) {
        if (node.value("nodeId", std::string()) != nodeId)
            continue;
        const auto parameters = node.value("parameters", nlohmann::json::object());
        const auto found = parameters.find(parameterId);
        return found == parameters.end() ? nlohmann::json() : *found;
    }
    return nlohmann::json();
}

} // namespace qoru::e2e
