// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/ControlChannel.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace qoru::sim {

namespace {

// Reads errno at the moment of the call, so call it straight after the failing system call, before
// anything else can change errno.
std::runtime_error failure(const std::string& what)
{
    return std::runtime_error("rig control socket: " + what + ": " + std::strerror(errno));
}

// Writes all of `text`; false when the peer is gone or stalls past the send time-out.
bool write_all(int fd, const std::string& text, bool socket)
{
    // Counts the bytes accepted so far. A short write is normal on sockets and pipes, so the loop
    // goes on with the rest.
    std::size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error. A plain write has no such flag,
        // which is why run() also blocks SIGPIPE for its thread.
        const ssize_t written = socket ? ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL)
                                       : ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // An expired send time-out arrives here as -1 with EAGAIN and counts as a lost peer; only
        // EINTR is retried.
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool peer_is_this_user(int fd)
{
    // The kernel supplies these credentials, not the peer. A failed query makes the result false,
    // so an unidentified peer is refused.
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::geteuid();
}

// One input that run() polls. `pending` keeps the bytes after the last complete line until more
// arrive; `socket` selects the read and write calls and tells whether run() has to close `fd`.
struct Reader {
    int fd = -1;
    bool socket = true;
    std::string pending;
};

} // namespace

ControlChannel::ControlChannel(std::filesystem::path socketPath, bool readStdin, Handler handler)
    : path_(std::move(socketPath))
    , handler_(std::move(handler))
    , readStdin_(readStdin)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string text = path_.string();
    // `>=` keeps one byte for the terminating NUL: with the 108 bytes Linux gives sun_path, 107
    // characters fit and 108 are refused.
    if (text.size() >= sizeof address.sun_path) {
        throw std::runtime_error("rig control socket: the path " + text + " is too long for a Unix socket");
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);

    struct stat existing { };
    // lstat looks at the name itself, so a symbolic link is refused as "not a socket" even when it
    // points to one. Only a real socket file is removed; without that, bind would fail with
    // EADDRINUSE.
    if (::lstat(text.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode))
            throw std::runtime_error("rig control socket: " + text + " exists and is not a socket");
        ::unlink(text.c_str());
    }
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw failure("socket");
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(text.c_str(), 0600) != 0 || ::listen(listenFd_, maxConnections) != 0) {
        // Built before the clean-up, because close and unlink may overwrite errno.
        const auto error = failure("cannot listen on " + text);
        ::close(listenFd_);
        ::unlink(text.c_str());
        throw error;
    }
    // Starts at zero, so it stays unreadable until the destructor writes to it and thereby ends
    // the wait in run().
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        const auto error = failure("eventfd");
        ::close(listenFd_);
        ::unlink(text.c_str());
        throw error;
    }
    // Comes last because run() uses both descriptors and the handler at once.
    thread_ = std::thread([this] { run(); });
}

ControlChannel::~ControlChannel()
{
    const std::uint64_t one = 1;
    // Wakes run() out of its unlimited poll. The join has to come before the closes below, since
    // the thread uses these descriptors until it returns.
    [[maybe_unused]] const auto ignored = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    ::close(wakeFd_);
    ::close(listenFd_);
    ::unlink(path_.c_str());
}

void ControlChannel::run()
{
    ::pthread_setname_np(::pthread_self(), "vael-rig-ctl");
    // A peer or a reader of standard output that went away must not end the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::vector<Reader> readers;
    if (readStdin_)
        readers.push_back(Reader { STDIN_FILENO, false, {} });

    for (;;) {
        // Rebuilt every round because readers come and go. Index 0 is the wake-up, 1 the listener,
        // and readers[i] sits at fds[i + 2].
        std::vector<pollfd> fds { { wakeFd_, POLLIN, 0 }, { listenFd_, POLLIN, 0 } };
        for (const Reader& reader : readers)
            fds.push_back({ reader.fd, POLLIN, 0 });
        // Only these were polled: a connection accepted below is read from the next round on.
        const std::size_t polled = readers.size();
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before any input, so a stop request wins over commands that are waiting.
        if (fds[0].revents != 0)
            break;
        if ((fds[1].revents & POLLIN) != 0) {
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Two seconds. One thread serves every connection, so a peer that does not read
                // its answers would otherwise hold up all the others.
                const timeval sendLimit { 2, 0 };
                ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
                // The extra one leaves room for the standard input entry, so 16 sockets fit beside
                // it.
                if (!peer_is_this_user(client)
                    || readers.size() >= static_cast<std::size_t>(maxConnections) + 1)
                    ::close(client);
                else
                    readers.push_back(Reader { client, true, {} });
            }
        }
        // Readers are removed only after the loop; erasing one inside it would shift the indices
        // that match `fds`.
        std::vector<int> finished;
        for (std::size_t i = 0; i < polled; ++i) {
            Reader& reader = readers[i];
            // Any event counts, not just POLLIN: a hang-up must reach the read below, which then
            // reports the end of input.
            if (fds[i + 2].revents == 0)
                continue;
            char buffer[1024];
            const ssize_t got = reader.socket ? ::recv(reader.fd, buffer, sizeof buffer, MSG_DONTWAIT)
                                              : ::read(reader.fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // Zero is the end of input and a remaining negative value a real error; both retire
            // the reader.
            bool keep = got > 0;
            if (keep)
                reader.pending.append(buffer, static_cast<std::size_t>(got));
            const int out = reader.socket ? reader.fd : STDOUT_FILENO;
            // One read may bring several lines or part of one: "list\ncl" answers "list" and
            // leaves "cl" for the next round.
            for (std::size_t end; keep && (end = reader.pending.find('\n')) != std::string::npos;) {
                std::string line = reader.pending.substr(0, end);
                reader.pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.find_first_not_of(" \t") == std::string::npos)
                    continue;
                std::string answer = line.size() > maxLineBytes
                    ? R"({"ok":false,"error":"the line is too long"})"
                    : handler_(line);
                // A socket peer that sends an overlong line is dropped; standard input reads on.
                keep = write_all(out, answer + "\n", reader.socket)
                    && (line.size() <= maxLineBytes || !reader.socket);
            }
            // With `keep` still true no newline is left, so this is an unfinished line. The limit
            // keeps input without newlines from growing the buffer endlessly.
            if (keep && reader.pending.size() > maxLineBytes) {
                write_all(
                    out, std::string(R"({"ok":false,"error":"the line is too long"})") + "\n", reader.socket);
                keep = !reader.socket;
                reader.pending.clear();
            }
            if (!keep)
                finished.push_back(reader.fd);
        }
        std::erase_if(readers, [&](const Reader& reader) {
            if (std::find(finished.begin(), finished.end(), reader.fd) == finished.end())
                return false;
            // Standard input belongs to the process, so it is only dropped from the list and not
            // closed.
            if (reader.socket)
                ::close(reader.fd);
            return true;
        });
    }
    for (const Reader& reader : readers)
        if (reader.socket)
            ::close(reader.fd);
}

} // namespace qoru::sim
