// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/base_uri.h>
#include <cpprest/http_client.h>

namespace qoru::connect {

/// Where a caller's requests go and how they are sent: every request of an http_client built from
/// `baseUri` and `config` carries "Authorization: Bearer " and the token chosen when the client was
/// made (the access token or the ID token), and trusts the service settings' certificate authorities.
/// A plain value; later token changes do not reach it.
struct AuthorizedClient {
    web::uri baseUri;
    web::http::client::http_client_config config;
};

} // namespace qoru::connect
