// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/http_msg.h>

#include <stdexcept>
#include <string>

namespace qoru::connect {

/// Throws std::runtime_error "Request did not succeed. <code> <reason phrase>" unless `reply` has
/// exactly the status `expected` (other 2xx codes fail too).
inline void expect_status(const web::http::http_response& reply, web::http::status_code expected)
{
    if (reply.status_code() != expected) {
        throw std::runtime_error(
            "Request did not succeed. " + std::to_string(reply.status_code()) + " " + reply.reason_phrase());
    }
}

} // namespace qoru::connect
