// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/http_client.h>

#include <string>

namespace qoru::connect {

/// A default HTTP client configuration that trusts the certificate authorities of the installed
/// service settings (ServiceSettings::ca_file) besides the system's store. Every cloud client builds
/// its configurations here; certificate and host-name verification always stay on.
web::http::client::http_client_config make_client_config();

/// Makes `config` trust the PEM certificate authorities in `caFile` as well as the system's store; an
/// empty path changes nothing. The file is read when a connection is set up: an unreadable or
/// malformed file fails that request with std::runtime_error naming the file.
void trust_ca_file(web::http::client::http_client_config& config, const std::string& caFile);

} // namespace qoru::connect
