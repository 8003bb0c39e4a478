// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SignInRedirect.h"

#include <algorithm>
#include <string_view>

namespace qoru::vael::ui {

namespace {

    // Unreserved and percent-encoded characters and the query's own separators; no '#', '/', '@',
    // ':', blanks or control characters.
    bool query_character(char c)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;
        return std::string_view("-._~%+=&").find(c) != std::string_view::npos;
    }

} // namespace

std::optional<std::string> sign_in_redirect(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return std::nullopt;
    const std::string& url = arguments.front();
    const std::string_view prefix = signInRedirectPrefix;
    // The length limit counts the prefix too. The prefix ends in "?", so what follows it is the
    // query.
    if (url.size() > signInRedirectMaximumLength || !url.starts_with(prefix))
        return std::nullopt;
    const std::string_view query = std::string_view(url).substr(prefix.size());
    if (!std::all_of(query.begin(), query.end(), query_character))
        return std::nullopt;

    int codes = 0;
    int states = 0;
    std::size_t start = 0;
    // "<=" also visits the empty pair after a trailing "&". For "code=a&state=b" (14 characters)
    // the first pair ends at 6, the second starts at 7 and ends at 14, and start becomes 15, which
    // ends the loop.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        // "code=" has its "=" at 4 and a size of 5, so it has no value; a bare "code" has no "="
        // and becomes the key whole.
        const bool hasValue = equals != std::string_view::npos && equals + 1 < pair.size();
        if (key == "code" || key == "state") {
            if (!hasValue)
                return std::nullopt;
            ++(key == "code" ? codes : states);
        }
        start = end + 1;
    }
    // Repeats are refused as well as gaps: "code=a&code=b&state=c" counts two codes.
    if (codes != 1 || states != 1)
        return std::nullopt;
    return url;
}

} // namespace qoru::vael::ui
