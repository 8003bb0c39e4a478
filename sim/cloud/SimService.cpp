// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SimService.h"

#include "cloud/LoopbackRelay.h"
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
#include <iostream>
#include <list>
#include <mutex>
#include <optional>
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
    // Every reply ends its connection. A connection kept open for a next request is dropped by
    // its client when the client goes (or when the client is kept, at the end of the test); the
    // listener then handles the broken connection on one pool thread while another closes its
    // socket, and was seen to crash in cpprestsdk's reactor (epoll_reactor::start_op) that way.
    // Closed after its reply, no connection is left for a client to drop.
    if (!response.headers().has(web::http::header_names::connection)) {
        response.headers().add(web::http::header_names::connection, "close");
    }
    return response;
}

// Sends `reply` to `request` and keeps `work` alive until it is out. The reply task's failure (the
// client went away) must be observed, or the library terminates.
void send(web::http::http_request request, const ScriptedReply& reply, std::shared_ptr<void> work = nullptr)
{
    request.reply(make_response(reply)).then([work = std::move(work)](pplx::task<void> sent) {
        try {
            sent.get();
        } catch (...) {
        }
    });
}

// Counts the connections the listener has taken. The listener sets up TLS for each connection it
// takes, once, while it takes it, through the callback that counts here; the callback may outlive
// the service in the library's copies, so it shares this and nothing else.
struct TakenConnections {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t count = 0;

    void add()
    {
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        changed.notify_all();
    }

    std::size_t taken()
    {
        std::lock_guard lock(mutex);
        return count;
    }

    bool waitFor(std::size_t wanted, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return count >= wanted; });
    }
};

} // namespace

struct SimService::State {
    std::string name;
    Handler defaultHandler;
    std::uint16_t port = 0;
    std::unique_ptr<web::http::experimental::listener::http_listener> listener;
    // The service's port: the listener only ever sees the relay's connections (see ~SimService).
    std::unique_ptr<LoopbackRelay> relay;
    std::shared_ptr<TakenConnections> taken = std::make_shared<TakenConnections>();

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::vector<RecordedRequest> requests;
    std::list<Script> scripts;
    std::set<std::shared_ptr<boost::asio::steady_timer>> timers;
    // Work this service has queued on the library's pool and not yet finished (see Pending).
    std::size_t pending = 0;
    bool stopping = false;
    mutable std::condition_variable settled;

    /// Held by every continuation of one request, from its arrival until its reply has been sent:
    /// the service is not gone, and does not close its listener, while one is alive.
    class Pending {
    public:
        explicit Pending(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
            std::lock_guard lock(m_state->mutex);
            ++m_state->pending;
        }
        ~Pending()
        {
            {
                std::lock_guard lock(m_state->mutex);
                --m_state->pending;
            }
            m_state->settled.notify_all();
        }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;

    private:
        std::shared_ptr<State> m_state;
    };
    using PendingPtr = std::shared_ptr<Pending>;

    /// Waits until no work of the service is left on the pool, at most `limit`; whether none is.
    bool waitUntilSettled(std::chrono::milliseconds limit) const
    {
        std::unique_lock lock(mutex);
        return settled.wait_for(lock, limit, [&] { return pending == 0; });
    }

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
        const RecordedRequest& recorded, const PendingPtr& work)
    {
        {
            std::lock_guard lock(self->mutex);
            self->requests.push_back(recorded);
        }
        self->recorded.notify_all();
        const ScriptedReply reply = self->choose(recorded);
        if (reply.delay.count() <= 0) {
            send(request, reply, work);
            return;
        }
        auto timer = std::make_shared<boost::asio::steady_timer>(
            crossplat::threadpool::shared_instance().service(), reply.delay);
        // Armed under the lock the destructor cancels under: a timer is either armed before the
        // service stops, and then cancelled, or never armed at all.
        {
            std::lock_guard lock(self->mutex);
            if (!self->stopping) {
                self->timers.insert(timer);
                timer->async_wait(
                    [self, timer, request, reply, work](const boost::system::error_code& error) {
                        {
                            std::lock_guard erasing(self->mutex);
                            self->timers.erase(timer);
                        }
                        try {
                            send(request,
                                error ? ScriptedReply::json(503, "{\"error\":\"service stopping\"}") : reply,
                                work);
                        } catch (...) {
                        }
                    });
                return;
            }
        }
        send(request, ScriptedReply::json(503, "{\"error\":\"service stopping\"}"), work);
    }

    static void handle(const std::shared_ptr<State>& self, web::http::http_request request)
    {
        auto work = std::make_shared<Pending>(self);
        RecordedRequest recorded;
        recorded.method = request.method();
        recorded.path = request.request_uri().path();
        recorded.query = request.request_uri().query();
        for (const auto& [key, value] : request.headers()) {
            recorded.headers[key] = value;
        }
        request.extract_string(true).then([self, request, recorded, work](
                                              pplx::task<std::string> body) mutable {
            try {
                recorded.body = body.get();
            } catch (...) {
                recorded.body.clear();
            }
            // Nothing may escape: an unobserved task exception would end the test process.
            try {
                respond(self, request, recorded, work);
            } catch (...) {
                try {
                    send(request, ScriptedReply::json(500, "{\"error\":\"simulated service failed\"}"), work);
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
    config.set_ssl_context_callback([chain, key, taken = state_->taken](boost::asio::ssl::context& context) {
        taken->add();
        context.set_options(boost::asio::ssl::context::default_workarounds
            | boost::asio::ssl::context::no_sslv2 | boost::asio::ssl::context::no_sslv3
            | boost::asio::ssl::context::no_tlsv1 | boost::asio::ssl::context::no_tlsv1_1);
        context.use_certificate_chain_file(chain);
        context.use_private_key_file(key, boost::asio::ssl::context::pem);
    });

    std::string lastError = "no free port";
    std::uint16_t listenerPort = 0;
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
            listenerPort = port;
            state_->listener = std::move(listener);
        } catch (const std::exception& error) {
            lastError = error.what();
        }
    }
    if (!state_->listener) {
        throw std::runtime_error("SimService " + state_->name + ": cannot listen on 127.0.0.1: " + lastError);
    }
    try {
        state_->relay = std::make_unique<LoopbackRelay>(listenerPort);
    } catch (const std::exception& error) {
        throw std::runtime_error(
            "SimService " + state_->name + ": cannot listen on 127.0.0.1: " + error.what());
    }
    state_->port = state_->relay->port();
}

SimService::~SimService()
{
    // Delayed replies go out at once and later requests are answered without delay; the listener
    // closes only once every reply is out, so no reply is written while it closes its connections,
    // and nothing of the service is left on the pool when the process ends.
    //
    // Nor may a connection reach the listener while it closes. The library takes a connection on a
    // pool thread, in a handler its acceptor queued: when that handler runs after the close has
    // begun, it either adds a connection the close never ends (and the close waits for it forever)
    // or, once the close has freed the listener's per-port state, runs on freed memory (and calls
    // the freed TLS set-up callback). So clients reach the listener only through the relay: its
    // entrance closes first, the listener then takes every connection the relay handed on (each
    // one counted by the TLS set-up, which runs while the listener takes it and holds the lock its
    // close needs), and only then does the listener close, with no connection left to take.
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // A cancelled timer's handler runs later on the pool, never inside cancel().
        for (const auto& timer : state_->timers) {
            timer->cancel();
        }
    }
    constexpr std::chrono::seconds patience { 30 };
    const auto warn = [&](const char* what) {
        std::cerr << "SimService " << state_->name << ": " << what << " after " << patience.count()
                  << " s; closing anyway\n";
    };
    if (!state_->waitUntilSettled(patience)) {
        warn("replies still pending");
    }
    const std::optional<std::size_t> handedOn = state_->relay->closeEntrance(patience);
    if (!handedOn || !state_->taken->waitFor(*handedOn, patience)) {
        warn("connections not yet taken by the listener");
    }
    // Requests that came in on connections made before the entrance closed get their replies too.
    if (!state_->waitUntilSettled(patience)) {
        warn("replies still pending");
    }
    try {
        state_->listener->close().wait();
    } catch (...) {
        // Closing a listener whose connections already broke is no error worth reporting here.
    }
    state_->waitUntilSettled(patience);
    state_->relay.reset();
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

std::size_t SimService::connectionsTaken() const
{
    return state_->taken->taken();
}

} // namespace qoru::sim
