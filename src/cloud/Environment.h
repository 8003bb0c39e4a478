// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::connect {

/// The three deployments of the cloud services. Only these values are valid; the functions below
/// reject any other integer with std::logic_error.
enum class EnvironmentType : int {
    QA = 0,
    ACTIVE = 1,
    PROD = 2,
};

/// Everything the account code needs to reach one deployment. Base URIs are "https://host" with an
/// optional ":port" (tests point them at 127.0.0.1) and no path or trailing slash; paths have no
/// leading slash. Immutable once built: any thread may read it without a lock.
struct Environment {
    std::string client_id;
    std::string auth_base_uri;
    std::string login_path;
    std::string token_path;
    std::string user_info_path;
    std::string logout_path;
    std::string api_base_uri;
    std::string validate_token_path;
    std::string user_service_base_uri;
    std::string delete_user_path;

    /// The authorization endpoint: auth_base_uri, one slash, login_path. Throws the URI library's
    /// exception when auth_base_uri is not a URI.
    std::string auth_uri() const;
    /// The token endpoint: auth_base_uri, one slash, token_path. Throws as auth_uri().
    std::string token_uri() const;
};

/// The record of one deployment, its hosts and client id taken from the installed service settings
/// (ServiceSettings::current()). Throws std::logic_error for a value other than QA, ACTIVE or PROD.
Environment make_environment(EnvironmentType type);

namespace vael {

/// The product API's base URI of a deployment (backups, firmware catalogue), from the installed
/// service settings. Throws std::logic_error "Unknown environment type!" for an invalid value.
std::string base_uri(EnvironmentType type);

} // namespace vael

} // namespace qoru::connect
