// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qoru::testing {

/// A program run by a test, with its standard input, output and error on pipes. Killed (SIGKILL) and
/// reaped when the object goes, if still running.
class ChildProcess {
public:
    struct Options {
        std::optional<uid_t> user; ///< run as this user and group id (needs root)
    };

    /// Starts `arguments[0]` (an absolute path) with the arguments. Throws when it cannot start.
    explicit ChildProcess(std::vector<std::string> arguments, Options options = {});
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }

    /// The next line of its output (without the newline); none at the deadline or at the end.
    std::optional<std::string> readLine(std::chrono::milliseconds patience = std::chrono::seconds(10));

    /// Closes its standard input.
    void closeInput();

    /// Its exit status (the code, or 128 + the signal), once it ends; none at the deadline.
    std::optional<int> wait(std::chrono::milliseconds patience = std::chrono::seconds(10));

    /// Everything it wrote to its error output so far, once it has ended or the pipe is empty.
    std::string errorOutput();

    void kill();

private:
    pid_t child = -1;
    int input = -1;
    int output = -1;
    int error = -1;
    std::string pending;
    std::optional<int> status;
};

} // namespace qoru::testing
