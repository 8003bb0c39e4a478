// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/VaelFirmware.h"

#include "cloud/CallbackGuard.h"
#include "cloud/ClientConfig.h"
#include "cloud/FirmwareReply.h"
#include "cloud/ReplyStatus.h"
#include "cloud/WholeReply.h"

#include <cpprest/http_client.h>

#include <utility>

namespace qoru::connect::vael {

struct VaelFirmware::impl {
    std::string baseUri;
    std::string firmwarePath;

    static impl make_env(EnvironmentType environmentType)
    {
        return impl { base_uri(environmentType), "/vael/firmware/mobile" };
    }
};

std::string platfrom_as_string()
{
    return "desktop";
}

web::json::value create_firmware(const std::string& productFamily, const std::string& appVersion)
{
    web::json::value body = web::json::value::object();
    body["product-family"] = web::json::value::string(productFamily);
    body["platform"] = web::json::value::string(platfrom_as_string());
    body["app-name"] = web::json::value::string("vael");
    body["app-version"] = web::json::value::string(appVersion);
    return body;
}

VaelFirmware::VaelFirmware(EnvironmentType environmentType)
    : m_impl(std::make_unique<impl>(impl::make_env(environmentType)))
{
}

VaelFirmware::~VaelFirmware() = default;

void VaelFirmware::firmware(std::string productFamily, std::string appVersion, Callback callback)
{
    // What the query has found; shared by the steps of its chain.
    auto range = std::make_shared<FirmwareRange>();
    // Everything, the client's construction included, runs on the pool, so the query never fails on
    // the calling thread and never depends on this object once started.
    pplx::create_task([endpoint = *m_impl, body = create_firmware(productFamily, appVersion)] {
        auto http = std::make_shared<web::http::client::http_client>(endpoint.baseUri, make_client_config());
        return whole_reply(http->request(web::http::methods::POST, endpoint.firmwarePath, body))
            .then([http](web::http::http_response reply) {
                expect_status(reply, web::http::status_codes::OK);
                return reply.extract_json();
            });
    }).then([range](web::json::value reply) {
          *range = read_firmware_range(reply);
      }).then([range, callback = std::move(callback)](pplx::task<void> finished) mutable {
        // The call sits outside the guard of the chain, so a throwing callback is not called again.
        if (const std::exception_ptr error = failure_of(finished)) {
            invoke_guarded("firmware catalogue", callback, error, std::string(), std::string());
            return;
        }
        invoke_guarded(
            "firmware catalogue", callback, nullptr, std::move(range->minimum), std::move(range->maximum));
    });
}

} // namespace qoru::connect::vael
