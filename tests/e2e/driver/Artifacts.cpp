// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Artifacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qoru::e2e {

// Each call deletes what an earlier run or call left for the same test, so call it once per test
// and keep the path.
std::filesystem::path test_output_directory()
{
    const char* base = std::getenv("VAEL_E2E_OUTPUT");
    std::error_code error;
    // Unset and empty both fall back to "output" beside the executable; if the link can't be read,
    // that becomes relative to the working directory.
    std::filesystem::path root = base != nullptr && *base != '\0'
        ? std::filesystem::path(base)
        : std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "output";
    std::string name = "no-test";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would nest directories.
    std::replace(name.begin(), name.end(), '/', '-');
    const std::filesystem::path directory = root / name;
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

StepShots::StepShots(std::filesystem::path directory)
    : directory_(std::move(directory))
{
}

std::filesystem::path StepShots::save(const Screenshot& shot, const std::string& step)
{
    std::string clean = step;
    std::replace_if(
        clean.begin(), clean.end(),
        [](char c) {
            return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                || c == '_');
        },
        '_');
    // Counting from 1 keeps repeated steps apart: a second shot, "main-window", becomes
    // "02-main-window.png". Names sort in order taken up to 99.
    const std::string number = std::to_string(++taken_);
    const auto path = directory_ / ((number.size() < 2 ? "0" : "") + number + "-" + clean + ".png");
    shot.savePng(path);
    return path;
}

} // namespace qoru::e2e
