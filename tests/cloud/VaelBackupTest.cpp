// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/VaelBackup.h"
#include "AccountTestFixture.h"
#include "cloud/Base64.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

namespace qoru::connect::testing {
namespace {

using Item = vael::VaelBackup::Item;
using Json = nlohmann::json;
using SaveRecorder = Recorder<std::exception_ptr>;
using ListRecorder = Recorder<std::exception_ptr, std::vector<Item>, std::uint64_t>;
using GetRecorder = Recorder<std::exception_ptr, Item, std::unique_ptr<std::istream>>;

// Bytes that a text codec would mangle.
const std::string backup_bytes = std::string("\x78\x9c\x00\xff\r\n=\x80", 8) + std::string(300, '\x11');

// Runs the bytes through base64_encode from cloud/Base64.h, so an expected value built here
// follows whatever that codec writes. It shows that a payload was encoded with it, not that the
// codec itself is right.
std::string base64_of(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::ostringstream out;
    base64_encode(in, out);
    return out.str();
}

// Reads from the current position to the end and leaves the stream there, so a second call on the
// same stream gives an empty string. istreambuf_iterator skips no whitespace, which matters for
// the \r\n in backup_bytes.
std::string contents(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Turns the callback interface of VaelBackup into plain calls: each helper starts one operation
// with a local recorder, waits for its callback and returns what the callback was given. Tests
// that care about when or on which thread a callback runs must use `backup` and a recorder
// directly.
class BackupTest : public SessionTest {
protected:
    BackupTest() { cloud.setAccountId("acct-7731"); }

    std::exception_ptr save(Item item, std::string bytes)
    {
        SaveRecorder saved;
        backup.save(
            std::move(item), std::make_unique<std::istringstream>(std::move(bytes)), saved.callback());
        return std::get<0>(saved.wait());
    }

    ListRecorder::Call list(const std::string& family, std::uint64_t next)
    {
        ListRecorder listed;
        backup.list(family, next, listed.callback());
        return std::move(listed.wait());
    }

    GetRecorder::Call get(std::uint64_t timestamp)
    {
        GetRecorder fetched;
        backup.get(timestamp, fetched.callback());
        // The recorded tuple holds a unique_ptr and cannot be copied. Moving it out lets the
        // stream outlive the local recorder.
        return std::move(fetched.wait());
    }

    std::exception_ptr remove(std::uint64_t timestamp)
    {
        // The callback of a delete carries just an exception_ptr, like that of a save, so the same
        // recorder type serves both.
        SaveRecorder removed;
        backup.remove(timestamp, removed.callback());
        return std::get<0>(removed.wait());
    }

    // The one backup held, added directly.
    std::uint64_t addBackup(std::uint64_t timestamp, std::string data = base64_of(backup_bytes))
    {
        // The owner is the account ID the cloud has at this moment, so a test that changes the ID
        // must do so before adding a backup.
        cloud.addBackup({ timestamp, cloud.accountId(), "Stage rig", "brantor-vx", std::move(data) });
        return timestamp;
    }

    sim::RecordedRequest lastProductRequest()
    {
        const auto requests = cloud.productApi().requests();
        // With no request made yet, back() would be undefined behaviour. An empty request makes
        // the caller's expectations fail instead.
        return requests.empty() ? sim::RecordedRequest {} : requests.back();
    }

    // Being a member of the derived class, it is built after the SessionTest part and destroyed
    // before it.
    vael::VaelBackup backup { session };
};

// Follows one backup through its whole life. Each step works on what the step before left behind,
// so the ASSERT checks stop the test where going on would mean nothing.
TEST_F(BackupTest, SaveListFetchAndDeleteOneBackup)
{
    signIn();
    // The 999 must not reach the service: the body compared below has no timestamp member, and the
    // later steps use the one the cloud stored.
    ASSERT_EQ(text_of(save(Item { "Stage rig", "brantor-vx", 999 }, backup_bytes)), "");
    // Kept as a copy because lastProductRequest() moves on with every later call.
    const sim::RecordedRequest saved = lastProductRequest();
    EXPECT_EQ(saved.method, "POST");
    EXPECT_EQ(saved.path, "/vael-backup/save");
    // rfind with position 0 is a prefix test, so parameters such as a charset may follow the media
    // type.
    EXPECT_EQ(saved.header("Content-Type").rfind("application/json", 0), 0u);
    // The ID token, the one the account API accepted.
    EXPECT_EQ(saved.header("Authorization"), cloud.accountApi().requests().back().header("Authorization"));
    // Comparing parsed JSON ignores member order and spacing, yet an extra or missing member still
    // fails.
    EXPECT_EQ(Json::parse(saved.body),
        (Json { { "user-id", "acct-7731" }, { "title", "Stage rig" }, { "product-family", "brantor-vx" },
            { "data", base64_of(backup_bytes) } }));
    ASSERT_EQ(cloud.backups().size(), 1u);
    const std::uint64_t timestamp = cloud.backups()[0].timestamp;

    const auto [listError, items, next] = list("brantor-vx", 0);
    ASSERT_EQ(text_of(listError), "");
    EXPECT_EQ(items, (std::vector<Item> { { "Stage rig", "brantor-vx", timestamp } }));
    EXPECT_EQ(next, 0u);
    // A start of 0, which asks for the first page, is sent as a number and not left out.
    EXPECT_EQ(Json::parse(lastProductRequest().body),
        (Json { { "user-id", "acct-7731" }, { "product-family", "brantor-vx" }, { "next-timestamp", 0 } }));

    auto [getError, item, stream] = get(timestamp);
    ASSERT_EQ(text_of(getError), "");
    EXPECT_EQ(item, (Item { "Stage rig", "brantor-vx", timestamp }));
    ASSERT_TRUE(stream);
    // These 308 bytes include a NUL, a line break and values above 0x7f, so the round trip fails
    // if any step treats them as text or stops at the NUL.
    EXPECT_EQ(contents(*stream), backup_bytes);
    EXPECT_EQ(lastProductRequest().method, "GET");
    EXPECT_EQ(lastProductRequest().path, "/vael-backup/backup/acct-7731/" + std::to_string(timestamp));
    EXPECT_EQ(lastProductRequest().body, "");

    ASSERT_EQ(text_of(remove(timestamp)), "");
    EXPECT_EQ(lastProductRequest().method, "DELETE");
    EXPECT_EQ(lastProductRequest().path, "/vael-backup/backup/acct-7731/" + std::to_string(timestamp));
    EXPECT_TRUE(cloud.backups().empty());
}

// With two backups to a page, three need two pages: the first starts with the newest, 300, and
// brings a nonzero next value. Passing that value back gives 100 alone and a next value of 0,
// which means there is no more.
TEST_F(BackupTest, ListPagesByTheNextTimestamp)
{
    signIn();
    cloud.setBackupPageSize(2);
    for (const std::uint64_t timestamp : { 100u, 200u, 300u }) {
        addBackup(timestamp);
    }
    const auto [firstError, firstPage, next] = list("brantor-vx", 0);
    ASSERT_EQ(text_of(firstError), "");
    ASSERT_EQ(firstPage.size(), 2u);
    EXPECT_EQ(firstPage[0].timestamp, 300u);
    // A 0 here would make the next call ask for the first page again.
    ASSERT_NE(next, 0u);
    const auto [secondError, secondPage, last] = list("brantor-vx", next);
    ASSERT_EQ(secondPage.size(), 1u);
    EXPECT_EQ(secondPage[0].timestamp, 100u);
    EXPECT_EQ(last, 0u);
    // The three backups are stored under brantor-vx, so another family finds none of them.
    EXPECT_TRUE(std::get<1>(list("dravik-vx", 0)).empty());
}

// `accountId` is the raw ID, `segment` the percent-encoded form expected in the request path.
struct UserIdCase {
    const char* name;
    std::string accountId;
    std::string segment;
};

class BackupUserId : public BackupTest, public ::testing::WithParamInterface<UserIdCase> { };

TEST_P(BackupUserId, IsSentAsOnePathSegment)
{
    // Replaces the ID set by the fixture's constructor. It has to come before addBackup, which
    // stores the current ID as the owner.
    cloud.setAccountId(GetParam().accountId);
    signIn();
    const std::uint64_t timestamp = addBackup(4242);
    const std::string path = "/vael-backup/backup/" + GetParam().segment + "/4242";

    auto [getError, item, stream] = get(timestamp);
    EXPECT_EQ(text_of(getError), "");
    EXPECT_EQ(lastProductRequest().path, path);
    // An unescaped ? in the ID would cut the path short and put the rest here.
    EXPECT_EQ(lastProductRequest().query, "");
    EXPECT_EQ(text_of(remove(timestamp)), "");
    EXPECT_EQ(lastProductRequest().path, path);
    // An empty store shows that the encoded path still led to the entry added under the raw ID.
    EXPECT_TRUE(cloud.backups().empty());
}

// Each case holds characters that would change the path if sent raw. In a/b?c#d, the slash would
// start a new segment, ? a query and # a fragment. Dots are legal in a path, but a segment of two
// dots means the parent, so they become %2E%2E. A percent sign becomes %25, or it would read as
// the start of an escape.
INSTANTIATE_TEST_SUITE_P(Ids, BackupUserId,
    ::testing::Values(UserIdCase { "Plain", "abc", "abc" },
        UserIdCase { "SlashQueryFragment", "a/b?c#d", "a%2Fb%3Fc%23d" },
        UserIdCase { "DotSegment", "..", "%2E%2E" }, UserIdCase { "Spaces", "x y%z", "x%20y%25z" }),
    [](const auto& named) { return std::string(named.param.name); });

// For fetch and delete, `path` ends at the slash while the real request goes on with acct-7731/77,
// so the script has to match it as a prefix.
struct StatusCase {
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* error; // "" for success
};

class BackupStatus : public BackupTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(BackupStatus, OnlyTheExpectedStatusSucceeds)
{
    signIn();
    const std::uint64_t timestamp = addBackup(77);
    const StatusCase& test = GetParam();
    // One body has the members that both a list and a fetch read, so the outcome turns on the
    // status and not on missing data.
    sim::ScriptedReply reply = sim::ScriptedReply::json(
        test.status, R"({"title":"t","product-family":"f","timestamp":77,"data":"","backups":[]})");
    // A 204 response has no body in HTTP, so the JSON reply is replaced.
    if (test.status == 204) {
        reply = sim::ScriptedReply::empty(204);
    }
    cloud.productApi().script(test.method, test.path, reply);

    std::exception_ptr error;
    // Method and path are joined because save and list are both POST and differ by path alone. As
    // a std::string it is compared by content, where two const char* would compare addresses.
    const std::string operation = std::string(test.method) + test.path;
    if (operation == "POST/vael-backup/save") {
        error = save(Item { "t", "f", 0 }, "abc");
    } else if (operation == "POST/vael-backup/list") {
        error = std::get<0>(list("f", 0));
    } else if (std::string(test.method) == "GET") {
        error = std::get<0>(get(timestamp));
    } else {
        error = remove(timestamp);
    }
    EXPECT_EQ(text_of(error), test.error);
}

// Each operation accepts one status: 204 for save and delete, 200 for list and fetch. Other 2xx
// codes are errors too, such as 201 for a save. The message is a fixed sentence followed by the
// code and its reason phrase.
INSTANTIATE_TEST_SUITE_P(Replies, BackupStatus,
    ::testing::Values(StatusCase { "Save204", "POST", "/vael-backup/save", 204, "" },
        StatusCase { "Save200", "POST", "/vael-backup/save", 200, "Request did not succeed. 200 OK" },
        StatusCase { "Save201", "POST", "/vael-backup/save", 201, "Request did not succeed. 201 Created" },
        StatusCase { "List200", "POST", "/vael-backup/list", 200, "" },
        StatusCase { "List204", "POST", "/vael-backup/list", 204, "Request did not succeed. 204 No Content" },
        StatusCase { "Fetch200", "GET", "/vael-backup/backup/", 200, "" },
        StatusCase {
            "Fetch204", "GET", "/vael-backup/backup/", 204, "Request did not succeed. 204 No Content" },
        StatusCase { "Delete204", "DELETE", "/vael-backup/backup/", 204, "" },
        StatusCase { "Delete200", "DELETE", "/vael-backup/backup/", 200, "Request did not succeed. 200 OK" },
        StatusCase {
            "Delete404", "DELETE", "/vael-backup/backup/", 404, "Request did not succeed. 404 Not Found" }),
    [](const auto& named) { return std::string(named.param.name); });

struct ListReplyCase {
    const char* name;
    const char* body;
    std::vector<Item> items;
    std::uint64_t next;
};

class BackupListReply : public BackupTest, public ::testing::WithParamInterface<ListReplyCase> { };

// A malformed member falls back to its default value and the list still succeeds, so one bad entry
// doesn't hide the others.
TEST_P(BackupListReply, ToleratesMissingAndMistypedMembers)
{
    signIn();
    cloud.productApi().script("POST", "/vael-backup/list", sim::ScriptedReply::json(200, GetParam().body));
    const auto [error, items, next] = list("brantor-vx", 0);
    EXPECT_EQ(text_of(error), "");
    EXPECT_EQ(items, GetParam().items);
    EXPECT_EQ(next, GetParam().next);
}

// Fractions are cut off, 7.9 to 7 and 12.9 to 12, while strings, negative numbers and numbers too
// large for 64 bits become 0. An array element that is no object, the 3, still yields a default
// Item, so four elements give four items in order. The largest 64-bit value, 18446744073709551615,
// must survive exactly, which a detour through double would not allow.
INSTANTIATE_TEST_SUITE_P(Replies, BackupListReply,
    ::testing::Values(ListReplyCase { "EmptyObject", "{}", {}, 0 },
        ListReplyCase { "BackupsNotAnArray", R"({"backups":{"title":"x"},"next-timestamp":5})", {}, 5 },
        ListReplyCase { "NextAsString", R"({"backups":[],"next-timestamp":"5"})", {}, 0 },
        ListReplyCase { "NextWithFraction", R"({"backups":[],"next-timestamp":7.9})", {}, 7 },
        ListReplyCase { "NextNegative", R"({"backups":[],"next-timestamp":-3})", {}, 0 },
        ListReplyCase { "NextHuge", R"({"backups":[],"next-timestamp":1e300})", {}, 0 },
        ListReplyCase { "ElementsWithGaps",
            R"({"backups":[{"timestamp":12.9,"product-family":"f"},{"title":"t","timestamp":"12"},3,
                {"title":7,"product-family":null,"timestamp":18446744073709551615}]})",
            { { "", "f", 12 }, { "t", "", 0 }, {}, { "", "", 18446744073709551615u } }, 0 },
        ListReplyCase { "NotAnObject", "[1,2]", {}, 0 }),
    [](const auto& named) { return std::string(named.param.name); });

struct FetchReplyCase {
    const char* name;
    const char* body;
    const char* error;
};

class BackupFetchReply : public BackupTest, public ::testing::WithParamInterface<FetchReplyCase> { };

TEST_P(BackupFetchReply, NeedsStringDataInBase64)
{
    signIn();
    cloud.productApi().script("GET", "/vael-backup/backup/", sim::ScriptedReply::json(200, GetParam().body));
    // No backup is added: the scripted reply answers whatever timestamp is asked for.
    auto [error, item, stream] = get(5);
    EXPECT_EQ(text_of(error), GetParam().error);
    if (error) {
        // On failure the callback gets a default item and no stream, even when the reply had a
        // usable title.
        EXPECT_EQ(item, Item {});
        EXPECT_FALSE(stream);
    } else {
        ASSERT_TRUE(stream);
        EXPECT_EQ(contents(*stream), "");
    }
}

// A missing data member and one of the wrong type give the same error. The bare string "TWFu"
// fails although it is well-formed base64, because it is not inside an object. In the last case
// JSON parsing turns \n into a real line break, which the decoder rejects rather than skips.
INSTANTIATE_TEST_SUITE_P(Replies, BackupFetchReply,
    ::testing::Values(FetchReplyCase { "EmptyData", R"({"data":""})", "" },
        FetchReplyCase { "NoData", R"({"title":"t"})", "No data present on fetched backup!" },
        FetchReplyCase { "NullData", R"({"data":null})", "No data present on fetched backup!" },
        FetchReplyCase { "NumberData", R"({"data":12})", "No data present on fetched backup!" },
        FetchReplyCase { "NotAnObject", R"("TWFu")", "No data present on fetched backup!" },
        FetchReplyCase { "LineBreakInData", R"({"data":"TWFu\nTWFu"})",
            "attempt to decode a value not in base64 char set" }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(BackupTest, WithoutAUserNothingIsSent)
{
    // Signed out: save and list check the user first; fetch and delete fail at once on this thread with
    // the token state's error.
    EXPECT_EQ(
        text_of(save(Item { "t", "f", 0 }, "abc")), "Must be authenticated before you can save a backup!");
    const auto [listError, items, next] = list("brantor-vx", 0);
    EXPECT_EQ(text_of(listError), "Must be authenticated before you can get the list of backups!");
    GetRecorder fetched;
    // Called without the get() helper, since the recorder's count and thread are needed.
    backup.get(1, fetched.callback());
    // Nothing waits between the call and this check, so a count of 1 means the callback ran before
    // get() returned.
    ASSERT_EQ(fetched.count(), 1u);
    EXPECT_EQ(fetched.thread(), std::this_thread::get_id());
    EXPECT_NE(text_of(std::get<0>(fetched.wait())), "");
    EXPECT_FALSE(std::get<2>(fetched.wait()));
    SaveRecorder removed;
    backup.remove(1, removed.callback());
    ASSERT_EQ(removed.count(), 1u);
    EXPECT_EQ(removed.thread(), std::this_thread::get_id());

    // Tokens held but no user (the validation failed): fetch and delete refuse before any request.
    cloud.accountApi().script("GET", "/tokens/validate", sim::ScriptedReply::json(401, "{}"));
    // The sign-in must report an error here, or the calls below would run with a user and prove
    // nothing.
    ASSERT_NE(text_of(std::get<0>(signIn(session))), "");
    EXPECT_EQ(text_of(std::get<0>(get(1))), "Must be authenticated before you can get a backup!");
    EXPECT_EQ(text_of(remove(1)), "Must be authenticated before you can get a backup!");
    // Covers the whole test: none of the six calls above, signed out or without a user, reached
    // the product API.
    EXPECT_TRUE(cloud.productApi().requests().empty());
}

TEST_F(BackupTest, ANullStreamIsRefusedThroughTheCallback)
{
    // Signed in first, so that the refusal comes from the null stream and not from the missing
    // user.
    signIn();
    SaveRecorder saved;
    // The save() helper wraps its bytes in a stream and cannot pass null, so this goes to `backup`
    // directly.
    backup.save(Item { "t", "f", 0 }, nullptr, saved.callback());
    EXPECT_NE(text_of(std::get<0>(saved.wait())), "");
    EXPECT_TRUE(cloud.productApi().requests().empty());
}

} // namespace
} // namespace qoru::connect::testing
