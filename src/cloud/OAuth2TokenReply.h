// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/OAuth2Token.h"

#include <cpprest/json.h>

#include <string>

namespace qoru::connect::oauth2 {

/// The token in a token endpoint's JSON reply. "access_token" must be a string and the type (a string
/// "token_type", else "bearer") bearer in any letter case; "refresh_token" and "scope" are taken when
/// they are strings (the scope otherwise is `requested_scope`); "expires_in" is a number (truncated
/// towards zero) or a text starting with a decimal number, -1 when absent.
///
/// Throws oauth2_exception for a missing access token, another token type or a lifetime beyond 64
/// bits; the texts quote the reply with every secret redacted (redacted_json_text). A text lifetime
/// that is no number throws the stream's failure, a lifetime of another JSON type the JSON library's
/// type error. Stateless; any thread.
oauth2_token parse_token_reply(const web::json::value& reply, const std::string& requested_scope);

} // namespace qoru::connect::oauth2
