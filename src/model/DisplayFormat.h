// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::model {

/// Number formatting for parameter texts. Formats come from DSP-unit definitions, i.e. from data,
/// so they are never handed to the formatter unchecked: a usable format has exactly one floating
/// conversion (f F e E g G a A) with only flags, a decimal width and a decimal precision (no '*',
/// no length modifier, no positional argument); any other text, "%%" included, is literal.
/// Stateless; any thread.
class DisplayFormat {
public:
    DisplayFormat() = delete;

    /// The longest text a formatted number gives; longer results are cut.
    static constexpr std::size_t kMaxLength = 15;

    /// The format used in place of one that is not usable.
    static constexpr const char* kFallback = "%f";

    static bool isUsable(const char* format);
    static bool isUsable(const std::string& format) { return isUsable(format.c_str()); }

    /// `format` when usable, else kFallback with a warning naming `where` (a control id): call
    /// once when a definition is read.
    static std::string checked(const std::string& format, const std::string& where);

    /// `value` formatted with `format` (kFallback when it is not usable, silently), cut to
    /// kMaxLength characters. Formats into a fixed buffer; never reads or writes beyond it.
    static std::string format(double value, const char* format);
    static std::string format(double value, const std::string& fmt) { return format(value, fmt.c_str()); }
};

} // namespace qoru::vael::model
