// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Version.h"

#include "base/LogEscape.h"

#include <limits>
#include <optional>
#include <spdlog/spdlog.h>

namespace qoru {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipSpace(const std::string& text, std::size_t& pos)
{
    while (pos < text.size() && isSpace(text[pos])) {
        ++pos;
    }
}

// One unsigned decimal component; empty (and the position unchanged in meaning) when there is no
// digit or the number does not fit 32 bits, so a failed read never leaves a partial value.
std::optional<std::uint32_t> readComponent(const std::string& text, std::size_t& pos)
{
    skipSpace(text, pos);
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        ++pos;
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// One separator character of any kind, after optional white space.
bool readSeparator(const std::string& text, std::size_t& pos)
{
    skipSpace(text, pos);
    if (pos >= text.size()) {
        return false;
    }
    ++pos;
    return true;
}

} // namespace

Version::Version(const std::string& text)
{
    std::uint32_t* const components[] = { &major, &minor, &patch, &build };
    std::size_t pos = 0;
    for (std::size_t i = 0; i < std::size(components); ++i) {
        if (i > 0 && !readSeparator(text, pos)) {
            break;
        }
        const auto component = readComponent(text, pos);
        if (!component) {
            break;
        }
        *components[i] = *component;
    }
    if (*this == Version {}) {
        // The text comes from the amplifier.
        SPDLOG_INFO("Version text \"{}\" reads as 0.0.0.0", log_escape(text));
    }
}

std::string Version::string() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "."
        + std::to_string(build);
}

} // namespace qoru
