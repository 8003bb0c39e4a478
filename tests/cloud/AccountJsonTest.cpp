// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AccountJson.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qoru::connect::json {
namespace {

// Parses JSON text and passes it to the account deserializers, which treat unsuitable input in two
// ways. The user profile is lenient: a missing or mistyped key leaves its field at the default.
// The token reply is strict: without a string at /data/id it throws. The parameterized cases pin
// down how email_verified is read, both through set_if_found and through the whole profile.
web::json::value parse(const std::string& text)
{
    return web::json::value::parse(text);
}

TEST(UserInfoJson, CopiesEveryStringClaim)
{
    const UserInfo info = deserialize_userinfo(parse(R"({
        "custom:country_code": "NZ", "email": "kit@example.invalid", "email_verified": "true",
        "family_name": "Ng\u00fayen", "given_name": "Kit", "sub": "sub-1", "username": "kit-login"})"));
    EXPECT_EQ(
        info, (UserInfo { "NZ", "kit@example.invalid", true, "Ng\xC3\xBAyen", "Kit", "sub-1", "kit-login" }));
}

TEST(UserInfoJson, MistypedOrMisspelledKeysKeepDefaultsWhileOthersAreRead)
{
    const UserInfo info = deserialize_userinfo(parse(R"({
        "email": 42, "Email": "upper@example.invalid", "given_name": null, "family_name": ["x"],
        "custom": {"country_code": "DE"}, "sub": "sub-2", "username": {"name": "n"}})"));
    // Only "sub" has both the exact key and a string value. "Email" does not stand in for the
    // mistyped "email", and the nested country_code is not taken for "custom:country_code".
    EXPECT_EQ(info, (UserInfo { "", "", false, "", "", "sub-2", "" }));
}

TEST(UserInfoJson, RepliesThatAreNoObjectGiveTheDefaultProfile)
{
    for (const char* text : { "{}", "null", "[]", "\"text\"", "7" }) {
        EXPECT_EQ(deserialize_userinfo(parse(text)), UserInfo {}) << text;
    }
}

struct VerifiedCase {
    const char* name;
    const char* value; // JSON text of "email_verified", or nullptr for no such key
    // The target's value before the call. Starting from true separates a key that writes false
    // from one that leaves the target alone.
    bool start;
    bool expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name and
// not the struct's bytes.
void PrintTo(const VerifiedCase& c, std::ostream* os)
{
    *os << c.name;
}

class EmailVerified : public ::testing::TestWithParam<VerifiedCase> { };

TEST_P(EmailVerified, SetIfFoundReadsStringsAndBooleansOnly)
{
    const VerifiedCase& c = GetParam();
    // A null value builds an object without the key; otherwise the JSON text is pasted in
    // unquoted, so string cases carry their own quotes.
    const web::json::value object = parse(
        c.value == nullptr ? std::string("{}") : std::string(R"({"email_verified": )") + c.value + "}");
    bool target = c.start;
    set_if_found<bool>(target, object, "email_verified");
    EXPECT_EQ(target, c.expected);
    // A fresh profile starts with emailVerified false, so only cases that start from false can
    // expect the same result from it.
    if (!c.start) {
        EXPECT_EQ(deserialize_userinfo(object).emailVerified, c.expected);
    }
}

// Only the exact string "true" or the boolean true gives true. Any other string here writes false,
// even over a true, while numbers, null, objects and a missing key change nothing.
INSTANTIATE_TEST_SUITE_P(Values, EmailVerified,
    ::testing::Values(VerifiedCase { "StringTrue", R"("true")", false, true },
        VerifiedCase { "StringTrueInOtherCase", R"("True")", true, false },
        VerifiedCase { "StringUpperCase", R"("TRUE")", true, false },
        VerifiedCase { "StringOne", R"("1")", true, false },
        VerifiedCase { "EmptyString", R"("")", true, false },
        VerifiedCase { "BoolTrue", "true", false, true }, VerifiedCase { "BoolFalse", "false", true, false },
        VerifiedCase { "NumberLeavesTarget", "1", false, false },
        VerifiedCase { "NumberLeavesTrue", "0", true, true },
        VerifiedCase { "NullLeavesTarget", "null", true, true },
        VerifiedCase { "ObjectLeavesTarget", "{}", true, true },
        VerifiedCase { "MissingLeavesTarget", nullptr, true, true }),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ValidateTokenJson, ReturnsTheStringIdInsideData)
{
    EXPECT_EQ(deserialize_validate_token(parse(R"({"data": {"id": "abc-123", "other": 1}})")), "abc-123");
    // An empty id is still a string, so it is returned and not refused.
    EXPECT_EQ(deserialize_validate_token(parse(R"({"data": {"id": ""}})")), "");
}

TEST(ValidateTokenJson, ThrowsWhenDataIdIsNotAString)
{
    // Covers an id of the wrong type, at the wrong depth, in the wrong case or inside an array,
    // and replies without data at all. Each must fail with the same message.
    for (const char* text : { R"({"data": {"id": 7}})", R"({"id": "abc-123"})", R"({"data": "abc-123"})",
             "{}", "null", R"({"data": {"ID": "abc"}})", R"([{"data": {"id": "abc"}}])" }) {
        try {
            deserialize_validate_token(parse(text));
            // Reached only when nothing was thrown; it records the failure and the loop goes on to
            // the next text.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "/data/id field could not be located in validation response") << text;
        }
    }
}

} // namespace
} // namespace qoru::connect::json
