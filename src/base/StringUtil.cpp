// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/StringUtil.h"

#include <stdexcept>

namespace qoru::string {

namespace {

// Own ASCII predicates rather than <cctype>: those depend on the global locale and are
// undefined for negative chars, and bytes of UTF-8 text are negative chars here.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char toUpper(char c)
{
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

char toLower(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string to_title_case(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    bool startOfWord = true;
    for (const char c : text) {
        if (isSpace(c)) {
            startOfWord = true;
            result += c;
        } else if (isLower(c) || isUpper(c) || isDigit(c)) {
            result += startOfWord ? toUpper(c) : toLower(c);
            startOfWord = false;
        } else {
            // Other bytes leave startOfWord as it is, so "(abc" gives "(Abc" while the hyphen in
            // "fat-room" starts no new word.
            result += c;
        }
    }
    return result;
}

std::string to_upper_case(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        c = toUpper(c);
    }
    return result;
}

std::string strip_non_ascii(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass this comparison
        // without the cast.
        if (static_cast<unsigned char>(c) < 0x80) {
            result += c;
        }
    }
    return result;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none.
std::size_t utf8_sequence(const std::string& text, std::size_t at)
{
    // Does no bounds check: `at` must lie inside the text, and later bytes may be read only after
    // the length check below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // 0xc0 and 0xc1 could only start overlong forms and 0x80 to 0xbf are continuation bytes, so
    // they fall through to the final else.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80; // no overlong form
        high = lead == 0xed ? 0x9f : 0xbf; // no surrogate
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // After 0xf0, a second byte below 0x90 would encode a value under U+10000, which fits in
        // three bytes.
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The length test must come first, as it keeps byte(1) inside the text. Only the second byte
    // has a lead-dependent range; later ones take the full 0x80 to 0xbf.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string valid_utf8(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_sequence(text, at);
        if (length == 0) {
            // These are the UTF-8 bytes of U+FFFD. Only one input byte is skipped, so the bytes e2
            // 82 41 give two replacements and then "A".
            result += "\xef\xbf\xbd";
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return result;
}

std::string strip_leading_whitespace(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && isSpace(text[begin])) {
        ++begin;
    }
    // For text that is all white space, begin equals the size, and substr then returns an empty
    // string rather than throwing.
    return text.substr(begin);
}

std::string strip_trailing_whitespace(const std::string& text)
{
    std::size_t end = text.size();
    // `end` is one past the last kept character; testing it against 0 first stops end - 1 from
    // wrapping on empty text.
    while (end > 0 && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::string strip_whitespace(const std::string& text)
{
    return strip_leading_whitespace(strip_trailing_whitespace(text));
}

std::string add_trailing_whitespace(const std::string& text, int count)
{
    // Cast to size_t, a negative count would become a huge length.
    if (count < 0) {
        throw std::length_error("qoru::string::add_trailing_whitespace: negative count");
    }
    return text + std::string(static_cast<std::size_t>(count), ' ');
}

std::optional<float> parse_float(const std::string& text)
{
    try {
        // std::stof takes the decimal point from the C locale and also accepts "inf" and "nan", so
        // the result may not be finite.
        return std::stof(text);
    } catch (const std::logic_error&) { // invalid_argument and out_of_range
        return std::nullopt;
    }
}

std::optional<int> parse_int(const std::string& text)
{
    try {
        return std::stoi(text, nullptr, 10);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

std::optional<bool> parse_bool(const std::string& text)
{
    // The whole trimmed text must match: " True " gives true, but "true1" gives empty, unlike the
    // number parsers, which ignore trailing text.
    const std::string word = to_upper_case(strip_whitespace(text));
    if (word == "TRUE") {
        return true;
    }
    if (word == "FALSE") {
        return false;
    }
    return std::nullopt;
}

} // namespace qoru::string
