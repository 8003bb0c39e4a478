// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DisplayFormat.h"

#include "base/LogEscape.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spdlog/spdlog.h>

namespace qoru::vael::model {

namespace {

// Vets printf-style formats before a double is passed to them. isUsable walks the text and is the
// test behind both checked, which warns when it substitutes, and format, which tests again on
// every call.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool DisplayFormat::isUsable(const char* format)
{
    if (format == nullptr) {
        return false;
    }
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        // For "%%" the loop's own increment steps over the second sign; a lone "%" at the end
        // leaves p on the terminator and is rejected below.
        ++p;
        if (*p == '%') {
            continue;
        }
        // strchr also matches the terminating NUL, so without the first test the scan would run
        // past the end.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) {
            ++p;
        }
        while (isDigit(*p)) {
            ++p;
        }
        if (*p == '.') {
            ++p;
            while (isDigit(*p)) {
                ++p;
            }
        }
        if (*p == '\0' || std::strchr("fFeEgGaA", *p) == nullptr) {
            return false;
        }
        ++conversions;
    }
    // "%.1f%%" counts one and passes; "dB" counts none, and "%f/%f" counts two, which would make
    // snprintf read a missing argument.
    return conversions == 1;
}

std::string DisplayFormat::checked(const std::string& format, const std::string& where)
{
    // A format with an embedded NUL would be checked only up to it; treat it as unusable.
    if (format.find('\0') == std::string::npos && isUsable(format)) {
        return format;
    }
    // Both texts come from data.
    SPDLOG_WARN("Parameter {}: display format \"{}\" is not a single number conversion; using \"{}\"",
        log_escape(where), log_escape(format), kFallback);
    return kFallback;
}

std::string DisplayFormat::format(double value, const char* format)
{
    const char* const usable = isUsable(format) ? format : kFallback;
    char buffer[kMaxLength + 1];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::snprintf(buffer, sizeof buffer, usable, value);
#pragma GCC diagnostic pop
    if (written < 0) {
        return {};
    }
    // snprintf returns the full length needed, not what fitted: 1e20 with "%f" gives 28, while the
    // buffer holds 15 characters and the NUL.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), kMaxLength));
}

} // namespace qoru::vael::model
