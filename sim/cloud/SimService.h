// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/RecordedRequest.h"
#include "cloud/ScriptedReply.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qoru::sim {

class TestCertificateAuthority;

/// One simulated HTTPS service on 127.0.0.1, on a free port chosen when it starts. It records every
/// request (method, raw path and query, headers, body) and answers it with the first matching script,
/// else with its default handler. Every reply closes its connection ("Connection: close") unless
/// the script names another. Requests are handled on the HTTP library's thread pool; every member
/// is thread-safe. The certificate authority must outlive the service. Clients connect to a relay
/// (LoopbackRelay) on the service's port, which hands each connection on to the HTTP listener.
class SimService {
public:
    /// The default behaviour: the reply to a recorded request. An exception it throws becomes a 500 reply.
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    /// Starts listening at once; throws std::runtime_error when no port could be opened.
    SimService(std::string name, const TestCertificateAuthority& certificates, Handler defaultHandler);
    /// Answers delayed replies still waiting, and any request that arrives meanwhile, with 503 at
    /// once; waits until every reply it started is out, then refuses new connections, waits until
    /// the listener has ended every connection it was given and stops listening, and returns once
    /// its continuations on the library's pool have finished. A client connecting at any point of
    /// this gets a reply or a refused or closed connection.
    ~SimService();
    SimService(const SimService&) = delete;
    SimService& operator=(const SimService&) = delete;

    const std::string& name() const;
    std::uint16_t port() const;
    /// "https://127.0.0.1:<port>", without trailing slash.
    std::string baseUri() const;

    /// The next `times` requests whose method equals `method` (empty: any method) and whose path starts
    /// with `pathPrefix` get `reply` instead of the default behaviour; `times` < 0 means every such
    /// request from now on. Scripts are tried in the order they were added.
    void script(std::string method, std::string pathPrefix, ScriptedReply reply, int times = 1);
    void clearScripts();

    /// Every request recorded so far, in arrival order.
    std::vector<RecordedRequest> requests() const;
    /// Waits until at least `count` requests have been recorded; false on time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearRequests();
    /// The connections the service has taken so far (each with its own TLS set-up).
    std::size_t connectionsTaken() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace qoru::sim
