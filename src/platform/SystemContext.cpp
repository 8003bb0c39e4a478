// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemContext.h"

#include <fstream>
#include <sstream>
#include <sys/utsname.h>

namespace qoru::segment::context {

namespace {

// Supplies the system's name and version text. The version comes from the first os-release file
// that opens: its text is cut into lines, the PRETTY_NAME value is unquoted, and uname's text
// stands in when that leaves nothing. Parsing takes any text and touches no file; only the
// finished version is kept.
std::string unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front()) {
        const char quote = value.front();
        value = value.substr(1, value.size() - 2);
        if (quote == '\'') {
            return std::string(value); // single quotes take everything literally
        }
    }
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The backslash goes and the next character stays, whatever it is; a lone backslash at the
        // end is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        result += value[i];
    }
    return result;
}

std::string read_os_release()
{
    // The second path is tried only if the first cannot be opened, not if it lacks PRETTY_NAME.
    for (const char* path : { "/etc/os-release", "/usr/lib/os-release" }) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    return {};
}

std::string kernel_version()
{
    utsname names {};
    if (::uname(&names) != 0) {
        return {};
    }
    return std::string(names.sysname) + " " + names.release;
}

} // namespace

std::string os_name()
{
    return "Linux";
}

std::string os_version()
{
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static const std::string version = [] {
        auto pretty = pretty_name_from_os_release(read_os_release());
        return pretty.empty() ? kernel_version() : pretty;
    }();
    return version;
}

std::string pretty_name_from_os_release(std::string_view text)
{
    static constexpr std::string_view key = "PRETTY_NAME=";
    std::string result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // npos + 1 wraps to 0, so without this test a last line with no newline would be read for
        // ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (line.starts_with(key)) {
            result = unquote(line.substr(key.size())); // the last assignment wins, as in a shell
        }
    }
    return result;
}

} // namespace qoru::segment::context
