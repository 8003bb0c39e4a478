// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VaelAnalytics.h"

#include "../platform/ScratchDirectory.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "app/App.h"
#include "platform/PreferenceFile.h"
#include "toolkit/analytics/TrackingHook.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

namespace qoru::vael::ui::analytics {
namespace {

using nlohmann::json;
using testing::AppTestEnvironment;

// Checks which ids VaelAnalytics keeps in the preference file and which requests it sends to the
// local analytics service. The fixture's run() stands for one start of the editor; a test then
// acts on the client, reads the file back from disk through stored(), and looks up recorded
// request bodies by path and field. Requests arrive some time after the call, so tests wait for
// them by pumping the loop before they inspect them. The last two tests leave the fixture aside
// and look at the process-wide client and the choice of write key.
bool is_uuid(const std::string& text)
{
    // Upper-case hexadecimal in the version 4 form: the third group starts with 4 and the fourth
    // with 8, 9, A or B. Lower-case digits fail.
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    return std::regex_match(text, form);
}

// A facade on a preference file of the test's own, sending to the local analytics service.
class AnalyticsIdentity : public ::testing::Test {
protected:
    // The service is shared by the whole test process, so requests left by earlier tests would
    // upset the counts.
    void SetUp() override { AppTestEnvironment::get().analytics().clearRequests(); }

    // A new start of the editor: the preference file read afresh from disk.
    std::unique_ptr<VaelAnalytics> run()
    {
        // Replaces the file of the previous run, to which that run's facade holds a bare pointer.
        // Let the earlier facade go before calling run() again.
        file = std::make_unique<platform::PreferenceFile>(path);
        auto* store = file.get();
        return std::make_unique<VaelAnalytics>(
            VaelAnalytics::IdentityStore { [store](const std::string& key) { return store->find(key); },
                [store](const std::string& key, const std::string& value) { store->set(key, value); } },
            AppTestEnvironment::credentials);
    }

    std::optional<std::string> stored(const std::string& key) const
    {
        // Opens the file anew, so a value counts as stored once it has reached the disk and not
        // just run()'s own copy.
        return platform::PreferenceFile(path).find(key);
    }

    // The bodies recorded at `path` whose `key` holds `value`.
    std::vector<json> requests(const std::string& at, const std::string& key, const std::string& value)
    {
        std::vector<json> found;
        for (const auto& request : AppTestEnvironment::get().analytics().requests()) {
            // With exceptions turned off, a malformed body becomes a discarded value, which the
            // is_object() test below skips.
            auto body = json::parse(request.body, nullptr, false);
            if (request.path == at && body.is_object() && body.value(key, "") == value)
                found.push_back(std::move(body));
        }
        return found;
    }

    bool arrived(const std::string& event)
    {
        return testing::pump_until([&] { return !requests("/v1/track", "event", event).empty(); });
    }

    // Declared before path, which is initialised from it, and before file, so the directory
    // outlives the open preference file.
    qoru::testing::ScratchDirectory scratch { "vael-identity" };
    const std::filesystem::path path = scratch.path() / "preferences.json";
    std::unique_ptr<platform::PreferenceFile> file;
};

TEST_F(AnalyticsIdentity, TheFirstRunStoresANewAnonymousIdAndTheNextRunReusesIt)
{
    EXPECT_FALSE(stored(VaelAnalytics::analyticsIdKey));
    std::string firstId;
    {
        // The block ends the first facade before the second run() replaces the file it uses.
        const auto analytics = run();
        EXPECT_TRUE(analytics->hasAnonymousId());
        firstId = analytics->client().getAnonymousId();
        EXPECT_TRUE(is_uuid(firstId)) << firstId;
        EXPECT_EQ(stored(VaelAnalytics::analyticsIdKey), firstId);
        EXPECT_TRUE(analytics->client().isAnonymous());
        analytics->client().track("First Run", {});
        ASSERT_TRUE(arrived("First Run"));
    }
    const auto event = requests("/v1/track", "event", "First Run").front();
    EXPECT_EQ(event.value("anonymousId", ""), firstId);
    EXPECT_FALSE(event.contains("userId"));
    EXPECT_EQ(
        event["context"]["app"], (json { { "name", App::name() }, { "version", App::versionWithBuild() } }));

    const auto second = run();
    EXPECT_EQ(second->client().getAnonymousId(), firstId);
    EXPECT_EQ(stored(VaelAnalytics::analyticsIdKey), firstId);
    // Starting the editor twice without signing in must not record an account.
    EXPECT_FALSE(stored(VaelAnalytics::accountIdKey));
}

struct SignInCase {
    const char* name;
    std::optional<std::string> accountBefore; // "TalsenConnectID" stored by an earlier sign-in
    std::string account; // the account signing in now
    bool identifies;
};

class SignIn : public AnalyticsIdentity, public ::testing::WithParamInterface<SignInCase> { };

TEST_P(SignIn, AliasesTheAnonymousIdRenewsItAndIdentifiesOnlyTheFirstAccountEver)
{
    const auto& c = GetParam();
    // Written before run(), which reads the file when it opens it.
    if (c.accountBefore)
        platform::PreferenceFile(path).set(VaelAnalytics::accountIdKey, *c.accountBefore);
    const auto analytics = run();
    // Kept now because switchToAccount replaces it, and the alias request must name the old id.
    const auto anonymousBefore = analytics->client().getAnonymousId();

    analytics->switchToAccount(c.account);
    analytics->client().track("Signed In", {});

    // The stored account is the first one ever and is not overwritten: in AnotherAccountLater it
    // stays account-1 although account-2 is signed in.
    EXPECT_EQ(stored(VaelAnalytics::accountIdKey), c.accountBefore.value_or(c.account));
    const auto renewed = stored(VaelAnalytics::analyticsIdKey);
    ASSERT_TRUE(renewed);
    EXPECT_NE(*renewed, anonymousBefore);
    EXPECT_TRUE(is_uuid(*renewed)) << *renewed;
    EXPECT_EQ(analytics->client().getAnonymousId(), *renewed);
    EXPECT_EQ(analytics->client().getUserId(), c.account);
    EXPECT_FALSE(analytics->client().isAnonymous());

    ASSERT_TRUE(arrived("Signed In"));
    ASSERT_TRUE(testing::pump_until([&] { return !requests("/v1/alias", "userId", c.account).empty(); }));
    const auto alias = requests("/v1/alias", "userId", c.account);
    ASSERT_EQ(alias.size(), 1u);
    // The alias ties the events sent under the old anonymous id to the account.
    EXPECT_EQ(alias[0].value("previousId", ""), anonymousBefore);
    // Waiting makes sense just where an identify is expected. In the other cases the count of zero
    // is taken after the event and the alias have arrived.
    if (c.identifies) {
        EXPECT_TRUE(
            testing::pump_until([&] { return !requests("/v1/identify", "userId", c.account).empty(); }));
    }
    EXPECT_EQ(requests("/v1/identify", "userId", c.account).size(), c.identifies ? 1u : 0u);
    const auto event = requests("/v1/track", "event", "Signed In").front();
    EXPECT_EQ(event.value("userId", ""), c.account);
    // The reverse of the first run: once signed in, an event carries the account and no anonymous
    // id.
    EXPECT_FALSE(event.contains("anonymousId"));
}

INSTANTIATE_TEST_SUITE_P(Accounts, SignIn,
    ::testing::Values(SignInCase { "FirstAccountEver", std::nullopt, "account-1", true },
        SignInCase { "AnotherAccountLater", "account-1", "account-2", false },
        SignInCase { "TheSameAccountAgain", "account-1", "account-1", false }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnalyticsFacade, TheProcessClientUsesTheApplicationStoreAndReceivesTheToolkitsEvents)
{
    auto& client = VaelAnalytics::instance();
    EXPECT_EQ(&client, &VaelAnalytics::instance());
    EXPECT_TRUE(VaelAnalytics::idExists());
    const auto file = AppTestEnvironment::get().configHome() / "TalsenVael" / "preferences.json";
    // The id in the application's own preference file must be the one the client sends.
    EXPECT_EQ(platform::PreferenceFile(file).find(VaelAnalytics::analyticsIdKey), client.getAnonymousId());

    // Goes through the toolkit's hook instead of the client, so the event arrives only if the hook
    // is connected to it.
    TrackingHook::track(event_info_view_open);
    ASSERT_TRUE(
        testing::pump_until([] { return !AppTestEnvironment::get().tracked(event_info_view_open).empty(); }));
    // The latest one, as other tests in this process may have tracked the same event.
    const auto event = AppTestEnvironment::get().tracked(event_info_view_open).back();
    EXPECT_EQ(event["properties"], json::object());
    EXPECT_FALSE(event["context"].contains("os"));
}

TEST(AnalyticsFacade, OnlyTheProductionEnvironmentHasCredentials)
{
    EXPECT_EQ(VaelAnalytics::writeKey("PROD"), AppTestEnvironment::credentials);
    // Names are compared with case: "prod" belongs with the refused ones.
    for (const char* other : { "QA", "ACTIVE", "", "prod", "STAGING" })
        EXPECT_EQ(VaelAnalytics::writeKey(other), "") << other;
}

} // namespace
} // namespace qoru::vael::ui::analytics
