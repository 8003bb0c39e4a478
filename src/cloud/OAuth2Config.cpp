// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/OAuth2Config.h"

#include "cloud/ClientConfig.h"
#include "cloud/FormData.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2Secrets.h"
#include "cloud/OAuth2Strings.h"

#include <cpprest/asyncrt_utils.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace qoru::connect::oauth2 {

namespace strings = details::oauth2_strings;

namespace {

constexpr std::size_t state_length = 32;
// RFC 7636 asks for 43 to 128 unreserved characters; 64 alphanumerics carry about 380 bits.
constexpr std::size_t code_verifier_length = 64;

std::int64_t parse_expires_in(const web::json::value& value)
{
    if (value.is_string()) {
        std::istringstream stream(value.as_string());
        stream.exceptions(std::ios::failbit | std::ios::badbit);
        std::int64_t seconds = 0;
        stream >> seconds;
        return seconds;
    }
    // Any other type than a number throws the JSON library's type error here.
    const web::json::number& number = value.as_number();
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
        if (generate_state) {
            m_state = random_alphanumeric(state_length);
        }
        m_code_verifier = std::move(verifier);
    }
    builder.append_query(strings::state, m_state);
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
    if (redirected_uri.scheme() != expected.scheme() || redirected_uri.user_info() != expected.user_info()
        || redirected_uri.host() != expected.host() || redirected_uri.port() != expected.port()
        || redirected_uri.path() != expected.path()) {
        throw foreign_redirect("redirected URI is not the redirect URI of this client.");
    }
    std::map<std::string, std::string> parameters;
    try {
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
    return parameters;
}

pplx::task<void> oauth2_config::token_from_redirected_uri(
    const web::uri& redirected_uri, token_json_callback on_token_json)
{
    std::map<std::string, std::string> parameters;
    try {
        parameters = verify_redirect(redirected_uri);
    } catch (...) {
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
    body.append_query(strings::code, web::uri::encode_data_string(authorization_code), false);
    body.append_query(strings::redirect_uri, web::uri::encode_data_string(m_redirect_uri), false);
    if (!m_code_verifier.empty()) {
        body.append_query(strings::code_verifier, web::uri::encode_data_string(m_code_verifier), false);
    }
    return _request_token(body, std::move(on_token_json));
}

pplx::task<void> oauth2_config::token_from_refresh(token_json_callback on_token_json)
{
    web::uri_builder body;
    body.append_query(strings::grant_type, strings::refresh_token, false);
    body.append_query(strings::refresh_token, web::uri::encode_data_string(m_token.refresh_token), false);
    return _request_token(body, std::move(on_token_json));
}

pplx::task<void> oauth2_config::_request_token(
    web::uri_builder& request_body, token_json_callback on_token_json)
{
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(std::string());
    if (!m_user_agent.empty()) {
        request.headers().add(web::http::header_names::user_agent, m_user_agent);
    }
    if (!m_scope.empty()) {
        request_body.append_query(strings::scope, web::uri::encode_data_string(m_scope), false);
    }
    if (m_http_basic_auth) {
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

    web::http::client::http_client_config client_config = make_client_config();
    client_config.set_proxy(m_proxy);
    auto client = std::make_shared<web::http::client::http_client>(m_token_endpoint, client_config);
    return client->request(request)
        .then([client](web::http::http_response response) {
            // The status is not looked at: an error reply's JSON goes on to the parse, which names it.
            return response.extract_json();
        })
        .then([this, on_token_json = std::move(on_token_json)](web::json::value reply) {
            on_token_json(reply);
            set_token(_parse_token_from_json(reply));
        });
}

oauth2_token oauth2_config::_parse_token_from_json(const web::json::value& reply) const
{
    oauth2_token token;
    if (!reply.has_string_field(strings::access_token)) {
        throw oauth2_exception("response json contains no 'access_token': " + redacted_json_text(reply));
    }
    token.access_token = reply.at(strings::access_token).as_string();

    token.token_type = reply.has_string_field(strings::token_type) ? reply.at(strings::token_type).as_string()
                                                                   : strings::bearer;
    if (!utility::details::str_iequal(token.token_type, strings::bearer)) {
        throw oauth2_exception(
            "only 'token_type=bearer' access tokens are currently supported: " + redacted_json_text(reply));
    }

    if (reply.has_string_field(strings::refresh_token)) {
        token.refresh_token = reply.at(strings::refresh_token).as_string();
    }
    if (reply.has_field(strings::expires_in)) {
        token.expires_in = parse_expires_in(reply.at(strings::expires_in));
    }
    token.scope = reply.has_string_field(strings::scope) ? reply.at(strings::scope).as_string() : m_scope;
    return token;
}

void oauth2_config::_authenticate_request(web::http::http_request& request) const
{
    if (m_bearer_auth) {
        request.headers().add(web::http::header_names::authorization, "Bearer " + m_token.access_token);
        return;
    }
    web::uri_builder builder(request.request_uri());
    builder.append_query(m_access_token_key, m_token.access_token);
    request.set_request_uri(builder.to_uri());
}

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
