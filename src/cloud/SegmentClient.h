// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SegmentEvent.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace qoru::segment {

/// Sends one analytics event as one HTTPS POST to the analytics service ("<analytics base>/v1"
/// followed by "/alias", "/identify", "/screen" or "/track"), with "Authorization: Basic " and the
/// credentials exactly as given (already encoded), and reports the outcome through a callback.
///
/// The service's base and the trusted certificate authorities come from the process-wide
/// `qoru::connect::ServiceSettings` when the client is made. One HTTP client serves every request
/// of the client's life, so events share a connection for as long as the service keeps it open.
///
/// Threads: `request` may be called from several threads at once. Callbacks run on the HTTP
/// library's task threads, several at once and in any order. `cancel` and the destructor block
/// until every request in flight has finished, its callback included, so they must not be called
/// from a callback of the same client.
class SegmentClient {
public:
    /// A client with no application context and nothing in flight. The credentials are kept in
    /// memory only and never logged.
    explicit SegmentClient(const std::string& credentials);
    /// Cancels and waits as `cancel` does.
    ~SegmentClient();

    SegmentClient(const SegmentClient&) = delete;
    SegmentClient& operator=(const SegmentClient&) = delete;

    /// Every later request carries {"app": {"name", "version"}} in its "context". Call once, before
    /// the first request.
    void setAppContext(std::string appName, std::string appVersion);

    /// Starts the request for the event (not null) and returns at once. The callback is called
    /// exactly once on a task thread: with null when the service answered 200, otherwise with the
    /// failure (any other status as `std::runtime_error` "<code> <reason phrase>", a transport or TLS
    /// error, or the library's cancellation), after which one line "Segment request did not
    /// succeed. <message>" goes to standard error. Nothing is retried; nothing is thrown from here.
    void request(std::unique_ptr<SegmentEvent> event, std::function<void(std::exception_ptr)> callback);

    /// Cancels every request in flight and every later one (for good), and blocks until no request
    /// is in flight.
    void cancel();

private:
    struct impl;
    std::unique_ptr<impl> pimpl;
};

} // namespace qoru::segment
