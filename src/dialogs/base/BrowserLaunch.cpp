// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/base/BrowserLaunch.h"

#include "base/LogEscape.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

// Checks the address, starts the launcher as a child process with this process's environment, and
// leaves a detached thread to wait for it. POSIX has the program declare `environ` itself.
extern char** environ;

namespace qoru::vael::ui {

void launch_in_browser(const juce::URL& url)
{
    std::string address = url.toString(true).toStdString();
    // The comparison is case-sensitive and covers the start of the text, so the launcher can't be
    // handed something it would read as an option.
    if (!address.starts_with("https://") && !address.starts_with("http://")) {
        spdlog::warn("not a web address, not opened: {}", qoru::log_escape(address));
        return;
    }
    std::string program = "xdg-open";
    char* const argv[] = { program.data(), address.data(), nullptr };
    pid_t child = 0;
    // The error number is the return value; errno is not used for it.
    const int failure = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failure != 0) {
        spdlog::warn("cannot start the browser launcher: {}", std::strerror(failure));
        return;
    }
    // xdg-open hands the page to the browser and ends; collect it so no zombie is left behind.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so it is repeated on EINTR.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
}

} // namespace qoru::vael::ui
