// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/WholeReply.h"

namespace qoru::connect {

pplx::task<web::http::http_response> whole_reply(pplx::task<web::http::http_response> sent)
{
    return sent.then([](const web::http::http_response& reply) {
        return reply.content_ready().then([reply](pplx::task<web::http::http_response> received) {
            try {
                received.get();
            } catch (...) {
                // Observed here and reported again by whoever reads the body.
            }
            return reply;
        });
    });
}

} // namespace qoru::connect
