// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentClient.h"

#include "SegmentTestFixture.h"
#include "platform/SystemContext.h"

#include <cpprest/http_msg.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace qoru::segment::testing {
namespace {

using Json = nlohmann::json;
using Properties = std::map<std::string, std::string>;

// Checks what a SegmentClient sends to the analytics service and how it reports results, using a
// local service that records requests and plays scripted replies. The tests hand an event to
// send(), which blocks until the client's callback delivers an exception_ptr, null meaning
// success; message_of() turns a failure into text. Body tests compare the recorded JSON with the
// expected document. The cancellation test calls request() directly, because its requests have to
// remain in flight while cancel() runs.
std::string message_of(const std::exception_ptr& failure)
{
    // The pointer must not be null, as rethrowing a null exception_ptr is undefined behaviour;
    // callers assert that first. Exceptions not derived from std::exception pass through.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Turns the callback interface of the client into a blocking call, so that a test can treat an
// event as one step with a result.
class SegmentClientTest : public AnalyticsCloud {
protected:
    /// Sends the event and waits for its callback; returns the failure (null on success).
    std::exception_ptr send(SegmentClient& client, std::unique_ptr<SegmentEvent> event)
    {
        // A std::promise can only be moved, while a std::function needs a copyable target, so the
        // lambda shares it through a pointer. That also keeps the promise alive for as long as the
        // callback exists.
        auto done = std::make_shared<std::promise<std::exception_ptr>>();
        auto result = done->get_future();
        client.request(std::move(event), [done](std::exception_ptr failure) { done->set_value(failure); });
        // EXPECT is used because ASSERT returns without a value and so compiles only in functions
        // returning void.
        EXPECT_EQ(result.wait_for(patience), std::future_status::ready) << "no callback";
        return result.get();
    }
};

// An anonymous track event without system context, for tests in which the outcome matters and not
// the body.
std::unique_ptr<SegmentEvent> track_event(std::string name)
{
    return std::make_unique<SegmentEvent>(std::move(name), Properties { { "k", "v" } }, "user-1", "anon-1",
        true, false, SegmentEventType::track);
}

// ---- request bodies ----

struct BodyCase {
    const char* name;
    SegmentEventType type;
    bool anonymous;
    bool includeSystemContext;
    bool appContext;
    Properties properties;
    const char* path;
    Json expected; // without "context"
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of a dump of its bytes.
void PrintTo(const BodyCase& c, std::ostream* out)
{
    *out << c.name;
}

class RequestBody : public SegmentClientTest, public ::testing::WithParamInterface<BodyCase> { };

// Sends one event per case and checks method, path, headers and body of the single request that
// results.
TEST_P(RequestBody, MatchesTheServiceFormat)
{
    const auto& c = GetParam();
    SegmentClient client(credentials);
    if (c.appContext) {
        client.setAppContext("Vael Editor", "1.4.0 (512)");
    }
    // Track and screen events have a name in their body; identify and alias events are given an
    // empty one.
    const bool named = c.type == SegmentEventType::track || c.type == SegmentEventType::screen;
    ASSERT_EQ(send(client,
                  std::make_unique<SegmentEvent>(named ? "Preset Saved" : "", c.properties, "user-7",
                      "anon-3", c.anonymous, c.includeSystemContext, c.type)),
        nullptr);

    const auto requests = analytics().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, c.path);
    // The credentials string appears after "Basic " exactly as it was passed to the client.
    EXPECT_EQ(requests[0].header("Authorization"), std::string("Basic ") + credentials);
    // Compares only the start, so a charset after the media type is accepted.
    EXPECT_EQ(requests[0].header("Content-Type").rfind("application/json", 0), 0u);

    auto expected = c.expected;
    if (c.appContext) {
        // Indexing a missing key creates it, so "context" comes into being here or below. With
        // both flags off the expected document has no such key, and a body with an empty "context"
        // would fail.
        expected["context"]["app"] = { { "name", "Vael Editor" }, { "version", "1.4.0 (512)" } };
    }
    if (c.includeSystemContext) {
        expected["context"]["os"] = { { "name", context::os_name() }, { "version", context::os_version() } };
    }
    // Comparing parsed documents ignores key order and spacing but still fails on any additional
    // member.
    EXPECT_EQ(Json::parse(requests[0].body), expected);
}

// Empty objects are written as Json::object(), since plain {} would give a null value. Identify
// sends the user id although its event is marked anonymous, and alias sends both ids whatever the
// flag says.
INSTANTIATE_TEST_SUITE_P(Analytics, RequestBody,
    ::testing::Values(BodyCase { "TrackAnonymousWithoutContext", SegmentEventType::track, true, false, false,
                          { { "app_version", "1.4.0" } }, "/v1/track",
                          { { "event", "Preset Saved" }, { "anonymousId", "anon-3" },
                              { "properties", { { "app_version", "1.4.0" } } } } },
        BodyCase { "TrackUserWithAppAndSystemContext", SegmentEventType::track, false, true, true, {},
            "/v1/track",
            { { "event", "Preset Saved" }, { "userId", "user-7" }, { "properties", Json::object() } } },
        BodyCase { "TrackSystemContextWithoutApp", SegmentEventType::track, true, true, false, {},
            "/v1/track",
            { { "event", "Preset Saved" }, { "anonymousId", "anon-3" }, { "properties", Json::object() } } },
        BodyCase { "ScreenAnonymousWithApp", SegmentEventType::screen, true, false, true, {}, "/v1/screen",
            { { "name", "Preset Saved" }, { "anonymousId", "anon-3" } } },
        BodyCase { "ScreenUser", SegmentEventType::screen, false, false, false, {}, "/v1/screen",
            { { "name", "Preset Saved" }, { "userId", "user-7" } } },
        BodyCase { "IdentifyWithoutTraitsNeverSendsTheAnonymousId", SegmentEventType::identify, true, false,
            false, {}, "/v1/identify", { { "userId", "user-7" }, { "traits", Json::object() } } },
        BodyCase { "IdentifyTraitsAreStrings", SegmentEventType::identify, false, false, true,
            { { "plan", "free" }, { "count", "3" } }, "/v1/identify",
            { { "userId", "user-7" }, { "traits", { { "plan", "free" }, { "count", "3" } } } } },
        BodyCase { "AliasAlwaysSendsBothIds", SegmentEventType::alias, true, false, false, {}, "/v1/alias",
            { { "previousId", "anon-3" }, { "userId", "user-7" } } }),
    [](const auto& param) { return std::string(param.param.name); });

// ---- outcomes ----

TEST_F(SegmentClientTest, OnlyStatus200IsSuccess)
{
    struct Case {
        int status;
        const char* reason;
        const char* expectedMessage; // null: success
    };
    const Case cases[] = {
        { 200, "", nullptr },
        { 201, "Created", "201 Created" },
        { 204, "Nothing Here At All", "204 Nothing Here At All" },
        { 401, "Unauthorized", "401 Unauthorized" },
        { 500, "Internal Server Error", "500 Internal Server Error" },
    };
    // One client serves all the cases, so a refused event must not keep the following one from
    // being sent.
    SegmentClient client(credentials);
    for (const auto& c : cases) {
        // Adds the status to failure messages, which would otherwise not tell which round of the
        // loop failed.
        SCOPED_TRACE(c.status);
        sim::ScriptedReply reply = sim::ScriptedReply::empty(c.status);
        reply.reason = c.reason;
        analytics().script("POST", "/v1/track", reply);
        const auto failure = send(client, track_event("Status"));
        if (c.expectedMessage) {
            // Stops before message_of() would be given a null pointer.
            ASSERT_NE(failure, nullptr);
            EXPECT_EQ(message_of(failure), c.expectedMessage);
        } else {
            EXPECT_EQ(failure, nullptr);
        }
    }
}

// Sends ten events one after another through one client and counts the connections the service
// took meanwhile. Fewer than ten proves that at least one was reused.
TEST_F(SegmentClientTest, EventsShareTheConnectionTheServiceKeepsOpen)
{
    SegmentClient client(credentials);
    // Every reply but the last keeps its connection open; the last closes it (nothing is left open
    // for the service to see broken when the client goes).
    constexpr std::size_t events = 10;
    sim::ScriptedReply kept = sim::ScriptedReply::empty(200);
    kept.headers["Connection"] = "keep-alive";
    // Scripts nine of the ten replies; the last event gets the service's ordinary reply.
    analytics().script("POST", "/v1/track", kept, events - 1);
    // Taken before the first event, so that connections from earlier activity do not count.
    const auto before = analytics().connectionsTaken();
    for (std::size_t i = 0; i < events; ++i)
        ASSERT_EQ(send(client, track_event("Event " + std::to_string(i))), nullptr) << i;
    ASSERT_TRUE(analytics().waitForRequests(events, patience));
    // The library gives a connection back to its pool just after the reply reaches the caller, so
    // the next event may find it not yet back and open another; a client made per event opens one
    // for every event.
    EXPECT_LT(analytics().connectionsTaken() - before, events);
}

TEST_F(SegmentClientTest, UnreachableServiceFailsThroughTheCallback)
{
    // Dereferencing makes a copy, so only the analytics address differs from the settings in
    // force. They have to be installed before the client is used.
    auto settings = *connect::ServiceSettings::current();
    settings.analytics_base_uri = "https://127.0.0.1:1";
    connect::ServiceSettings::install(settings);
    SegmentClient client(credentials);

    // The connection error must arrive as a non-null pointer in the callback; an exception
    // escaping from request() would end the test before this comparison.
    EXPECT_NE(send(client, track_event("Nowhere")), nullptr);
}

TEST_F(SegmentClientTest, CancelWaitsForEveryRequestInFlightAndCancelsLaterOnes)
{
    sim::ScriptedReply slow = sim::ScriptedReply::json(200, "{}");
    // Long enough that neither request can complete by itself while cancel() runs, so both
    // callbacks come from the cancellation.
    slow.delay = std::chrono::seconds(60);
    analytics().script("POST", "/v1/track", slow, -1);

    SegmentClient client(credentials);
    // Atomic because the callbacks may run on other threads. The lambdas hold these counters by
    // reference, so the counters must outlive them, which holds as cancel() waits.
    std::atomic<int> callbacksReturned { 0 };
    std::atomic<int> successes { 0 };
    for (int i = 0; i < 2; ++i) {
        client.request(track_event("Slow"), [&](std::exception_ptr failure) {
            // Widens the window in which a cancel that does not wait would return too early.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            successes += failure ? 0 : 1;
            // Incremented last, after the sleep, so a count of two means that both callbacks had
            // done their work.
            ++callbacksReturned;
        });
    }
    // Without this wait cancel() could run before the requests reached the service, and the test
    // would not cover requests in flight.
    ASSERT_TRUE(analytics().waitForRequests(2, patience)) << "both requests must be in flight";

    client.cancel();
    EXPECT_EQ(callbacksReturned.load(), 2) << "cancel returned before the callbacks";
    EXPECT_EQ(successes.load(), 0) << "a cancelled request reported success";

    // Cancelled for good: a later request fails at once, reaches the service never, and is
    // counted out again (the destructor would otherwise wait for ever).
    const auto later = send(client, track_event("After cancel"));
    // Guards the rethrow below, which requires a non-null pointer.
    ASSERT_NE(later, nullptr);
    try {
        std::rethrow_exception(later);
    } catch (const web::http::http_exception& e) {
        EXPECT_EQ(e.error_code(), std::errc::operation_canceled) << e.what();
    }
    // Still the two slow requests: the event sent after the cancel did not reach the service.
    EXPECT_EQ(analytics().requests().size(), 2u);
}

// With no requests outstanding there is nothing to wait for, so cancel() must return at once, and
// a second call must do so too. A wait for a callback that never comes would hang here.
TEST_F(SegmentClientTest, CancelWithNothingInFlightReturns)
{
    SegmentClient client(credentials);
    client.cancel();
    client.cancel();
    EXPECT_TRUE(analytics().requests().empty());
}

} // namespace
} // namespace qoru::segment::testing
