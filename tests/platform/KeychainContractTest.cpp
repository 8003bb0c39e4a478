// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour every keychain back end must give `Keychain`. Built twice: against the in-memory
// back end, and (VAEL_KEYCHAIN_ON_SECRET_SERVICE) against a real Secret Service started by
// run-with-keyring.sh.
#include "platform/Keychain.h"
#include "platform/MemoryKeychainBackend.h"
#include "platform/SecretServiceKeychainBackend.h"

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace qoru::keychain {
namespace {

using namespace std::string_literals;

// Drives Keychain through storing, reading and removing, and looks at the back end beneath it
// where the stored form matters. The fixture gives both the same back end object, so a test can
// check under which name an item was kept or plant data that Keychain would not write itself.
// After a test the item under this key is removed, since a real keyring outlives the process.
const std::string refreshTokenKey = "Talsen Connect Refresh Token";

std::shared_ptr<KeychainBackend> make_backend()
{
#ifdef VAEL_KEYCHAIN_ON_SECRET_SERVICE
    return std::make_shared<SecretServiceKeychainBackend>();
#else
    return std::make_shared<MemoryKeychainBackend>();
#endif
}

class KeychainContract : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests need no check of their own
    // for a missing service.
    void SetUp() override
    {
#ifdef VAEL_KEYCHAIN_ON_SECRET_SERVICE
        if (const char* reason = std::getenv("VAEL_KEYRING_UNAVAILABLE")) {
            GTEST_SKIP() << "no Secret Service to test against: " << reason;
        }
#endif
        // Each test its own service, so items of one test never meet another's in a shared keyring.
        service = "org.talsenvael.test."s + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        keychain = std::make_unique<Keychain>(service, backend);
    }

    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when no Keychain was made.
        if (keychain) {
            keychain->remove(refreshTokenKey);
        }
    }

    // Repeats the naming rule on purpose, so the tests notice if Keychain starts to address its
    // items differently.
    std::string identifier(const std::string& key) const
    {
        return service + ": " + key;
    }

    // Made with the fixture object, before SetUp hands it to the Keychain.
    std::shared_ptr<KeychainBackend> backend = make_backend();
    std::string service;
    std::unique_ptr<Keychain> keychain;
};

TEST_F(KeychainContract, MissingItemIsNoError)
{
    EXPECT_EQ(keychain->read(refreshTokenKey), boost::none);
    // Removing what is not there must pass quietly; TearDown relies on this after tests that leave
    // no item.
    EXPECT_NO_THROW(keychain->remove(refreshTokenKey));
    EXPECT_EQ(keychain->read(refreshTokenKey), boost::none);
}

TEST_F(KeychainContract, StoreTwiceKeepsOneItemWithTheSecondValueUnderServiceColonKey)
{
    keychain->store(refreshTokenKey, "first");
    keychain->store(refreshTokenKey, "second");

    EXPECT_EQ(keychain->read(refreshTokenKey), "second"s);
    EXPECT_EQ(backend->get(identifier(refreshTokenKey)), "second"s);
    EXPECT_EQ(backend->get(refreshTokenKey), boost::none) << "the bare key must not address the item";
}

TEST_F(KeychainContract, RemoveDeletesTheItem)
{
    keychain->store(refreshTokenKey, "token");
    keychain->remove(refreshTokenKey);

    EXPECT_EQ(keychain->read(refreshTokenKey), boost::none);
    EXPECT_EQ(backend->get(identifier(refreshTokenKey)), boost::none);
}

TEST_F(KeychainContract, ItemsBelongToTheServiceName)
{
    // Two more views of the same back end. The one with the same service name must see the item,
    // the other must neither read it nor, by its remove(), delete it.
    Keychain sameService(service, backend);
    Keychain otherService(service + ".other", backend);
    keychain->store(refreshTokenKey, "shared");

    EXPECT_EQ(sameService.read(refreshTokenKey), "shared"s);
    EXPECT_EQ(otherService.read(refreshTokenKey), boost::none);
    otherService.remove(refreshTokenKey);
    EXPECT_EQ(keychain->read(refreshTokenKey), "shared"s);
}

// Values are cut at the first zero byte, so "abc\0def" reads back as "abc". The s suffix is needed
// on those literals: without it the string would already end at the zero before it was stored. An
// empty value reads back as an empty text, not as absent.
TEST_F(KeychainContract, ValuesRoundTripUpToTheirFirstZeroByte)
{
    struct Case {
        const char* name;
        std::string stored;
        std::string readBack;
    };
    const Case cases[] = {
        { "plain", "eyJhbGciOi.payload.sig", "eyJhbGciOi.payload.sig" },
        { "multi-byte text", "pässwörd ✓ 日本", "pässwörd ✓ 日本" },
        { "zero byte inside", "abc\0def"s, "abc" },
        { "zero byte first", "\0abc"s, "" },
        { "empty", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keychain->store(refreshTokenKey, c.stored);
        EXPECT_EQ(keychain->read(refreshTokenKey), c.readBack);
    }
}

TEST_F(KeychainContract, DataThatIsNotUtf8ReadsAsAbsent)
{
    // As another program could have left it.
    backend->put(identifier(refreshTokenKey), "\xff\xfe\x80token");
    EXPECT_EQ(keychain->read(refreshTokenKey), boost::none);
}

TEST_F(KeychainContract, NonUtf8ValueIsRefusedAndTheOldValueKept)
{
    keychain->store(refreshTokenKey, "good");
    try {
        // 0xC3 opens a two-byte UTF-8 character, but 0x28 is not a continuation byte, so the value
        // is invalid.
        keychain->store(refreshTokenKey, "\xc3\x28");
        FAIL() << "stored a value that would read back as absent";
    } catch (const error& e) {
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("Keychain::store - add failed! ", 0), 0u) << e.what();
    }
    // The refusal must come before the old item is touched.
    EXPECT_EQ(keychain->read(refreshTokenKey), "good"s);
}

// Reading throws here, unlike reading a value that is not UTF-8: a bad key is the caller's error,
// bad stored data counts as absent.
TEST_F(KeychainContract, NonUtf8KeyIsAnErrorOfEachOperation)
{
    const std::string badKey = "key \xff";
    EXPECT_THROW(keychain->store(badKey, "v"), error);
    EXPECT_THROW(keychain->read(badKey), error);
    EXPECT_THROW(keychain->remove(badKey), error);
}

} // namespace
} // namespace qoru::keychain
