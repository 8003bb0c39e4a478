// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/VaelFirmware.h"
#include "AccountTestFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace qoru::connect::testing {
namespace {

using FirmwareRecorder = Recorder<std::exception_ptr, std::string, std::string>;

class FirmwareTest : public OAuthTest {
protected:
    FirmwareRecorder::Call query()
    {
        FirmwareRecorder recorder;
        catalogue.firmware("brantor-vx", "3.4.1", recorder.callback());
        return recorder.wait();
    }

    vael::VaelFirmware catalogue { EnvironmentType::PROD };
};

TEST_F(FirmwareTest, PostsTheFourKeysWithoutSignIn)
{
    cloud.setFirmwareRange("brantor-vx", "2.0.0", "2.1.999");
    const auto [error, minimum, maximum] = query();
    EXPECT_EQ(text_of(error), "");
    EXPECT_EQ(minimum, "2.0.0");
    EXPECT_EQ(maximum, "2.1.999");

    const auto requests = cloud.productApi().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/vael/firmware/mobile");
    EXPECT_EQ(requests[0].header("Authorization"), "");
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
        (nlohmann::json { { "product-family", "brantor-vx" }, { "platform", "desktop" },
            { "app-name", "vael" }, { "app-version", "3.4.1" } }));
}

struct ReplyCase {
    const char* name;
    sim::ScriptedReply reply;
    const char* error; // "" for none; "?" for the HTTP library's own text
    const char* minimum;
    const char* maximum;
};

sim::ScriptedReply plain_text(std::string body)
{
    sim::ScriptedReply reply = sim::ScriptedReply::json(200, std::move(body));
    reply.contentType = "text/plain";
    return reply;
}

class FirmwareReply : public FirmwareTest, public ::testing::WithParamInterface<ReplyCase> { };

TEST_P(FirmwareReply, TakesOnlyStringVersions)
{
    cloud.productApi().script("POST", "/vael/firmware/mobile", GetParam().reply);
    const auto [error, minimum, maximum] = query();
    if (std::string(GetParam().error) == "?") {
        EXPECT_TRUE(error);
    } else {
        EXPECT_EQ(text_of(error), GetParam().error);
    }
    EXPECT_EQ(minimum, GetParam().minimum);
    EXPECT_EQ(maximum, GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(Replies, FirmwareReply,
    ::testing::Values(
        ReplyCase { "BothVersions",
            sim::ScriptedReply::json(200, R"({"min-firmware":"2.0.0","max-firmware":"2.1.999"})"), "",
            "2.0.0", "2.1.999" },
        ReplyCase { "OnlyMaximum", sim::ScriptedReply::json(200, R"({"max-firmware":"2.1.999"})"), "", "",
            "2.1.999" },
        ReplyCase { "MinimumAsNumber",
            sim::ScriptedReply::json(200, R"({"min-firmware":2,"max-firmware":"2.1.999"})"), "", "",
            "2.1.999" },
        ReplyCase { "NotFound", sim::ScriptedReply::json(404, "{}"), "Request did not succeed. 404 Not Found",
            "", "" },
        ReplyCase { "Created", sim::ScriptedReply::json(201, R"({"min-firmware":"2.0.0"})"),
            "Request did not succeed. 201 Created", "", "" },
        ReplyCase { "NotDeclaredJson", plain_text(R"({"min-firmware":"2.0.0"})"), "?", "", "" },
        ReplyCase { "NotAnObject", sim::ScriptedReply::json(200, "[]"), "", "", "" }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(FirmwareTest, AThrowingCallbackIsCalledOnce)
{
    cloud.setFirmwareRange("brantor-vx", "2.0.0", "2.1.999");
    FirmwareRecorder throwing;
    catalogue.firmware("brantor-vx", "3.4.1", throwing.callback([] { throw std::runtime_error("boom"); }));
    EXPECT_EQ(text_of(std::get<0>(throwing.wait())), "");
    FirmwareRecorder nonStandard;
    catalogue.firmware("brantor-vx", "3.4.1", nonStandard.callback([] { throw 7; }));
    nonStandard.wait();
    // A later query's round trip ends after any second call the failures could have caused.
    query();
    EXPECT_EQ(throwing.count(), 1u);
    EXPECT_EQ(nonStandard.count(), 1u);
}

TEST_F(FirmwareTest, AQueryOutlivesTheCatalogueObject)
{
    cloud.setFirmwareRange("brantor-vx", "2.0.0", "2.1.999");
    FirmwareRecorder recorder;
    {
        vael::VaelFirmware shortLived(EnvironmentType::PROD);
        shortLived.firmware("brantor-vx", "3.4.1", recorder.callback());
    }
    EXPECT_EQ(std::get<2>(recorder.wait()), "2.1.999");
}

TEST(FirmwareEnvironment, AnInvalidTypeIsRefused)
{
    try {
        vael::VaelFirmware catalogue(static_cast<EnvironmentType>(7));
        ADD_FAILURE() << "built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Unknown environment type!");
    }
}

} // namespace
} // namespace qoru::connect::testing
