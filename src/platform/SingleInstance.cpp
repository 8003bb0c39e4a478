// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include "platform/HandOffMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qoru::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The first editor keeps the lock file locked for as long as it listens on the socket file beside
// it, so the lock decides who is first and the socket only carries messages. Nothing here deletes
// the lock file: a process could otherwise lock a new file while another still holds the old one.
constexpr const char* socketName = "TalsenVael.socket";
constexpr const char* lockName = "TalsenVael.lock";
constexpr char confirmation = 'K';

std::string error_text(int error = errno)
{
    return std::strerror(error);
}

// Drops the file type and keeps the permission bits: 0100644 becomes "0644".
std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

/// Empty when `directory` is a real folder of this user that nobody else can enter; else why not.
std::string private_directory_problem(const std::filesystem::path& directory)
{
    struct stat info { };
    if (::lstat(directory.c_str(), &info) != 0) {
        return directory.string() + " cannot be examined: " + error_text();
    }
    if (S_ISLNK(info.st_mode)) {
        return directory.string() + " is a symbolic link";
    }
    if (!S_ISDIR(info.st_mode)) {
        return directory.string() + " is not a folder";
    }
    if (info.st_uid != ::geteuid()) {
        return directory.string() + " belongs to another user";
    }
    // Mode 0700 leaves 0 here and passes; 0755 leaves 055 and is refused.
    if ((info.st_mode & 077) != 0) {
        return directory.string() + " can be reached by other users (mode " + octal(info.st_mode) + ")";
    }
    return {};
}

// Owns one descriptor and closes it on each way out of a scope; `release` hands it over and leaves
// -1, which the destructor skips.
class Fd {
public:
    explicit Fd(int value = -1)
        : fd(value)
    {
    }
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd; }
    int release() { return std::exchange(fd, -1); }

private:
    int fd;
};

/// The user id of the process at the other end of a connected Unix socket; none when unknown.
std::optional<uid_t> peer_user(int socket)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The path needs room for its final zero: with a `sun_path` of 108 bytes a path of 107 fits,
    // and one of 108 is turned down rather than cut short.
    if (text.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

int milliseconds_until(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because `poll` takes a negative timeout as no limit at all.
    return left > 0 ? static_cast<int>(left) : 0;
}

/// Waits until `fd` has `events` or the deadline passes; false at the deadline or on an error.
bool wait_for(int fd, short events, Clock::time_point deadline)
{
    while (true) {
        // The time left is worked out anew on each turn, so signals cannot stretch the wait past
        // the deadline. A hang-up or socket error also makes `poll` return above zero; the
        // caller's next send or receive then finds it.
        pollfd watched { fd, events, 0 };
        const int ready = ::poll(&watched, 1, milliseconds_until(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool send_all(int socket, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (!wait_for(socket, POLLOUT, deadline)) {
            return false;
        }
        // The send may take part of the bytes, and the loop goes on with the rest. Without
        // MSG_NOSIGNAL a receiver that has gone could end this process with SIGPIPE instead of
        // giving an error.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Only `notListening` leads to another try in `claim_instance`; the others end it. `refused` means
// the file or the peer did not pass a check, `failed` that the exchange itself broke down.
enum class HandOver { delivered, notListening, refused, failed };

struct HandOverResult {
    HandOver result;
    std::string problem;
};

/// One attempt to hand the message to a listener at `path`.
HandOverResult hand_over(
    const std::filesystem::path& path, const std::string& message, Clock::time_point deadline)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return { HandOver::notListening, {} };
        }
        return { HandOver::failed, path.string() + " cannot be examined: " + error_text() };
    }
    if (!S_ISSOCK(info.st_mode)) {
        return { HandOver::refused, path.string() + " is not a socket" };
    }
    if (info.st_uid != ::geteuid()) {
        return { HandOver::refused, path.string() + " belongs to another user" };
    }
    if ((info.st_mode & 0777) != 0600) {
        return { HandOver::refused, path.string() + " has mode " + octal(info.st_mode) + ", not 0600" };
    }
    const auto address = socket_address(path);
    if (!address) {
        return { HandOver::failed, path.string() + " is too long for a socket" };
    }
    Fd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connection.get() < 0) {
        return { HandOver::failed, "no socket: " + error_text() };
    }
    // A Unix socket connects at once or not at all; EAGAIN means the listener's queue is full.
    if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // No listener yet, no file any more, or a full queue: each may pass within the caller's
        // patience.
        if (errno == ECONNREFUSED || errno == ENOENT || errno == EAGAIN) {
            return { HandOver::notListening, {} };
        }
        return { HandOver::failed, "cannot connect to " + path.string() + ": " + error_text() };
    }
    // The checks above cover the name on disk; this one covers the process at the other end,
    // before any argument is sent.
    const auto peer = peer_user(connection.get());
    if (!peer || *peer != ::geteuid()) {
        return { HandOver::refused, "the editor listening at " + path.string() + " belongs to another user" };
    }
    if (!send_all(connection.get(), message, deadline)) {
        return { HandOver::failed, "the running editor did not take the arguments" };
    }
    ::shutdown(connection.get(), SHUT_WR);
    // Shutting down the sending side above marks the end of the message, since `serve` reads until
    // the stream ends; the answer comes back on the side still open.
    char answer = 0;
    while (wait_for(connection.get(), POLLIN, deadline)) {
        const ssize_t got = ::recv(connection.get(), &answer, 1, MSG_DONTWAIT);
        if (got == 1 && answer == confirmation) {
            return { HandOver::delivered, {} };
        }
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    return { HandOver::failed, "the running editor did not confirm the arguments" };
}

} // namespace

// A runtime folder that passes the checks is used as it is. Otherwise the name carries the user
// id, for example /tmp/TalsenVael-1000, so that users sharing a temporary folder get different
// ones. `claim_instance` creates and checks the folder it is given.
std::filesystem::path default_instance_directory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::filesystem::path directory(runtime);
        const std::string problem
            = directory.is_absolute() ? private_directory_problem(directory) : "it is not an absolute path";
        if (problem.empty()) {
            return directory;
        }
        SPDLOG_WARN(
            "XDG_RUNTIME_DIR is not usable ({}); the editor's socket goes to the temporary folder", problem);
    }
    std::error_code ignored;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
    if (temporary.empty()) {
        temporary = "/tmp";
    }
    return temporary / ("TalsenVael-" + std::to_string(::geteuid()));
}

/// The steps of `claim_instance`, with access to the listener's constructor.
struct InstanceClaimer {
    static InstanceClaim unavailable(std::string problem)
    {
        SPDLOG_WARN("The single-instance hand-off is not available: {}", problem);
        return { InstanceClaim::Outcome::unavailable, nullptr, std::move(problem) };
    }

    /// Holding the lock: no editor listens, so a socket file left behind is replaced.
    static InstanceClaim listen(Fd& lock, const std::filesystem::path& path,
        InstanceListener::ArgumentsHandler handler, std::chrono::milliseconds readLimit)
    {
        struct stat info { };
        // `bind` fails when the name exists, even if nobody listens there, so the old file has to
        // go first.
        if (::lstat(path.c_str(), &info) == 0) {
            if (info.st_uid != ::geteuid()) {
                return unavailable(path.string() + " belongs to another user and is left alone");
            }
            if (S_ISDIR(info.st_mode) || ::unlink(path.c_str()) != 0) {
                return unavailable("the stale " + path.string() + " cannot be removed: " + error_text());
            }
            SPDLOG_INFO("Replaced the socket of an editor that is no longer running");
        }
        const auto address = socket_address(path);
        if (!address) {
            return unavailable(path.string() + " is too long for a socket");
        }
        Fd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (listening.get() < 0) {
            return unavailable("no socket: " + error_text());
        }
        // The folder is the user's alone, so nobody can reach the socket before its mode is narrowed.
        if (::bind(listening.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
            return unavailable("cannot bind " + path.string() + ": " + error_text());
        }
        // The mode is set before `listen`, so a connection can succeed only once the file has the
        // 0600 that `hand_over` demands.
        if (::chmod(path.c_str(), 0600) != 0 || ::listen(listening.get(), 8) != 0) {
            const std::string problem = "cannot listen at " + path.string() + ": " + error_text();
            ::unlink(path.c_str());
            return unavailable(problem);
        }
        // Both descriptors change owner here. On the earlier returns the caller's `lock` still
        // holds its descriptor, and closing it there gives up the lock.
        std::unique_ptr<InstanceListener> listener(
            new InstanceListener(lock.release(), listening.release(), path, std::move(handler), readLimit));
        SPDLOG_INFO("Listening for later launches of the editor");
        return { InstanceClaim::Outcome::first, std::move(listener), {} };
    }
};

// Tries the lock first and, while another process has it, the socket. Getting the lock makes this
// the first editor, a confirmed message makes it a later launch, and a failed step gives
// `unavailable` with the reason. If the lock's holder exits while this process waits for a
// listener, the next turn of the loop takes the lock and listens itself.
InstanceClaim claim_instance(const std::vector<std::string>& arguments,
    InstanceListener::ArgumentsHandler onArguments, const std::filesystem::path& directory,
    InstanceOptions options)
{
    if (!onArguments) {
        throw std::invalid_argument("claim_instance needs a handler");
    }
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return InstanceClaimer::unavailable("cannot create " + directory.string() + ": " + error_text());
    }
    if (auto problem = private_directory_problem(directory); !problem.empty()) {
        return InstanceClaimer::unavailable(std::move(problem));
    }
    const std::filesystem::path lockPath = directory / lockName;
    const std::filesystem::path socketPath = directory / socketName;
    // O_NOFOLLOW makes a symbolic link fail to open, and O_CLOEXEC keeps the lock out of programs
    // started later, which could otherwise hold it after this editor ends.
    Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat info { };
    if (lock.get() < 0 || ::fstat(lock.get(), &info) != 0) {
        return InstanceClaimer::unavailable("cannot open " + lockPath.string() + ": " + error_text());
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return InstanceClaimer::unavailable(lockPath.string() + " is not a file of this user");
    }

    std::string message;
    try {
        message = hand_off::encode(arguments);
    } catch (const std::length_error& error) {
        // Too much for the running editor; the message still tells it that someone asked.
        SPDLOG_WARN("{}: handing over none of them", error.what());
        message = hand_off::encode({});
    }
    // One deadline covers the wait for a listener, the sending and the confirmation, which `serve`
    // sends only after its handler returns.
    const auto deadline = Clock::now() + options.patience;
    while (true) {
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            return InstanceClaimer::listen(lock, socketPath, std::move(onArguments), options.readLimit);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return InstanceClaimer::unavailable("cannot lock " + lockPath.string() + ": " + error_text());
        }
        auto attempt = hand_over(socketPath, message, deadline);
        switch (attempt.result) {
        case HandOver::delivered:
            SPDLOG_INFO("Handed {} argument(s) to the running editor", arguments.size());
            return { InstanceClaim::Outcome::handedOver, nullptr, {} };
        case HandOver::refused:
        case HandOver::failed:
            return InstanceClaimer::unavailable(std::move(attempt.problem));
        // Tried again about every 20 milliseconds: a patience of 100 allows roughly five attempts,
        // and a patience of zero still allows one.
        case HandOver::notListening:
            break;
        }
        // The first editor holds the lock but is not listening yet: it is starting.
        if (Clock::now() >= deadline) {
            return InstanceClaimer::unavailable(
                "the running editor does not answer at " + socketPath.string());
        }
        ::poll(nullptr, 0, 20);
    }
}

// Takes over both descriptors and the socket file. The destructor does not run when a constructor
// throws, so the failure branch releases them itself. The thread starts last, when the members
// that `run` uses are set.
InstanceListener::InstanceListener(int lock, int listening, std::filesystem::path socketPath,
    ArgumentsHandler onArguments, std::chrono::milliseconds limit)
    : lockFd(lock)
    , listenFd(listening)
    , wakeFd(::eventfd(0, EFD_CLOEXEC))
    , path(std::move(socketPath))
    , handler(std::move(onArguments))
    , readLimit(limit)
{
    if (wakeFd < 0) {
        ::close(listenFd);
        ::unlink(path.c_str());
        ::close(lockFd);
        throw std::runtime_error("eventfd: " + error_text());
    }
    thread = std::thread([this] { run(); });
}

// Blocks until the thread has ended, including a launch being served and its handler, so the
// handler must not destroy the listener. The descriptors are closed after the join because `run`
// uses them until then. With the lock going last, a new editor cannot create its socket before
// this `unlink`, which would delete it.
InstanceListener::~InstanceListener()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    thread.join();
    ::close(listenFd);
    ::unlink(path.c_str());
    ::close(wakeFd);
    ::close(lockFd); // releases the lock last, once the socket is gone
}

void InstanceListener::run()
{
    ::pthread_setname_np(::pthread_self(), "vael-instance");
    while (true) {
        pollfd watched[2] = { { wakeFd, POLLIN, 0 }, { listenFd, POLLIN, 0 } };
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            SPDLOG_ERROR("The editor's socket cannot be watched: {}", error_text());
            return;
        }
        // Looked at first, so stopping wins over waiting launches. The counter is never read and
        // stays readable, so a stop that cuts short the wait below is seen again on the next turn.
        if (watched[0].revents != 0) {
            return;
        }
        const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
                // Out of descriptors, say: wait a little instead of spinning, still ready to stop.
                SPDLOG_WARN("A later launch cannot be accepted: {}", error_text());
                pollfd wake { wakeFd, POLLIN, 0 };
                ::poll(&wake, 1, 100);
            }
            continue;
        }
        // An early return in `serve` sends no answer; the close that follows is what tells the
        // sender so.
        serve(client);
        ::close(client);
    }
}

void InstanceListener::serve(int client)
{
    const auto peer = peer_user(client);
    if (!peer || *peer != ::geteuid()) {
        SPDLOG_WARN("Refused a connection to the editor's socket from another user");
        return;
    }
    // Limits the whole message, not each read, so a slow sender cannot hold up later launches by
    // trickling bytes.
    const auto deadline = Clock::now() + readLimit;
    std::string message;
    char buffer[4096];
    while (true) {
        if (!wait_for(client, POLLIN, deadline)) {
            SPDLOG_WARN("A later launch did not send its arguments in time");
            return;
        }
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            SPDLOG_WARN("A later launch's arguments could not be read: {}", error_text());
            return;
        }
        message.append(buffer, static_cast<std::size_t>(got));
        // Checked after each piece, so `message` passes the limit by at most one buffer, 4096
        // bytes, before it is dropped.
        if (message.size() > hand_off::maxBytes) {
            SPDLOG_WARN("A later launch sent more than {} bytes; ignored", hand_off::maxBytes);
            return;
        }
    }
    auto decoded = hand_off::decode(message);
    if (!decoded.arguments) {
        SPDLOG_WARN("A later launch's message is ignored: {}", decoded.problem);
        return;
    }
    spdlog::debug("A later launch handed over {} argument(s)", decoded.arguments->size());
    // An exception that left the thread would end the process. The confirmation is sent even after
    // one, because the arguments did arrive.
    try {
        handler(std::move(*decoded.arguments));
    } catch (const std::exception& error) {
        SPDLOG_ERROR("Handling a later launch's arguments failed: {}", error.what());
    } catch (...) {
        SPDLOG_ERROR("Handling a later launch's arguments failed");
    }
    const char answer = confirmation;
    [[maybe_unused]] const auto sent = ::send(client, &answer, 1, MSG_NOSIGNAL);
}

} // namespace qoru::platform
