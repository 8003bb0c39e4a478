// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

/// The parameter and field names of the OAuth 2.0 protocol (RFC 6749) and of its proof key for code
/// exchange (RFC 7636), each constant equal to its own name.
namespace qoru::connect::oauth2::details::oauth2_strings {

inline const std::string access_token = "access_token";
inline const std::string authorization_code = "authorization_code";
inline const std::string bearer = "bearer";
inline const std::string client_id = "client_id";
inline const std::string client_secret = "client_secret";
inline const std::string code = "code";
inline const std::string code_challenge = "code_challenge";
inline const std::string code_challenge_method = "code_challenge_method";
inline const std::string code_verifier = "code_verifier";
inline const std::string expires_in = "expires_in";
inline const std::string grant_type = "grant_type";
inline const std::string id_token = "id_token";
inline const std::string redirect_uri = "redirect_uri";
inline const std::string refresh_token = "refresh_token";
inline const std::string response_type = "response_type";
inline const std::string scope = "scope";
inline const std::string state = "state";
inline const std::string token = "token";
inline const std::string token_type = "token_type";

} // namespace qoru::connect::oauth2::details::oauth2_strings
