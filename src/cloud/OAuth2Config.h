// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/OAuth2Token.h"

#include <cpprest/base_uri.h>
#include <cpprest/http_client.h>
#include <cpprest/json.h>
#include <pplx/pplxtasks.h>

#include <functional>
#include <map>
#include <string>

namespace qoru::connect::oauth2 {

/// Receives a token endpoint's JSON reply before it is parsed, also a reply that the parse then refuses.
using token_json_callback = std::function<void(const web::json::value&)>;

/// The OAuth 2.0 configuration of one public client and the token it currently holds: the
/// authorization code grant with a proof key for code exchange (RFC 6749 4.1, RFC 7636 with S256, as
/// RFC 8252 asks of native apps) and the refresh-token grant (RFC 6749 6).
///
/// Threads: no lock of its own. An exchange's last step (callback, parse, set_token) runs on a thread of
/// the HTTP library's pool and writes into this object, so the owner serialises every access and keeps
/// the object alive until the exchange's task has completed. Copies are independent.
///
/// Secrets: the state, the code verifier, the code and the token never appear in an error text or a
/// log line of this class.
class oauth2_config {
public:
    /// Flags: no implicit grant, bearer header, Basic client credentials; an empty token (expires_in -1),
    /// no state and no code verifier yet.
    oauth2_config(std::string client_id, std::string client_secret, std::string auth_endpoint,
        std::string token_endpoint, std::string redirect_uri, std::string scope, std::string user_agent);

    /// The URL to open in the browser: response_type, client_id, redirect_uri, state, code_challenge,
    /// code_challenge_method=S256, then scope when one is set. With `generate_state` a new state and a
    /// new code verifier replace the old ones first (a verifier is also made when there is none yet).
    /// Throws std::runtime_error when the system's random source fails.
    std::string build_authorization_uri(bool generate_state);

    /// The parameters of `redirected_uri` once it is shown to be the redirect of the sign-in in progress:
    /// its scheme, user information, host, port and path are those of redirect_uri(), and its "state" is
    /// the state of the last authorization URL. The parameters are those of the query (of the fragment
    /// with the implicit grant), each name and value decoded once as form data ("+" is a space, then
    /// percent-escapes); a name without "=" is left out and a repeated name keeps its last value.
    /// Throws foreign_redirect, whose text names no state, for any other URI; changes nothing.
    std::map<std::string, std::string> verify_redirect(const web::uri& redirected_uri) const;

    /// Verifies the redirect (verify_redirect) and runs the code exchange with its decoded code and the
    /// code verifier of the last authorization URL; a token next to the code is ignored. A redirect
    /// with a token and no code is refused, since the authorization URL asked for a code and a token
    /// in the redirect proves nothing of this sign-in; only with the implicit grant is the fragment's
    /// "access_token" taken, at once and without calling `on_token_json`. Every refusal is a failed
    /// task with oauth2_exception (foreign_redirect when verify_redirect refuses), never a throw.
    pplx::task<void> token_from_redirected_uri(
        const web::uri& redirected_uri, token_json_callback on_token_json);

    /// The authorization code exchange; sends the code verifier when one was made.
    pplx::task<void> token_from_code(std::string authorization_code, token_json_callback on_token_json);

    /// The refresh exchange with the current token's refresh token (sent empty when there is none).
    pplx::task<void> token_from_refresh(token_json_callback on_token_json);

    const oauth2_token& token() const { return m_token; }
    /// Replaces all five fields of the token.
    void set_token(oauth2_token token) { m_token = std::move(token); }

    const std::string& client_id() const { return m_client_id; }
    const std::string& redirect_uri() const { return m_redirect_uri; }
    /// The state of the last authorization URL; empty before the first.
    const std::string& state() const { return m_state; }

    bool implicit_grant() const { return m_implicit_grant; }
    void set_implicit_grant(bool implicit_grant) { m_implicit_grant = implicit_grant; }
    bool bearer_auth() const { return m_bearer_auth; }
    void set_bearer_auth(bool bearer_auth) { m_bearer_auth = bearer_auth; }
    bool http_basic_auth() const { return m_http_basic_auth; }
    void set_http_basic_auth(bool http_basic_auth) { m_http_basic_auth = http_basic_auth; }
    const std::string& access_token_key() const { return m_access_token_key; }
    void set_access_token_key(std::string key) { m_access_token_key = std::move(key); }
    const web::web_proxy& proxy() const { return m_proxy; }
    void set_proxy(web::web_proxy proxy) { m_proxy = std::move(proxy); }

    /// Adds the current access token to one outgoing request: the header "Authorization" with "Bearer "
    /// and the token, or, without bearer_auth, the query parameter access_token_key(). The token is added
    /// as it is, also when empty.
    void _authenticate_request(web::http::http_request& request) const;

    /// The HTTP library's own OAuth2 configuration carrying only what _authenticate_request() needs (the
    /// access token, bearer_auth, access_token_key), for http_client_config::set_oauth2: every
    /// http_client built with that client configuration then authenticates its requests the same way.
    web::http::oauth2::experimental::oauth2_config client_authentication() const;

private:
    pplx::task<void> _request_token(web::uri_builder& request_body, token_json_callback on_token_json);
    oauth2_token _parse_token_from_json(const web::json::value& reply) const;

    std::string m_client_id;
    std::string m_client_secret;
    std::string m_auth_endpoint;
    std::string m_token_endpoint;
    std::string m_redirect_uri;
    std::string m_scope;
    std::string m_state;
    // The PKCE secret of the last authorization URL; only its challenge leaves before the code exchange.
    std::string m_code_verifier;
    std::string m_user_agent;
    web::web_proxy m_proxy;
    bool m_implicit_grant = false;
    bool m_bearer_auth = true;
    bool m_http_basic_auth = true;
    std::string m_access_token_key = "access_token";
    oauth2_token m_token;
};

} // namespace qoru::connect::oauth2
