// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace qoru {

/// A dotted version number of four unsigned components, most significant first, compared
/// component by component as numbers (2.1.10 > 2.1.9; 2.1.4 == 2.1.4.0). A value type.
///
/// The components are plain fields and deliberately have no accessor functions: glibc's
/// <sys/sysmacros.h> defines function-like macros named major() and minor().
class Version {
public:
    Version() = default;

    /// Parses leniently: an unsigned decimal number (leading white space skipped), then up to three
    /// more, each after one separator character of any kind ("2-1-4" is 2.1.4.0). The first read
    /// that fails ends the parse and leaves that component and the later ones 0; text after the
    /// fourth component is ignored. Never throws: text that is no version (empty, "v1.2.3") gives
    /// 0.0.0.0, and the raw text is then logged so a firmware check against it can be traced.
    explicit Version(const std::string& text);

    /// All four components in decimal joined by dots, e.g. "2.1.4.0".
    std::string string() const;

    friend auto operator<=>(const Version&, const Version&) = default;
    friend bool operator==(const Version&, const Version&) = default;

    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::uint32_t build = 0;
};

} // namespace qoru
