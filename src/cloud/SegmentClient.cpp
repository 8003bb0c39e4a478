// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentClient.h"

#include "cloud/ClientConfig.h"
#include "cloud/SegmentDiagnostics.h"
#include "cloud/SegmentRequests.h"
#include "cloud/ServiceSettings.h"
#include "cloud/WholeReply.h"
#include "platform/SystemContext.h"

#include <boost/optional.hpp>
#include <cpprest/http_client.h>
#include <pplx/pplxtasks.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace qoru::segment {

namespace {

using diagnostics::describe;
using diagnostics::print_line;

const char* path_of(SegmentEventType type)
{
    switch (type) {
    case SegmentEventType::alias:
        return "/alias";
    case SegmentEventType::identify:
        return "/identify";
    case SegmentEventType::screen:
        return "/screen";
    case SegmentEventType::track:
        return "/track";
    }
    throw std::invalid_argument("Unknown analytics event type");
}

web::json::value make_body(std::unique_ptr<SegmentEvent> event)
{
    switch (event->type) {
    case SegmentEventType::alias:
        return create_alias_request(std::move(event));
    case SegmentEventType::identify:
        return create_identify_request(std::move(event));
    case SegmentEventType::screen:
        return create_screen_request(std::move(event));
    case SegmentEventType::track:
        return create_track_request(std::move(event));
    }
    throw std::invalid_argument("Unknown analytics event type");
}

} // namespace

struct SegmentClient::impl {
    /// Cancellation of the whole client and the count of requests in flight.
    struct CancelMgr {
        pplx::cancellation_token_source source;
        std::mutex mutex;
        /// One copy of the source's token per request in flight.
        std::vector<pplx::cancellation_token> outstanding;
        std::condition_variable finished;

        pplx::cancellation_token makeToken()
        {
            auto token = source.get_token();
            const std::lock_guard lock(mutex);
            outstanding.push_back(token);
            return token;
        }

        void finishToken(const pplx::cancellation_token& token)
        {
            const std::lock_guard lock(mutex);
            const auto found = std::find(outstanding.begin(), outstanding.end(), token);
            if (found == outstanding.end()) {
                print_line("SegmentClient ERROR: failed to finishToken: the request was not in flight");
                return;
            }
            outstanding.erase(found);
            // Signalled under the lock: a waiting destructor may destroy the condition variable as
            // soon as it can take the lock, so nothing here may touch it after the unlock.
            finished.notify_all();
        }

        void cancelAndWait()
        {
            source.cancel();
            std::unique_lock lock(mutex);
            finished.wait(lock, [this] { return outstanding.empty(); });
        }
    };

    std::string authorization;
    boost::optional<std::string> appName;
    boost::optional<std::string> appVersion;
    /// "<analytics base>/v1", fixed when the client is made.
    std::string baseUri;
    CancelMgr cancelMgr;

    /// The one HTTP client of the session, made at the first request: its connections (and the
    /// TLS set-up of each, with the system's store of certificate authorities) serve every later
    /// event for as long as the service keeps them open. A client that could not be made is tried
    /// again at the next request.
    std::shared_ptr<web::http::client::http_client> httpClient()
    {
        const std::lock_guard lock(clientMutex);
        if (!client) {
            client = std::make_shared<web::http::client::http_client>(baseUri, connect::make_client_config());
        }
        return client;
    }

private:
    std::mutex clientMutex;
    std::shared_ptr<web::http::client::http_client> client;
};

SegmentClient::SegmentClient(const std::string& credentials)
    : pimpl(std::make_unique<impl>())
{
    pimpl->authorization = credentials;
    pimpl->baseUri = connect::ServiceSettings::current()->analytics_base_uri + "/v1";
}

SegmentClient::~SegmentClient()
{
    pimpl->cancelMgr.cancelAndWait();
}

void SegmentClient::setAppContext(std::string appName, std::string appVersion)
{
    pimpl->appName = std::move(appName);
    pimpl->appVersion = std::move(appVersion);
}

void SegmentClient::request(
    std::unique_ptr<SegmentEvent> event, std::function<void(std::exception_ptr)> callback)
{
    impl& self = *pimpl;
    // Runs last on a task thread whatever happened; it observes every failure of the chain, so no
    // task exception is ever left unobserved.
    auto complete
        = [&self, callback = std::move(callback)](pplx::task<void> done, pplx::cancellation_token token) {
              std::exception_ptr failure;
              try {
                  done.get();
              } catch (...) {
                  failure = std::current_exception();
              }
              try {
                  callback(failure);
              } catch (...) {
                  print_line("Segment request callback failed: " + describe(std::current_exception()));
              }
              if (failure) {
                  print_line("Segment request did not succeed. " + describe(failure));
              }
              self.cancelMgr.finishToken(token);
          };

    web::http::http_request message(web::http::methods::POST);
    std::string path;
    web::json::value body;
    std::exception_ptr buildFailure;
    try {
        if (!event) {
            throw std::invalid_argument("SegmentClient::request needs an event");
        }
        message.headers().add("Authorization", "Basic " + self.authorization);
        const bool includeSystemContext = event->includeSystemContext;
        path = path_of(event->type);
        body = make_body(std::move(event));
        if (self.appName || includeSystemContext) {
            auto context = web::json::value::object();
            if (self.appName) {
                context["app"]["name"] = web::json::value::string(*self.appName);
                context["app"]["version"] = web::json::value::string(self.appVersion.value_or(""));
            }
            if (includeSystemContext) {
                context["os"]["name"] = web::json::value::string(context::os_name());
                context["os"]["version"] = web::json::value::string(context::os_version());
            }
            body["context"] = context;
        }
        message.set_request_uri(path);
        // Compact UTF-8 JSON text. Sent as bytes: cpprestsdk's text body path reinterprets a char
        // buffer as a byte buffer, which the undefined-behaviour sanitizer rightly rejects.
        const auto text = body.serialize();
        message.headers().set_content_type("application/json");
        message.set_body(std::vector<unsigned char>(text.begin(), text.end()));
    } catch (...) {
        buildFailure = std::current_exception();
    }

    auto token = self.cancelMgr.makeToken();
    pplx::task<void> sent;
    try {
        if (buildFailure) {
            std::rethrow_exception(buildFailure);
        }
        // The body is not read, but it is received before the outcome is reported.
        sent = connect::whole_reply(self.httpClient()->request(message, token))
                   .then([](const web::http::http_response& response) {
                       if (response.status_code() != web::http::status_codes::OK) {
                           throw std::runtime_error(
                               std::to_string(response.status_code()) + " " + response.reason_phrase());
                       }
                   });
    } catch (...) {
        // A request that cannot even start still completes on a task thread, like every other.
        const auto failure = std::current_exception();
        sent = pplx::create_task([failure] { std::rethrow_exception(failure); });
    }
    sent.then(
        [complete = std::move(complete), token](pplx::task<void> done) mutable { complete(done, token); });
}

void SegmentClient::cancel()
{
    pimpl->cancelMgr.cancelAndWait();
}

} // namespace qoru::segment
