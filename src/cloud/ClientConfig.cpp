// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/ClientConfig.h"

#include "cloud/ServiceSettings.h"
#include "cloud/TaskPool.h"

#include <boost/asio/ssl/context.hpp>

#include <stdexcept>

namespace qoru::connect {

web::http::client::http_client_config make_client_config()
{
    // Set up before main already; the call keeps the set-up in every program that has clients.
    initialize_task_pool();
    web::http::client::http_client_config config;
    trust_ca_file(config, ServiceSettings::current()->ca_file);
    return config;
}

void trust_ca_file(web::http::client::http_client_config& config, const std::string& caFile)
{
    if (caFile.empty()) {
        return;
    }
    // The library has already loaded the system's store into the context; this adds to it.
    config.set_ssl_context_callback([caFile](boost::asio::ssl::context& context) {
        boost::system::error_code error;
        context.load_verify_file(caFile, error);
        if (error) {
            // The request's task fails with this before any connection is attempted.
            throw std::runtime_error(
                "Cannot load the trusted certificate authorities from " + caFile + ": " + error.message());
        }
    });
}

} // namespace qoru::connect
