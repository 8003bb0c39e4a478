// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

/// Text helpers for preset names, typed parameter entry and view labels. Every function returns a
/// new value and leaves its argument unchanged. White space, letters and digits are the ASCII
/// classes of the classic locale; a byte of 0x80 or above belongs to none of them (UTF-8 is
/// handled byte by byte). Stateless; any thread.
namespace qoru::string {

/// Upper-cases the first letter or digit of every white-space separated word, lower-cases the
/// rest: "fat-room echo" gives "Fat-room Echo", "12AB" gives "12ab".
std::string to_title_case(const std::string& text);

/// Every ASCII lower-case letter upper-cased; every other byte unchanged.
std::string to_upper_case(const std::string& text);

/// Every byte of 0x80 or above removed (so every byte of a multi-byte UTF-8 character goes).
std::string strip_non_ascii(const std::string& text);

/// The text as valid UTF-8 (RFC 3629): every byte that does not start a well-formed sequence, or
/// starts one that is cut short, overlong, a surrogate or beyond U+10FFFF, is replaced by U+FFFD;
/// valid text is returned unchanged.
std::string valid_utf8(const std::string& text);

/// Leading space, tab, line feed, vertical tab, form feed and carriage return removed.
std::string strip_leading_whitespace(const std::string& text);

/// Trailing white space removed.
std::string strip_trailing_whitespace(const std::string& text);

/// White space removed from both ends.
std::string strip_whitespace(const std::string& text);

/// `count` spaces appended. Throws std::length_error when `count` is negative.
std::string add_trailing_whitespace(const std::string& text, int count);

/// The number at the start of the text as std::stof reads it (leading white space skipped, the
/// rest ignored); empty when there is no number there or it is out of range.
std::optional<float> parse_float(const std::string& text);

/// The base-10 integer at the start of the text as std::stoi reads it; empty when there is none
/// or it is out of range.
std::optional<int> parse_int(const std::string& text);

/// "true" or "false" in any case, white space around ignored; empty for any other text.
std::optional<bool> parse_bool(const std::string& text);

} // namespace qoru::string
