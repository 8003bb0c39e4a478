// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Screenshot.h"

#include <filesystem>
#include <string>

namespace qoru::e2e {

/// The folder for the screenshots and logs of the GoogleTest test that runs now:
/// "$VAEL_E2E_OUTPUT/<suite>.<test>" ('/' of parameterised names made '-'), emptied and made again.
/// CTest sets VAEL_E2E_OUTPUT to the build tree's "tests/e2e/output"; without it, "output" beside the
/// test program (the same folder for a test program of tests/e2e).
std::filesystem::path test_output_directory();

/// Screenshots of a test's steps, numbered in the order they were taken: "01-<step>.png", ...
class StepShots {
public:
    explicit StepShots(std::filesystem::path directory);

    /// Writes `shot` as the next step's picture; its path. `step` may hold letters, digits, '-' and
    /// '_' (anything else becomes '_').
    std::filesystem::path save(const Screenshot& shot, const std::string& step);

private:
    std::filesystem::path directory_;
    int taken_ = 0;
};

} // namespace qoru::e2e
