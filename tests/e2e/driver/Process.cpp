// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Process.h"

#include "driver/Wait.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Starts child programs with posix_spawnp and gathers their output and exit status in two ways.
// run_command holds pipes to the child and polls them until both outputs close or the time is up,
// while Program lets the child write to log files and looks at them on demand. Both start the
// child through SpawnSetup, which gives it a process group of its own, so a signal sent to the
// negative pid reaches its helpers in that group too. The system hands out an exit status once, so
// Program stores it on first sight and answers from the stored value afterwards.
extern char** environ;

namespace qoru::e2e {

namespace {

// Folds a wait status into one number the way shells do: exit(3) gives 3, death by SIGKILL (9)
// gives 137, and a status that is neither gives -1.
int exit_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Builds the child's "name=value" list in three layers: inherited entries, minus `unset`, plus
// `environment`. Since setting comes last, a name found in both lists ends up set.
std::vector<std::string> environment_for(
    const Environment& environment, const std::vector<std::string>& unset)
{
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splitting at the first '=' keeps later ones in the value: "A=b=c" gives name "A" and
        // value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            all[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& name : unset)
        all.erase(name);
    for (const auto& [name, value] : environment)
        all[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : all)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged while they are used.
// The closing null ends the list, as exec's argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

/// Spawn settings every child gets: its own process group, no blocked signals, default dispositions.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored across exec. This process ignores SIGPIPE (see
        // ignore_broken_pipes), and without the reset its children would inherit that.
        for (int signal : { SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD })
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Group 0 means a new group whose id is the child's own pid, which is what makes
        // kill(-pid, ...) work in run_command and stop().
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The copy made by dup2 loses the close-on-exec flag, so the child keeps its standard streams
    // while the O_CLOEXEC originals close at exec.
    void dup(int from, int to) { posix_spawn_file_actions_adddup2(&actions, from, to); }
    void open(int to, const std::string& path, int flags)
    {
        posix_spawn_file_actions_addopen(&actions, to, path.c_str(), flags, 0600);
    }

    /// The child's pid; throws naming the program when it cannot be started.
    pid_t spawn(std::vector<std::string> command, const Environment& environment,
        const std::vector<std::string>& unset)
    {
        if (command.empty())
            throw std::runtime_error("no command to start");
        std::vector<std::string> entries = environment_for(environment, unset);
        auto argv = pointers(command);
        auto envp = pointers(entries);
        pid_t pid = -1;
        // posix_spawnp returns the error number itself, so the message is built from that and not
        // from errno.
        const int error
            = posix_spawnp(&pid, command[0].c_str(), &actions, &attributes, argv.data(), envp.data());
        if (error != 0)
            throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
        return pid;
    }

private:
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

// A child that closes its input early must fail the write, not end the test.
void ignore_broken_pipes()
{
    static const bool ignored = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// `base` is taken by value, so the caller's map stays as it was; on equal names `more` wins.
Environment merged(Environment base, const Environment& more)
{
    for (const auto& [name, value] : more)
        base[name] = value;
    return base;
}

// Tries the PATH folders in turn and skips empty entries, which a shell would read as the current
// folder. An unset PATH finds nothing.
bool on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> not_on_path(std::initializer_list<const char*> names)
{
    std::vector<std::string> missing;
    for (const char* name : names)
        if (!on_path(name))
            missing.emplace_back(name);
    return missing;
}

// A failure before the child runs, in a pipe or in the spawn, returns with exitCode still -1; only
// a failed spawn leaves its reason in `err`. The input is written in the same loop that reads the
// outputs, so neither side can stall the other on a full pipe.
CommandResult run_command(const std::vector<std::string>& command, const Environment& environment,
    std::chrono::milliseconds timeout, const std::string& input)
{
    ignore_broken_pipes();
    CommandResult result;
    int out[2];
    int err[2];
    int in[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    if (::pipe2(in, O_CLOEXEC) != 0) {
        for (int fd : { out[0], out[1], err[0], err[1] })
            ::close(fd);
        return result;
    }
    pid_t pid = -1;
    try {
        SpawnSetup setup;
        setup.dup(in[0], STDIN_FILENO);
        setup.dup(out[1], STDOUT_FILENO);
        setup.dup(err[1], STDERR_FILENO);
        pid = setup.spawn(command, environment, {});
    } catch (const std::exception& error) {
        result.err = error.what();
    }
    // The parent has to drop its copies of the child's ends. While it held a write end itself,
    // reading the outputs would never reach end of file.
    for (int fd : { in[0], out[1], err[1] })
        ::close(fd);
    if (pid < 0) {
        for (int fd : { in[1], out[0], err[0] })
            ::close(fd);
        return result;
    }
    // The child's input is written as it reads it; a child that never reads cannot block the test.
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    int inFd = in[1];
    // With nothing to send, closing at once lets a child that reads its input see the end of it.
    if (input.empty()) {
        ::close(inFd);
        inFd = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool outOpen = true;
    bool errOpen = true;
    // The loop runs until both outputs reach end of file, which takes every holder of the write
    // ends to close them, helpers started by the child included.
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
            break;
        }
        // poll skips negative descriptors and reports no events for them, so a closed stream keeps
        // its place and the indexes stay fixed: 0 output, 1 errors, 2 input.
        std::vector<pollfd> fds { { outOpen ? out[0] : -1, POLLIN, 0 }, { errOpen ? err[0] : -1, POLLIN, 0 },
            { inFd, POLLOUT, 0 } };
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up without data arrives as
            // POLLHUP, and the read then returns 0, which marks the stream as closed.
            if (fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0)
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                (i == 0 ? outOpen : errOpen) = false;
        }
        if (inFd >= 0 && fds[2].revents != 0) {
            // The descriptor is non-blocking, so a write may take only part of the input;
            // `written` remembers where the next round goes on.
            const ssize_t sent = ::write(inFd, input.data() + written, input.size() - written);
            if (sent > 0)
                written += static_cast<std::size_t>(sent);
            // A real error, such as EPIPE from a child that closed its input, counts the rest as
            // sent, so the close below follows and the outputs are still read to their end.
            if (sent < 0 && errno != EAGAIN && errno != EINTR)
                written = input.size();
            if (written == input.size()) {
                ::close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0)
        ::close(inFd);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    // Collects the child even after a kill, so it does not stay behind as a zombie. A timed-out
    // command reports 128 + 9 = 137.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    result.exitCode = result.timedOut ? 128 + SIGKILL : exit_status(status);
    return result;
}

Program::Program(ProgramOptions options)
    : options_(std::move(options))
{
    ignore_broken_pipes();
    // Without a name the logs are called after the program's file: "/usr/bin/foo" gives "foo.out"
    // and "foo.err".
    if (options_.name.empty())
        options_.name = options_.command.empty()
            ? "program"
            : std::filesystem::path(options_.command[0]).filename().string();
    std::filesystem::create_directories(options_.logDirectory);
    outFile_ = options_.logDirectory / (options_.name + ".out");
    errFile_ = options_.logDirectory / (options_.name + ".err");

    SpawnSetup setup;
    int in[2] = { -1, -1 };
    if (options_.pipeStdin) {
        if (::pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe for " + options_.name);
        setup.dup(in[0], STDIN_FILENO);
    } else {
        setup.open(STDIN_FILENO, "/dev/null", O_RDONLY);
    }
    // The child opens its logs itself before exec. O_TRUNC empties what an earlier program of the
    // same name left, and O_APPEND puts each write at the current end of the file.
    setup.open(STDOUT_FILENO, outFile_.string(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    setup.open(STDERR_FILENO, errFile_.string(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    try {
        pid_ = setup.spawn(options_.command, options_.environment, options_.unset);
    } catch (...) {
        if (in[0] >= 0) {
            ::close(in[0]);
            ::close(in[1]);
        }
        throw;
    }
    // Closing the read end here leaves the child's side as the reader, so a later send() to a
    // program that has gone fails and does not fill the pipe unnoticed.
    if (in[0] >= 0) {
        ::close(in[0]);
        stdinFd_ = in[1];
    }
}

Program::~Program()
{
    stop();
}

// WNOHANG returns at once, with 0 while the child lives. Once the status is stored waitpid is not
// called again, because a reaped pid no longer belongs to this child.
bool Program::running()
{
    if (status_)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_)
        status_ = exit_status(status);
    return !status_;
}

// Each check goes through running(), which fills status_ when the program ends; after a timeout
// status_ is still empty and is returned that way.
std::optional<int> Program::waitForExit(std::chrono::milliseconds timeout)
{
    wait_until([this] { return !running(); }, timeout, 10ms);
    return status_;
}

// Input is closed first, so a program waiting on it sees the end. A program that has already ended
// gets no signal, and a second call just returns the stored status.
int Program::stop(std::chrono::milliseconds grace)
{
    closeStdin();
    if (running()) {
        ::kill(-pid_, SIGTERM);
        if (!waitForExit(grace)) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
            status_ = exit_status(status);
        }
    }
    return *status_;
}

// Loops because a pipe may accept only part of the text, and blocks while the pipe is full. An
// interrupted write is repeated.
void Program::send(const std::string& text)
{
    if (stdinFd_ < 0)
        throw std::runtime_error(options_.name + " has no standard input to write to");
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(stdinFd_, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error("cannot write to " + options_.name + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(written);
    }
}

void Program::closeStdin()
{
    if (stdinFd_ >= 0) {
        ::close(stdinFd_);
        stdinFd_ = -1;
    }
}

std::string Program::output() const
{
    return read_file(outFile_);
}

std::string Program::errors() const
{
    return read_file(errFile_);
}

// Reads the whole log again at each check, so text printed before the call counts too.
bool Program::waitForOutput(std::string_view needle, std::chrono::milliseconds timeout) const
{
    return wait_until([&] { return output().find(needle) != std::string::npos; }, timeout);
}

std::string Program::tail(std::size_t bytes) const
{
    // Marks shortened text with dots: with `bytes` 4, "abcdef" becomes "...cdef", while "abcd"
    // stays whole.
    const auto last = [bytes](std::string text) {
        return text.size() > bytes ? "..." + text.substr(text.size() - bytes) : text;
    };
    return "--- " + options_.name + " stdout:\n" + last(output()) + "\n--- " + options_.name + " stderr:\n"
        + last(errors()) + "\n";
}

} // namespace qoru::e2e
