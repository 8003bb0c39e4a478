// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qoru::platform {

/// One editor per user: the first launch listens on a Unix socket, a later launch hands its arguments
/// (the sign-in redirect URL the desktop passes) to it and exits.
///
/// The socket "TalsenVael.socket" and the lock file "TalsenVael.lock" live in a folder only the user
/// can reach (`default_instance_directory()`). The socket has mode 0600. The first instance is the
/// one that holds the lock (flock), so a socket left behind by an editor that crashed is known to be
/// stale and is replaced; the lock ends with the process. Both sides check the other's user with
/// SO_PEERCRED, and a later launch refuses a socket file that is not a socket, not the user's own or
/// not of mode 0600, or a folder that others can reach: arguments may carry a sign-in code.
///
/// Received arguments are logged by count only.

/// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user that nobody else can reach.
/// Otherwise (unset, or unsafe, which is logged) "TalsenVael-<uid>" in the temporary folder ($TMPDIR,
/// else /tmp), which `claim_instance` creates with mode 0700 and refuses if it is not the user's own.
std::filesystem::path default_instance_directory();

/// The first instance's end: listens until destroyed and hands each received argument list to the
/// handler, on its own thread ("vael-instance"); the handler should post the list to the message
/// thread and return. One hand-off is served at a time; a peer that sends nothing is dropped after the
/// read limit. Destruction stops the thread (a handler call in progress finishes first), removes the
/// socket and releases the lock.
class InstanceListener {
public:
    using ArgumentsHandler = std::function<void(std::vector<std::string>)>;

    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    const std::filesystem::path& socketPath() const { return path; }

private:
    friend struct InstanceClaimer;
    InstanceListener(int lockFd, int listenFd, std::filesystem::path socketPath, ArgumentsHandler handler,
        std::chrono::milliseconds readLimit);
    void run();
    void serve(int client);

    const int lockFd;
    const int listenFd;
    const int wakeFd;
    const std::filesystem::path path;
    const ArgumentsHandler handler;
    const std::chrono::milliseconds readLimit;
    std::thread thread;
};

struct InstanceClaim {
    enum class Outcome {
        first, ///< this process is the editor; `listener` is listening
        handedOver, ///< the running editor has the arguments: exit
        unavailable ///< neither could be done (`problem` says why; logged): run without the hand-off
    };

    Outcome outcome = Outcome::unavailable;
    std::unique_ptr<InstanceListener> listener;
    std::string problem;
};

struct InstanceOptions {
    /// How long a later launch waits for the first one to listen and to confirm.
    std::chrono::milliseconds patience { 3000 };
    /// How long the listener waits for a peer's whole message.
    std::chrono::milliseconds readLimit { 2000 };
};

/// Becomes the first instance (listening, with `onArguments` as its handler) or hands `arguments` to
/// the first one. Call once, early, from the thread that starts the editor; blocks for at most
/// `options.patience`.
InstanceClaim claim_instance(const std::vector<std::string>& arguments,
    InstanceListener::ArgumentsHandler onArguments, const std::filesystem::path& directory,
    InstanceOptions options = {});

} // namespace qoru::platform
