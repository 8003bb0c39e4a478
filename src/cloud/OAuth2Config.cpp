// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/OAuth2Config.h"

#include "cloud/ClientConfig.h"
#include "cloud/FormData.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2Secrets.h"
#include "cloud/OAuth2Strings.h"
#include "cloud/OAuth2TokenReply.h"

#include <cpprest/asyncrt_utils.h>

#include <memory>
#include <vector>

namespace qoru::connect::oauth2 {

namespace strings = details::oauth2_strings;

namespace {

// Takes one client through an OAuth2 sign-in, from the URL the browser opens to the stored token.
// build_authorization_uri() leaves a state and a PKCE verifier in the object, verify_redirect()
// admits a redirect that brings that state back, and token_from_redirected_uri() then trades its
// code and the verifier for a token. The redirect must therefore be handled by the object that
// built the URL, or by a copy made afterwards. Code exchange and refresh both end in
// _request_token(), which posts the form and stores the parsed reply.
constexpr std::size_t state_length = 32;
// RFC 7636 asks for 43 to 128 unreserved characters; 64 alphanumerics carry about 380 bits.
constexpr std::size_t code_verifier_length = 64;

} // namespace

// Nothing is parsed here: a malformed authorization endpoint or redirect URI shows up when
// build_authorization_uri() or verify_redirect() parses it.
oauth2_config::oauth2_config(std::string client_id, std::string client_secret, std::string auth_endpoint,
    std::string token_endpoint, std::string redirect_uri, std::string scope, std::string user_agent)
    : m_client_id(std::move(client_id))
    , m_client_secret(std::move(client_secret))
    , m_auth_endpoint(std::move(auth_endpoint))
    , m_token_endpoint(std::move(token_endpoint))
    , m_redirect_uri(std::move(redirect_uri))
    , m_scope(std::move(scope))
    , m_user_agent(std::move(user_agent))
{
}

// Without generate_state an existing state and verifier are reused, so the new URL belongs to the
// same sign-in; with it, redirects of earlier URLs stop matching.
std::string oauth2_config::build_authorization_uri(bool generate_state)
{
    const std::string& response_type = m_implicit_grant ? strings::token : strings::code;
    web::uri_builder builder(m_auth_endpoint);
    builder.append_query(strings::response_type, response_type);
    builder.append_query(strings::client_id, m_client_id);
    builder.append_query(strings::redirect_uri, m_redirect_uri);
    if (generate_state || m_code_verifier.empty()) {
        // Made together so that the challenge of this URL always belongs to the state it carries.
        std::string verifier = random_alphanumeric(code_verifier_length);
        // Both random strings are drawn before the verifier is stored, so an exception from either
        // draw leaves the previous state and verifier paired.
        if (generate_state) {
            m_state = random_alphanumeric(state_length);
        }
        m_code_verifier = std::move(verifier);
    }
    builder.append_query(strings::state, m_state);
    // Only the hash travels through the browser; the verifier itself is first sent in
    // token_from_code().
    builder.append_query(strings::code_challenge, pkce_s256_challenge(m_code_verifier));
    builder.append_query(strings::code_challenge_method, std::string("S256"));
    if (!m_scope.empty()) {
        builder.append_query(strings::scope, m_scope);
    }
    return builder.to_string();
}

std::map<std::string, std::string> oauth2_config::verify_redirect(const web::uri& redirected_uri) const
{
    // Parsed URIs hold scheme and host in lower case and an empty path as "/".
    const web::uri expected(m_redirect_uri);
    // Query and fragment are left out of the comparison because the reply's parameters arrive
    // there. Port 8081 instead of 8080, or path "/cb/" instead of "/cb", is refused.
    if (redirected_uri.scheme() != expected.scheme() || redirected_uri.user_info() != expected.user_info()
        || redirected_uri.host() != expected.host() || redirected_uri.port() != expected.port()
        || redirected_uri.path() != expected.path()) {
        throw foreign_redirect("redirected URI is not the redirect URI of this client.");
    }
    std::map<std::string, std::string> parameters;
    try {
        // An implicit grant returns its parameters after the "#", a code grant in the query.
        parameters = form::fields(m_implicit_grant ? redirected_uri.fragment() : redirected_uri.query());
    } catch (const web::uri_exception&) {
        throw foreign_redirect("redirected URI has a parameter that is not validly percent-encoded.");
    }
    const auto state = parameters.find(strings::state);
    if (state == parameters.end()) {
        throw foreign_redirect("parameter 'state' missing from redirected URI.");
    }
    // No authorization URL has been built: an empty expected state must not admit a redirect that
    // somebody else made up (it would sign this editor in to their account).
    if (m_state.empty()) {
        throw foreign_redirect("redirected URI received before a sign-in was started.");
    }
    // Neither state is named: the expected one belongs to a sign-in that is still open.
    if (state->second != m_state) {
        throw foreign_redirect("redirected URI parameter 'state' does not match the sign-in in progress.");
    }
    // A redirect reporting a sign-in error passes as well if its state matches, so the caller has
    // to look for an error among the parameters.
    return parameters;
}

pplx::task<void> oauth2_config::token_from_redirected_uri(
    const web::uri& redirected_uri, token_json_callback on_token_json)
{
    std::map<std::string, std::string> parameters;
    try {
        parameters = verify_redirect(redirected_uri);
    } catch (...) {
        // Refusals become a failed task, so callers find them where they find the failures of the
        // exchange.
        return pplx::task_from_exception<void>(std::current_exception());
    }

    const auto code = parameters.find(strings::code);
    if (code != parameters.end()) {
        // A token next to the code is left alone: only the exchange, which proves the verifier, gives one.
        return token_from_code(code->second, std::move(on_token_json));
    }
    const auto access_token = parameters.find(strings::access_token);
    if (access_token != parameters.end()) {
        if (!m_implicit_grant) {
            // Whoever can hand this editor a URL of its scheme could choose the account it signs in to.
            return pplx::task_from_exception<void>(oauth2_exception("redirected URI carries an "
                                                                    "'access_token', which a sign-in that "
                                                                    "asked for a code does not take."));
        }
        // No request is made on this path: on_token_json is not called, and the new token replaces
        // the held one with nothing but its access token filled in.
        oauth2_token token;
        token.access_token = access_token->second;
        set_token(std::move(token));
        return pplx::task_from_result();
    }
    return pplx::task_from_exception<void>(
        oauth2_exception("either 'code' or 'access_token' parameter must be in the redirected URI."));
}

pplx::task<void> oauth2_config::token_from_code(
    std::string authorization_code, token_json_callback on_token_json)
{
    web::uri_builder body;
    body.append_query(strings::grant_type, strings::authorization_code, false);
    // Values are encoded here and append_query is told not to encode again; otherwise "a+b" would
    // go out as "a%252Bb" instead of "a%2Bb".
    body.append_query(strings::code, web::uri::encode_data_string(authorization_code), false);
    // OAuth2 requires the same redirect URI here as in the authorization request, so both come
    // from m_redirect_uri.
    body.append_query(strings::redirect_uri, web::uri::encode_data_string(m_redirect_uri), false);
    if (!m_code_verifier.empty()) {
        body.append_query(strings::code_verifier, web::uri::encode_data_string(m_code_verifier), false);
    }
    return _request_token(body, std::move(on_token_json));
}

// The held token must already contain a refresh token. It is copied into the body before the
// request starts, so replacing the token later does not alter the request.
pplx::task<void> oauth2_config::token_from_refresh(token_json_callback on_token_json)
{
    web::uri_builder body;
    body.append_query(strings::grant_type, strings::refresh_token, false);
    body.append_query(strings::refresh_token, web::uri::encode_data_string(m_token.refresh_token), false);
    return _request_token(body, std::move(on_token_json));
}

// The body is completed and copied into the request before this returns, so the callers' local
// builder may go. The last continuation uses this object, which must therefore outlive the task.
pplx::task<void> oauth2_config::_request_token(
    web::uri_builder& request_body, token_json_callback on_token_json)
{
    web::http::http_request request(web::http::methods::POST);
    // The client below is built on the full token endpoint, so the request adds no path of its
    // own.
    request.set_request_uri(std::string());
    if (!m_user_agent.empty()) {
        request.headers().add(web::http::header_names::user_agent, m_user_agent);
    }
    if (!m_scope.empty()) {
        request_body.append_query(strings::scope, web::uri::encode_data_string(m_scope), false);
    }
    if (m_http_basic_auth) {
        // Encoding both parts first keeps the joining colon unambiguous: an id "a:b" becomes
        // "a%3Ab".
        const std::string credentials
            = web::uri::encode_data_string(m_client_id) + ":" + web::uri::encode_data_string(m_client_secret);
        const std::vector<unsigned char> bytes(credentials.begin(), credentials.end());
        request.headers().add(
            web::http::header_names::authorization, "Basic " + utility::conversions::to_base64(bytes));
    } else {
        request_body.append_query(strings::client_id, web::uri::encode_data_string(m_client_id), false);
        request_body.append_query(
            strings::client_secret, web::uri::encode_data_string(m_client_secret), false);
    }
    request.set_body(request_body.query(), "application/x-www-form-urlencoded");

    // Made anew for each request, so the certificate authorities of the service settings current
    // at that moment apply.
    web::http::client::http_client_config client_config = make_client_config();
    client_config.set_proxy(m_proxy);
    auto client = std::make_shared<web::http::client::http_client>(m_token_endpoint, client_config);
    return client->request(request)
        .then([client](web::http::http_response response) {
            // The status is not looked at: an error reply's JSON goes on to the parse, which names it.
            return response.extract_json();
        })
        .then([this, on_token_json = std::move(on_token_json)](web::json::value reply) {
            // The callback sees the raw reply before it is parsed, error replies included. If the
            // callback or the parse throws, the task fails and the held token stays as it was.
            on_token_json(reply);
            set_token(_parse_token_from_json(reply));
        });
}

oauth2_token oauth2_config::_parse_token_from_json(const web::json::value& reply) const
{
    return parse_token_reply(reply, m_scope);
}

void oauth2_config::_authenticate_request(web::http::http_request& request) const
{
    if (m_bearer_auth) {
        request.headers().add(web::http::header_names::authorization, "Bearer " + m_token.access_token);
        return;
    }
    // Starting from the request's own URI keeps the query parameters it already has.
    web::uri_builder builder(request.request_uri());
    builder.append_query(m_access_token_key, m_token.access_token);
    request.set_request_uri(builder.to_uri());
}

// Gives the HTTP library's own configuration type just what it needs to sign requests: the access
// token and how to attach it. Endpoints, client credentials and refresh token stay empty, so it
// cannot fetch a token itself, and a later set_token() here does not reach it.
web::http::oauth2::experimental::oauth2_config oauth2_config::client_authentication() const
{
    web::http::oauth2::experimental::oauth2_config stock({}, {}, {}, {}, {});
    stock.set_bearer_auth(m_bearer_auth);
    stock.set_access_token_key(m_access_token_key);
    web::http::oauth2::experimental::oauth2_token token(m_token.access_token);
    stock.set_token(std::move(token));
    return stock;
}

} // namespace qoru::connect::oauth2
