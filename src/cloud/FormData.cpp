// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/FormData.h"

#include <cpprest/base_uri.h>

#include <algorithm>

namespace qoru::connect::form {

std::string decode(std::string part)
{
    std::replace(part.begin(), part.end(), '+', ' ');
    return web::uri::decode(part);
}

std::map<std::string, std::string> fields(const std::string& text)
{
    std::map<std::string, std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::size_t equals = text.find('=', start);
        if (equals < end) {
            result[decode(text.substr(start, equals - start))]
                = decode(text.substr(equals + 1, end - equals - 1));
        } else {
            // No field, yet decoded all the same: a text with a bad escape anywhere is no form.
            decode(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

} // namespace qoru::connect::form
