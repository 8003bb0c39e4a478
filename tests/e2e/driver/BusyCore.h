// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qoru::e2e {

/// A loaded machine in miniature: one processor core (the last this test may use) kept busy by a
/// program that spins for as long as the object lives. Programs started through launcher() run on that
/// core only, so they get a share of it and are slow and preempted at any moment, as on a machine under
/// load, without loading the rest of the machine. Needs taskset (util-linux).
class BusyCore {
public:
    /// Starts the spinning program ("busy.out", ".err" in `logDirectory`); throws std::runtime_error
    /// when it cannot.
    explicit BusyCore(const std::filesystem::path& logDirectory);

    /// The words to put in front of a command so that it runs on the busy core.
    std::vector<std::string> launcher() const { return { "taskset", "-c", core_ }; }

private:
    std::string core_;
    std::unique_ptr<Program> spinner_;
};

} // namespace qoru::e2e
