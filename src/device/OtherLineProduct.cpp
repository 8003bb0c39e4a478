// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/OtherLineProduct.h"

#include <cstdlib>
#include <string_view>

namespace qoru {

namespace {

// Decodes UTF-8 to code points; a malformed sequence becomes U+FFFD so it can never match a
// product string by accident.
std::wstring decode_utf8(std::string_view text)
{
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence, such as a stray continuation byte.
        const int extra = lead < 0x80 ? 0
            : (lead >> 5) == 0x6      ? 1
            : (lead >> 4) == 0xE      ? 2
            : (lead >> 3) == 0x1E     ? 3
                                      : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        // For C3 A9, 3 shifted left by 6 and joined with 0x29 gives U+00E9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(L'\uFFFD');
            // Skips only the lead, so the byte that broke the sequence is examined again as a
            // possible start.
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace

std::wstring other_line_product_string()
{
    const char* text = std::getenv("VAEL_OTHER_LINE_PRODUCT");
    if (!text || !*text)
        return default_other_line_product_string;
    return decode_utf8(text);
}

} // namespace qoru
