// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace qoru::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program with its three standard streams on pipes and lets a test talk to it with time
// limits. The constructor forks and keeps the parent's pipe ends; readLine() and wait() turn their
// patience into a fixed deadline, which this helper converts to the milliseconds left, never below
// 0 because poll() takes a negative timeout as "wait forever". The first exit status seen is
// stored, and wait() and kill() rely on it to leave a reaped process alone.
int left_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> arguments, Options options)
{
    int in[2], out[2], err[2];
    // Close-on-exec keeps the original pipe ends out of the started program; the dup2() copies do
    // not inherit the flag. Otherwise the child would hold the write end of its own input and
    // never see it end after closeInput().
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // Built before fork() because it allocates memory, which is not allowed in the child before
    // exec.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    child = ::fork();
    if (child < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The order matters: groups and group id go first, since after setuid() the process no
        // longer has the right to change them.
        if (options.user
            && (::setgroups(0, nullptr) != 0 || ::setgid(*options.user) != 0
                || ::setuid(*options.user) != 0)) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input = in[1];
    output = out[0];
    error = err[0];
}

ChildProcess::~ChildProcess()
{
    kill();
    for (int fd : { input, output, error }) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Text after the newline stays in `pending` for the next call. So does an unfinished line when
// time runs out or the output ends.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds patience)
{
    const auto deadline = Clock::now() + patience;
    while (true) {
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        pollfd watched { output, POLLIN, 0 };
        if (::poll(&watched, 1, left_ms(deadline)) <= 0) {
            return std::nullopt;
        }
        char buffer[1024];
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::closeInput()
{
    if (input >= 0) {
        ::close(input);
        input = -1;
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds patience)
{
    const auto deadline = Clock::now() + patience;
    // The state is checked before the deadline, so a patience of 0 still notices a child that has
    // ended.
    while (!status) {
        int raw = 0;
        const pid_t done = ::waitpid(child, &raw, WNOHANG);
        if (done == child) {
            // A child killed by SIGKILL (9) gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // polling the child's state, not a timing
    }
    return status;
}

std::string ChildProcess::errorOutput()
{
    std::string text;
    char buffer[1024];
    while (true) {
        pollfd watched { error, POLLIN, 0 };
        // A timeout of 0 takes what is there and does not wait for more.
        if (::poll(&watched, 1, 0) <= 0) {
            return text;
        }
        const ssize_t got = ::read(error, buffer, sizeof buffer);
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::kill()
{
    // Once the child is reaped the system may give its pid to another process, so no signal is
    // sent after that.
    if (child > 0 && !status) {
        ::kill(child, SIGKILL);
        wait(std::chrono::seconds(10));
    }
}

} // namespace qoru::testing
