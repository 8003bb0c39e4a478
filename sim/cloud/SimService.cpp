// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SimService.h"

#include "cloud/TestCertificateAuthority.h"

#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cpprest/http_listener.h>
#include <nlohmann/json.hpp>
#include <pplx/threadpool.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>

namespace qoru::sim {

namespace {

struct Script {
    std::string method;
    std::string pathPrefix;
    ScriptedReply reply;
    int remaining;
};

// A port that was free a moment ago; opening the listener can still lose a race, so callers retry.
std::uint16_t probe_free_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

web::http::http_response make_response(const ScriptedReply& reply)
{
    web::http::http_response response(static_cast<web::http::status_code>(reply.status));
    if (!reply.reason.empty()) {
        response.set_reason_phrase(reply.reason);
    }
    if (!reply.body.empty() || !reply.contentType.empty()) {
        response.set_body(reply.body, reply.contentType.empty() ? "text/plain" : reply.contentType);
    }
    if (reply.contentType.empty()) {
        response.headers().remove(web::http::header_names::content_type);
    }
    for (const auto& [name, value] : reply.headers) {
        response.headers().add(name, value);
    }
    return response;
}

void send(web::http::http_request request, const ScriptedReply& reply)
{
    // The reply task's failure (the client went away) must be observed, or the library terminates.
    request.reply(make_response(reply)).then([](pplx::task<void> sent) {
        try {
            sent.get();
        } catch (...) {
        }
    });
}

} // namespace

struct SimService::State {
    std::string name;
    Handler defaultHandler;
    std::uint16_t port = 0;
    std::unique_ptr<web::http::experimental::listener::http_listener> listener;

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::vector<RecordedRequest> requests;
    std::list<Script> scripts;
    std::set<std::shared_ptr<boost::asio::steady_timer>> timers;

    ScriptedReply choose(const RecordedRequest& request)
    {
        {
            std::lock_guard lock(mutex);
            for (auto it = scripts.begin(); it != scripts.end(); ++it) {
                if ((it->method.empty() || it->method == request.method)
                    && request.path.compare(0, it->pathPrefix.size(), it->pathPrefix) == 0) {
                    ScriptedReply reply = it->reply;
                    if (it->remaining > 0 && --it->remaining == 0) {
                        scripts.erase(it);
                    }
                    return reply;
                }
            }
        }
        try {
            return defaultHandler(request);
        } catch (const std::exception& error) {
            return ScriptedReply::json(500, nlohmann::json { { "error", error.what() } }.dump());
        }
    }

    static void respond(const std::shared_ptr<State>& self, const web::http::http_request& request,
        const RecordedRequest& recorded)
    {
        {
            std::lock_guard lock(self->mutex);
            self->requests.push_back(recorded);
        }
        self->recorded.notify_all();
        const ScriptedReply reply = self->choose(recorded);
        if (reply.delay.count() <= 0) {
            send(request, reply);
            return;
        }
        auto timer = std::make_shared<boost::asio::steady_timer>(
            crossplat::threadpool::shared_instance().service(), reply.delay);
        {
            std::lock_guard lock(self->mutex);
            self->timers.insert(timer);
        }
        timer->async_wait([self, timer, request, reply](const boost::system::error_code& error) {
            {
                std::lock_guard lock(self->mutex);
                self->timers.erase(timer);
            }
            try {
                send(request, error ? ScriptedReply::json(503, "{\"error\":\"service stopping\"}") : reply);
            } catch (...) {
            }
        });
    }

    static void handle(const std::shared_ptr<State>& self, web::http::http_request request)
    {
        RecordedRequest recorded;
        recorded.method = request.method();
        recorded.path = request.request_uri().path();
        recorded.query = request.request_uri().query();
        for (const auto& [key, value] : request.headers()) {
            recorded.headers[key] = value;
        }
        request.extract_string(true).then([self, request, recorded](pplx::task<std::string> body) mutable {
            try {
                recorded.body = body.get();
            } catch (...) {
                recorded.body.clear();
            }
            // Nothing may escape: an unobserved task exception would end the test process.
            try {
                respond(self, request, recorded);
            } catch (...) {
                try {
                    send(request, ScriptedReply::json(500, "{\"error\":\"simulated service failed\"}"));
                } catch (...) {
                }
            }
        });
    }
};

SimService::SimService(std::string name, const TestCertificateAuthority& certificates, Handler defaultHandler)
    : state_(std::make_shared<State>())
{
    state_->name = std::move(name);
    state_->defaultHandler = std::move(defaultHandler);

    web::http::experimental::listener::http_listener_config config;
    const std::string chain = certificates.serverChainFile();
    const std::string key = certificates.serverKeyFile();
    config.set_ssl_context_callback([chain, key](boost::asio::ssl::context& context) {
        context.set_options(boost::asio::ssl::context::default_workarounds
            | boost::asio::ssl::context::no_sslv2 | boost::asio::ssl::context::no_sslv3
            | boost::asio::ssl::context::no_tlsv1 | boost::asio::ssl::context::no_tlsv1_1);
        context.use_certificate_chain_file(chain);
        context.use_private_key_file(key, boost::asio::ssl::context::pem);
    });

    std::string lastError = "no free port";
    for (int attempt = 0; attempt < 20 && !state_->listener; ++attempt) {
        const std::uint16_t port = probe_free_port();
        if (port == 0) {
            continue;
        }
        auto listener = std::make_unique<web::http::experimental::listener::http_listener>(
            web::uri("https://127.0.0.1:" + std::to_string(port) + "/"), config);
        std::weak_ptr<State> weak = state_;
        listener->support([weak](web::http::http_request request) {
            if (auto self = weak.lock()) {
                State::handle(self, std::move(request));
            } else {
                send(std::move(request), ScriptedReply::json(503, "{\"error\":\"service stopped\"}"));
            }
        });
        try {
            listener->open().wait();
            state_->port = port;
            state_->listener = std::move(listener);
        } catch (const std::exception& error) {
            lastError = error.what();
        }
    }
    if (!state_->listener) {
        throw std::runtime_error("SimService " + state_->name + ": cannot listen on 127.0.0.1: " + lastError);
    }
}

SimService::~SimService()
{
    std::set<std::shared_ptr<boost::asio::steady_timer>> timers;
    {
        std::lock_guard lock(state_->mutex);
        timers = state_->timers;
    }
    for (const auto& timer : timers) {
        timer->cancel();
    }
    try {
        state_->listener->close().wait();
    } catch (...) {
        // Closing a listener whose connections already broke is no error worth reporting here.
    }
}

const std::string& SimService::name() const
{
    return state_->name;
}

std::uint16_t SimService::port() const
{
    return state_->port;
}

std::string SimService::baseUri() const
{
    return "https://127.0.0.1:" + std::to_string(state_->port);
}

void SimService::script(std::string method, std::string pathPrefix, ScriptedReply reply, int times)
{
    if (times == 0) {
        return;
    }
    std::lock_guard lock(state_->mutex);
    state_->scripts.push_back(Script { std::move(method), std::move(pathPrefix), std::move(reply), times });
}

void SimService::clearScripts()
{
    std::lock_guard lock(state_->mutex);
    state_->scripts.clear();
}

std::vector<RecordedRequest> SimService::requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

bool SimService::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->recorded.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

void SimService::clearRequests()
{
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
}

} // namespace qoru::sim
