// SPDX-License-Identifier: GPL-3.0-or-later
// The version parser on arbitrary text, as the amplifier's firmware-version report carries it. It
// must never throw; the text it writes must read back to the same version; and a plain dotted text
// of up to four groups of at most nine digits must read as exactly those numbers.
#include "FuzzSupport.h"
#include "base/Version.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fault(const char* what)
{
    qoru::fuzz::fault("version", what);
}

// The groups of a text made only of digits and single dots ("1.20.3"), or nothing for any other.
std::vector<std::uint32_t> plain_groups(const std::string& text)
{
    std::vector<std::uint32_t> groups;
    std::string digits;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (digits.empty() || digits.size() > 9 || groups.size() == 4) {
                return {};
            }
            groups.push_back(static_cast<std::uint32_t>(std::stoul(digits)));
            digits.clear();
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits.push_back(text[i]);
        } else {
            return {};
        }
    }
    return groups;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    qoru::Version version;
    try {
        version = qoru::Version(text);
    } catch (...) {
        fault("parsing threw");
    }

    const std::string written = version.string();
    const qoru::Version back(written);
    if (back != version || back.string() != written) {
        fault("the written version does not read back to itself");
    }

    const auto groups = plain_groups(text);
    if (!groups.empty()) {
        const std::uint32_t expected[4] = { groups[0], groups.size() > 1 ? groups[1] : 0,
            groups.size() > 2 ? groups[2] : 0, groups.size() > 3 ? groups[3] : 0 };
        if (version.major != expected[0] || version.minor != expected[1] || version.patch != expected[2]
            || version.build != expected[3]) {
            fault("a plain dotted version reads as other numbers");
        }
    }
    return 0;
}
