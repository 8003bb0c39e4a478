// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/XdgOpenLauncher.h"

#include "base/LogEscape.h"

#include <juce_core/juce_core.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace qoru::vael::ui {

namespace {

// Whether an executable of that name is in one of PATH's folders, as execvp would find it.
bool on_path(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (true) {
        const auto end = folders.find(':');
        std::string folder(folders.substr(0, end));
        // An empty entry means the current folder.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string_view::npos)
            return false;
        folders.remove_prefix(end + 1);
    }
}

// Only web pages go to the browser: `xdg-open` would also open a local file, a folder or the handler
// of any other scheme, and take a leading "-" for an option of its own.
bool is_web_address(std::string_view url)
{
    const auto starts = [url](std::string_view scheme) {
        return url.size() > scheme.size()
            && std::equal(scheme.begin(), scheme.end(), url.begin(),
                [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
    };
    return starts("https://") || starts("http://");
}

} // namespace

XdgOpenLauncher::XdgOpenLauncher() = default;

XdgOpenLauncher::~XdgOpenLauncher()
{
    reapEnded();
}

bool XdgOpenLauncher::open(const std::string& url)
{
    reapEnded();
    if (!is_web_address(url)) {
        SPDLOG_WARN("Not a web page, not opened: \"{}\"", log_escape(url.substr(0, url.find_first_of("?#"))));
        return false;
    }
    // Started through a program that is not there, the child would only fail after the fork.
    if (!on_path(program))
        return false;
    auto process = std::make_unique<juce::ChildProcess>();
    juce::StringArray arguments;
    arguments.add(program);
    arguments.add(juce::String::fromUTF8(url.data(), static_cast<int>(url.size())));
    // No output is read: the child's standard output and error go to /dev/null.
    if (!process->start(arguments, 0))
        return false;
    started_.push_back(std::move(process));
    return true;
}

void XdgOpenLauncher::reapEnded()
{
    // isRunning() collects the exit status of a child that has ended.
    started_.erase(
        std::remove_if(started_.begin(), started_.end(),
            [](const std::unique_ptr<juce::ChildProcess>& process) { return !process->isRunning(); }),
        started_.end());
}

} // namespace qoru::vael::ui
