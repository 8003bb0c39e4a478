// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace qoru::sim {

/// Where the rig's line commands arrive: a Unix stream socket (mode 0600, in a folder only the user can
/// reach; every peer's user is checked with SO_PEERCRED and must be this process's) and, optionally,
/// the process's standard input. Each line (at most `maxLineBytes`, "\n" ended, a "\r" before it
/// ignored) goes to the handler; its answer goes back as one line, to the same socket connection or to
/// standard output. A longer line is answered with an error and, on a socket, ends that connection.
/// Several connections may be open at once; lines are handled one at a time, in arrival order per
/// connection.
///
/// Threads: the handler runs on the channel's own thread ("vael-rig-ctl"), never two at once. The
/// destructor stops the thread (a handler call in progress finishes first), closes every connection and
/// removes the socket file. End of input on stdin only stops reading it.
class ControlChannel {
public:
    using Handler = std::function<std::string(const std::string& line)>;

    static constexpr std::size_t maxLineBytes = 4096;
    static constexpr int maxConnections = 16;

    /// Binds `socketPath` (replacing a socket file left there) and starts serving. Throws
    /// std::runtime_error naming the step that failed.
    ControlChannel(std::filesystem::path socketPath, bool readStdin, Handler handler);
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    const std::filesystem::path& socketPath() const { return path_; }

private:
    void run();

    const std::filesystem::path path_;
    const Handler handler_;
    const bool readStdin_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace qoru::sim
