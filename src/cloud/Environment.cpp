// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Environment.h"

#include "cloud/ServiceSettings.h"

#include <cpprest/uri_builder.h>

#include <stdexcept>

namespace qoru::connect {

namespace {

// The settings of one deployment, or nullptr for a value outside the enumeration (which a cast from
// an integer can produce).
const EnvironmentSettings* find_settings(const ServiceSettings& settings, EnvironmentType type)
{
    switch (type) {
    case EnvironmentType::QA:
        return &settings.qa;
    case EnvironmentType::ACTIVE:
        return &settings.active;
    case EnvironmentType::PROD:
        return &settings.prod;
    }
    return nullptr;
}

std::string append_path(const std::string& base, const std::string& path)
{
    // uri_builder joins an empty or "/" base path and a relative path with exactly one slash.
    return web::uri_builder(web::uri(base)).append_path(path, false).to_string();
}

} // namespace

std::string Environment::auth_uri() const
{
    return append_path(auth_base_uri, login_path);
}

std::string Environment::token_uri() const
{
    return append_path(auth_base_uri, token_path);
}

Environment make_environment(EnvironmentType type)
{
    const auto settings = ServiceSettings::current();
    const EnvironmentSettings* chosen = find_settings(*settings, type);
    if (chosen == nullptr) {
        throw std::logic_error("talsen-connect: make_environment: cognito_base_uri: invalid environment");
    }
    Environment environment;
    environment.auth_base_uri = chosen->auth_base_uri;
    environment.login_path = "login";
    environment.token_path = "oauth2/token";
    environment.user_info_path = "oauth2/userInfo";
    environment.logout_path = "logout";
    environment.client_id = chosen->client_id;
    environment.api_base_uri = chosen->api_base_uri;
    environment.validate_token_path = "tokens/validate";
    environment.user_service_base_uri = chosen->user_service_base_uri;
    environment.delete_user_path = "request-user-deletion";
    return environment;
}

namespace vael {

std::string base_uri(EnvironmentType type)
{
    const auto settings = ServiceSettings::current();
    const EnvironmentSettings* chosen = find_settings(*settings, type);
    if (chosen == nullptr) {
        throw std::logic_error("Unknown environment type!");
    }
    return chosen->product_api_base_uri;
}

} // namespace vael

} // namespace qoru::connect
