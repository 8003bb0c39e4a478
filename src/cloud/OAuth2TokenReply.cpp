// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/OAuth2TokenReply.h"

#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2Secrets.h"
#include "cloud/OAuth2Strings.h"

#include <cpprest/asyncrt_utils.h>

#include <cmath>
#include <sstream>

namespace qoru::connect::oauth2 {

namespace strings = details::oauth2_strings;

namespace {

// Turns a token endpoint's JSON reply into a token, or throws. The access token and the token type
// are checked first, so a reply refused there never reaches the optional fields. The lifetime has
// its own conversion because it may arrive as text or as a number. The token is built locally and
// returned last, so a failure leaves the caller with no half-filled value.
std::int64_t parse_expires_in(const web::json::value& value)
{
    if (value.is_string()) {
        std::istringstream stream(value.as_string());
        // Makes text without a leading number throw instead of yielding 0. Reading stops at the
        // first character that does not fit, so "3600s" gives 3600.
        stream.exceptions(std::ios::failbit | std::ios::badbit);
        std::int64_t seconds = 0;
        stream >> seconds;
        return seconds;
    }
    // Any other type than a number throws the JSON library's type error here.
    const web::json::number& number = value.as_number();
    // Whole numbers skip the double, which cannot hold every integer above 2^53. A value such as
    // 3599.9 takes the path below and becomes 3599.
    if (number.is_int64()) {
        return number.to_int64();
    }
    const double seconds = number.to_double();
    // Truncated towards zero; a value no 64-bit count can hold is a bad reply, not undefined behaviour.
    if (!std::isfinite(seconds) || seconds <= -9223372036854775808.0 || seconds >= 9223372036854775808.0) {
        throw oauth2_exception("response json has an 'expires_in' out of range.");
    }
    return static_cast<std::int64_t>(seconds);
}

} // namespace

oauth2_token parse_token_reply(const web::json::value& reply, const std::string& requested_scope)
{
    oauth2_token token;
    if (!reply.has_string_field(strings::access_token)) {
        throw oauth2_exception("response json contains no 'access_token': " + redacted_json_text(reply));
    }
    token.access_token = reply.at(strings::access_token).as_string();

    // A type that is present but not a string also counts as bearer. A received "Bearer" passes
    // the check and keeps its spelling.
    token.token_type = reply.has_string_field(strings::token_type) ? reply.at(strings::token_type).as_string()
                                                                   : strings::bearer;
    if (!utility::details::str_iequal(token.token_type, strings::bearer)) {
        throw oauth2_exception(
            "only 'token_type=bearer' access tokens are currently supported: " + redacted_json_text(reply));
    }

    if (reply.has_string_field(strings::refresh_token)) {
        token.refresh_token = reply.at(strings::refresh_token).as_string();
    }
    // Tests for presence, not for a string, so a null lifetime reaches the conversion and throws
    // rather than counting as absent.
    if (reply.has_field(strings::expires_in)) {
        token.expires_in = parse_expires_in(reply.at(strings::expires_in));
    }
    token.scope
        = reply.has_string_field(strings::scope) ? reply.at(strings::scope).as_string() : requested_scope;
    return token;
}

} // namespace qoru::connect::oauth2
