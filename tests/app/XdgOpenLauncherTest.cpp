// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's browser launcher with a stand-in `xdg-open` first on PATH that writes down the
// arguments it was given.
#include "app/XdgOpenLauncher.h"

#include "../base/ScopedEnv.h"
#include "../platform/ScratchDirectory.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qoru::vael::ui {
namespace {

using testing::pump_until;

class BrowserLaunch : public ::testing::Test {
protected:
    BrowserLaunch()
    {
        const auto program = scratch.path() / XdgOpenLauncher::program;
        {
            std::ofstream script(program);
            // One argument per line after their count; written whole, then renamed. Every run is also
            // added to a log.
            script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$0.all\"\n"
                   << "printf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    std::filesystem::path argsFile() const
    {
        return scratch.path() / (std::string(XdgOpenLauncher::program) + ".args");
    }

    std::string received(const char* suffix = ".args") const
    {
        std::ifstream in(scratch.path() / (std::string(XdgOpenLauncher::program) + suffix));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    qoru::testing::ScratchDirectory scratch { "vael-browser" };
};

TEST_F(BrowserLaunch, TheUrlIsOneArgumentThatNoShellReads)
{
    const std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    const qoru::testing::ScopedEnv path("PATH", (scratch.path().string() + ":" + old).c_str());
    const auto marker = scratch.path() / "ran";
    // Quotes, a command substitution, back quotes, a separator and blanks: a shell would run `touch`.
    const std::string url = "https://signin.example.invalid/login?a=\"$(touch " + marker.string()
        + ")\"&b=`touch " + marker.string() + "`;touch " + marker.string() + " &c='x y'";

    XdgOpenLauncher launcher;
    ASSERT_TRUE(launcher.open(url));
    ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(argsFile()); }));
    EXPECT_EQ(received(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(BrowserLaunch, OnlyWebPagesAreHandedOn)
{
    const std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    const qoru::testing::ScopedEnv path("PATH", (scratch.path().string() + ":" + old).c_str());
    XdgOpenLauncher launcher;
    // A local file, another scheme's handler, an option of xdg-open's own, nothing at all.
    for (const std::string refused :
        { "file:///etc/passwd", "talsenvael://loggedin?code=x", "--manual", "https://", "" }) {
        EXPECT_FALSE(launcher.open(refused)) << refused;
    }
    ASSERT_TRUE(launcher.open("HTTP://signin.example.invalid/"));
    ASSERT_TRUE(pump_until([&] { return std::filesystem::exists(argsFile()); }));
    // The program ran once, for the web page.
    EXPECT_EQ(received(".all"), "1\nHTTP://signin.example.invalid/\n");
}

TEST_F(BrowserLaunch, FailsWhenNoXdgOpenIsOnPath)
{
    const qoru::testing::ScratchDirectory empty("vael-no-browser");
    const qoru::testing::ScopedEnv path("PATH", empty.path().c_str());
    XdgOpenLauncher launcher;
    EXPECT_FALSE(launcher.open("https://signin.example.invalid/login"));
}

} // namespace
} // namespace qoru::vael::ui
