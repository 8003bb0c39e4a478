// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace qoru::e2e {

/// Environment variables to set for a child, over the test's own environment.
using Environment = std::map<std::string, std::string>;

/// `base` with every entry of `more` set over it.
Environment merged(Environment base, const Environment& more);

/// What a finished command printed and how it ended.
struct CommandResult {
    int exitCode = -1; ///< the exit status; 128 + the signal for a command ended by one; -1 when it
                       ///< could not start
    bool timedOut = false; ///< killed at the time limit
    std::string out;
    std::string err;

    bool succeeded() const { return exitCode == 0 && !timedOut; }
};

/// Runs `command` (argv[0] looked up on PATH) to its end with `environment` set and `input` on its
/// standard input, killing it at `timeout`. Never throws for the command's own failure.
CommandResult run_command(const std::vector<std::string>& command, const Environment& environment = {},
    std::chrono::milliseconds timeout = std::chrono::seconds(10), const std::string& input = {});

/// Whether an executable of that name is on PATH.
bool on_path(const std::string& name);
/// Those of `names` that are not on PATH, in order.
std::vector<std::string> not_on_path(std::initializer_list<const char*> names);

struct ProgramOptions {
    std::vector<std::string> command; ///< argv; argv[0] is looked up on PATH
    Environment environment; ///< set over the test's environment
    std::vector<std::string> unset; ///< removed from it
    /// Standard output and error go to "<logDirectory>/<name>.out" and ".err"; created when missing.
    std::filesystem::path logDirectory;
    std::string name;
    bool pipeStdin = false; ///< send() writes to its standard input; otherwise it reads /dev/null
};

/// A program started in its own process group, its output kept in log files so a failed test can
/// show it and the test can wait for lines. The destructor stops it (see stop()).
///
/// Threads: one thread (the test's).
class Program {
public:
    /// Starts it; throws std::runtime_error when it cannot be started.
    explicit Program(ProgramOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& name() const { return options_.name; }

    /// Whether it still runs (reaps it when it has ended).
    bool running();
    /// Waits at most `timeout` for its end; its exit status (128 + signal), or nothing while it runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    /// SIGTERM to its process group, then SIGKILL after `grace`; its exit status.
    int stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

    /// Writes to its standard input (pipeStdin only); throws when it cannot.
    void send(const std::string& text);
    void closeStdin();

    std::string output() const;
    std::string errors() const;
    /// Waits at most `timeout` until its standard output holds `needle`.
    bool waitForOutput(std::string_view needle, std::chrono::milliseconds timeout) const;
    const std::filesystem::path& outputFile() const { return outFile_; }
    const std::filesystem::path& errorFile() const { return errFile_; }

    /// The last `bytes` of both logs, for a failure message.
    std::string tail(std::size_t bytes = 4000) const;

private:
    ProgramOptions options_;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
    pid_t pid_ = -1;
    std::optional<int> status_;
    int stdinFd_ = -1;
};

} // namespace qoru::e2e
