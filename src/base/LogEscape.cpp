// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LogEscape.h"

namespace qoru {

// Appends each byte of the text either unchanged or as its escape, so the result is never shorter
// than the input; because backslashes are doubled, an escape can't be confused with the same
// characters in the text.
std::string log_escape(std::string_view text)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xe9 is negative and would index outside the digit
        // table.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            if (byte >= 0x20 && byte < 0x7f) {
                escaped += c;
            } else {
                escaped += "\\x";
                escaped += digits[byte >> 4];
                escaped += digits[byte & 0x0f];
            }
        }
    }
    return escaped;
}

} // namespace qoru
