// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Segment.h"
#include "cloud/SegmentEventHandler.h"

#include "SegmentTestFixture.h"
#include "support/Deadlines.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qoru::segment::testing {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// Tests the analytics client from its callers' side: events go in through a Segment, or straight
// into a SegmentEventHandler, and the assertions read what the local service recorded. A typical
// test makes its calls, waits until the expected number of requests has arrived, then looks bodies
// up by path and field, because arrival order is not fixed. Tests about messages instead replace
// the default logger or capture stderr and search the collected text. Log text is read once the
// events' outcome is settled, usually after an inner scope has destroyed the client.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes one character after the start of the last match, so overlapping matches
    // count: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool has_line_starting_with(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // With position 0, rfind can match only at the start of the line, which makes this a
        // prefix test that never scans further.
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

/// Sends the default logger's lines into a string while it lives.
class CapturedLog {
public:
    CapturedLog()
        : previous(spdlog::default_logger())
    {
        // The sink keeps a reference to lines, so it is made in the body, after all members have
        // been constructed.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>(
            "captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines)));
    }
    // A destructor body runs before the members are destroyed, so the default logger stops writing
    // to lines while that stream still exists.
    ~CapturedLog() { spdlog::set_default_logger(previous); }
    // Reads the stream without taking the sink's mutex; another thread logging at the same moment
    // would race with it.
    std::string text() const { return lines.str(); }

private:
    std::shared_ptr<spdlog::logger> previous;
    std::ostringstream lines;
};

using SegmentTest = AnalyticsCloud;

TEST_F(SegmentTest, IdentifyThenTrackCarriesTheUserId)
{
    Segment segment(credentials, "", "anon-1", true, "Vael Editor", "1.4.0 (512)");
    segment.track("Before", { { "from", "test" } });
    segment.identify("user-9");
    segment.track("After", {});

    EXPECT_EQ(segment.getUserId(), "user-9");
    EXPECT_FALSE(segment.isAnonymous());
    // Two tracks and one identify make three.
    waitForRequests(3);
    // Queued requests run side by side, so they are found by content, not by order.
    const auto before = bodyOf("/v1/track", "event", "Before");
    const auto identify = bodyOf("/v1/identify", "userId", "user-9");
    const auto after = bodyOf("/v1/track", "event", "After");
    // The optionals are dereferenced below, so a missing request has to end the test here.
    ASSERT_TRUE(before && identify && after);
    EXPECT_EQ(before->value("anonymousId", ""), "anon-1");
    // "Before" was built while the user ID was still empty; the later identify must not rewrite an
    // event that is already queued.
    EXPECT_FALSE(before->contains("userId"));
    EXPECT_EQ((*identify)["traits"], Json::object());
    EXPECT_EQ(after->value("userId", ""), "user-9");
    EXPECT_FALSE(after->contains("anonymousId"));
}

TEST_F(SegmentTest, AliasKeepsTheIdentityAndScreenNeverAddsTheSystemContext)
{
    Segment segment(credentials, "user-1", "anon-1", true, "Vael Editor", "1.4.0 (512)");
    segment.alias("anon-1", "account-5");
    segment.screen("Presets");
    segment.track("App Launched", { { "app_version", "1.4.0" } }, false, true);

    // Alias reports "account-5" to the service but leaves the Segment's own identity as
    // constructed.
    EXPECT_EQ(segment.getUserId(), "user-1");
    EXPECT_EQ(segment.getAnonymousId(), "anon-1");
    EXPECT_TRUE(segment.isAnonymous());
    waitForRequests(3);
    const auto alias = bodyOf("/v1/alias", "userId", "account-5");
    const auto screen = bodyOf("/v1/screen", "name", "Presets");
    const auto launch = bodyOf("/v1/track", "event", "App Launched");
    ASSERT_TRUE(alias && screen && launch);
    EXPECT_EQ(alias->value("previousId", ""), "anon-1");
    EXPECT_TRUE((*screen)["context"].contains("app"));
    EXPECT_FALSE((*screen)["context"].contains("os"));
    // The last argument of track asked for the system context, which is what puts "os" beside
    // "app"; screen got only "app".
    EXPECT_TRUE((*launch)["context"].contains("os"));
}

TEST_F(SegmentTest, FullQueueDropsCountsAndLogsOncePerBurstAndDestructionSendsNothing)
{
    CapturedLog log;
    {
        SegmentClient client(credentials);
        SegmentEventHandler handler(client, false); // the worker is not draining yet
        // Fills the queue exactly to its limit. With no worker taking events out, the next one is
        // certain to find it full.
        for (std::size_t i = 0; i < SegmentEventHandler::capacity; ++i) {
            handler.handleEvent(std::make_unique<SegmentEvent>("Queued " + std::to_string(i),
                std::map<std::string, std::string>(), "", "anon", true, false, SegmentEventType::track));
        }
        EXPECT_EQ(handler.droppedEvents(), 0u) << "256 events must fit";
        // Three events beyond capacity raise the drop count to 3 but give a single log line, and
        // the caller sees no exception.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NO_THROW(handler.handleEvent(std::make_unique<SegmentEvent>("Too many",
                std::map<std::string, std::string>(), "", "anon", true, false, SegmentEventType::track)));
        }
        EXPECT_EQ(handler.droppedEvents(), 3u);
        EXPECT_EQ(count_of(log.text(), "Analytics queue is full"), 1u) << log.text();
        // The queue is still full here, yet a null event throws instead of being quietly dropped.
        EXPECT_THROW(handler.handleEvent(nullptr), std::invalid_argument);
    }
    // The inner scope has ended by now, so handler and client are destroyed before the service is
    // checked.
    EXPECT_TRUE(analytics().requests().empty()) << "queued events were sent at destruction";
}

TEST_F(SegmentTest, WithoutCredentialsNothingIsSentAndThatIsLoggedOnce)
{
    CapturedLog log;
    {
        Segment segment("", "", "anon-1", true, "Vael Editor", "1.4.0 (512)");
        segment.track("App Launched", {}, false, true);
        segment.screen("Presets");
        segment.identify("user-9");
        segment.alias("anon-1", "user-9");
        segment.track("App Quit", {}, true);
        EXPECT_EQ(segment.getUserId(), "user-9") << "the identity still follows the calls";
    }
    EXPECT_TRUE(analytics().requests().empty());
    // Five calls went unsent, but the reason is logged once, not once per call.
    EXPECT_EQ(count_of(log.text(), "No analytics credentials are set"), 1u) << log.text();
}

// Identity changes race with events being built on other threads; the thread sanitizer build
// turns an unguarded field into a failure here.
TEST(SegmentIdentity, MayChangeWhileOtherThreadsTrack)
{
    Segment segment("", "", "anon-0", true); // no credentials: events are built, then dropped
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it; segment can be taken by reference
        // because the threads are joined before it goes out of scope.
        threads.emplace_back([&segment, t] {
            for (int i = 0; i < 500; ++i) {
                if (t == 0) {
                    segment.identify("user-" + std::to_string(i));
                    segment.setAnonymous(true);
                    segment.setAnonymousId("anon-" + std::to_string(i));
                } else {
                    segment.track("Knob Turned", { { "thread", std::to_string(t) } });
                    segment.screen("Signal Chain");
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Only thread 0 changes the identity, so the last value is fixed despite the race: i ends at
    // 499.
    EXPECT_EQ(segment.getUserId(), "user-499");
}

TEST_F(SegmentTest, SynchronousTrackThatFailsReturnsWithoutCancelling)
{
    // A script without a count serves one request, so "Still Sent" gets the default answer again.
    analytics().script("POST", "/v1/track", sim::ScriptedReply::json(500, "{}"));
    Segment segment(credentials, "", "anon-1", true, "Vael Editor", "1.4.0 (512)");

    ::testing::internal::CaptureStderr();
    // The synchronous call returns after the failure is known, so its message falls inside the
    // captured stretch of stderr.
    segment.track("App Quit", {}, true);
    const auto errors = ::testing::internal::GetCapturedStderr();
    // The facade's own line: the request's failure message, "<status> <reason phrase>".
    EXPECT_TRUE(has_line_starting_with(errors, "500 ")) << errors;
    EXPECT_EQ(errors.find("timed out"), std::string::npos) << errors;

    // A time-out would have cancelled the client for good; an error reply must leave it usable, so
    // this event has to arrive as the second request.
    segment.track("Still Sent", {});
    waitForRequests(2);
    EXPECT_TRUE(bodyOf("/v1/track", "event", "Still Sent"));
}

TEST_F(SegmentTest, AllSentOnlyOnceEveryQueuedRequestHasEnded)
{
    // The first event's answer is held back; the second, sent beside it, is answered at once.
    sim::ScriptedReply slow = sim::ScriptedReply::json(200, "{}");
    slow.delay = 3s;
    analytics().script("POST", "/v1/track", slow);
    Segment segment(credentials, "", "anon-1", true, "Vael Editor", "1.4.0 (512)");
    EXPECT_TRUE(segment.allSent());

    segment.track("Slow", {});
    segment.track("Quick", {});
    EXPECT_FALSE(segment.allSent());
    waitForRequests(2);
    ASSERT_TRUE(qoru::test::eventually([&] { return bodyOf("/v1/track", "event", "Quick").has_value(); }, 10s));
    EXPECT_FALSE(segment.allSent()) << "the slow event's request is still under way";
    // The held answer ends after about 3 s, and from then on nothing is outstanding.
    EXPECT_TRUE(qoru::test::eventually([&] { return segment.allSent(); }, qoru::test::deadline(10s)));
}

// Slow on purpose: waits the real 5 s of a synchronous track.
TEST_F(SegmentTest, SynchronousTrackWithoutAnswerTimesOutAfterFiveSecondsAndCancelsEverything)
{
    sim::ScriptedReply silent = sim::ScriptedReply::json(200, "{}");
    // Longer than the 30 s limit checked below, so a track that waited for the answer would break
    // that limit.
    silent.delay = 60s;
    analytics().script("POST", "/v1/track", silent);
    Segment segment(credentials, "", "anon-1", true, "Vael Editor", "1.4.0 (512)");

    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    segment.track("App Quit", {}, true);
    const auto waited = std::chrono::steady_clock::now() - start;
    segment.track("After Time-out", {}, true); // the client is cancelled for good: fails at once
    const auto errors = ::testing::internal::GetCapturedStderr();

    EXPECT_GE(waited, Segment::defaultSynchronousTimeout);
    EXPECT_LT(waited, 30s) << "waited for the reply instead of timing out";
    // Two synchronous tracks fail, but one warning is expected: the second fails because of the
    // cancellation, not through a time-out of its own.
    EXPECT_EQ(
        count_of(errors, "Segment: WARNING: timed out sending track, cancelling outstanding operations.\n"),
        1u)
        << errors;
    EXPECT_EQ(analytics().requests().size(), 1u) << "a request after the time-out reached the service";
}

} // namespace
} // namespace qoru::segment::testing
