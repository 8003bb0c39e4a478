// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoopbackSettings.h"
#include "cloud/ClientConfig.h"
#include "cloud/Environment.h"
#include "cloud/ServiceSettings.h"
#include "cloud/SimCloud.h"
#include "cloud/WholeReply.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <exception>
#include <string>

namespace qoru::connect::testing {

inline constexpr const char* redirect_uri = "talsenvael://loggedin";
inline constexpr const char* support_email = "help@vael.example.invalid";

/// The query of a URI as raw name/value pairs.
inline std::map<std::string, std::string> query_of(const std::string& uri)
{
    return web::uri::split_query(web::uri(uri).query());
}

/// The text of a finished task's failure, or nothing when it succeeded.
template <typename T> std::optional<std::string> failure_of(pplx::task<T> task)
{
    try {
        task.get();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

/// The local cloud services with every deployment pointed at them and a client id the sign-in service
/// insists on; the settings go back to the built-in defaults afterwards.
class OAuthTest : public ::testing::Test {
protected:
    OAuthTest()
    {
        ServiceSettings settings = loopback_settings(cloud);
        settings.support_email = support_email;
        ServiceSettings::install(settings);
        environment = make_environment(EnvironmentType::PROD);
        cloud.setClientId(environment.client_id);
    }
    ~OAuthTest() override { ServiceSettings::install(ServiceSettings::defaults()); }

    /// What the browser would do with an authorization URL: ask the sign-in service, which redirects.
    std::string browserRedirect(const std::string& authorizationUrl)
    {
        web::http::client::http_client client(authorizationUrl, make_client_config());
        const web::http::http_response reply = whole_reply(client.request(web::http::methods::GET)).get();
        EXPECT_EQ(reply.status_code(), 302);
        const auto location = reply.headers().find("Location");
        return location == reply.headers().end() ? std::string() : location->second;
    }

    /// The requests the token endpoint received.
    std::vector<sim::RecordedRequest> tokenRequests()
    {
        std::vector<sim::RecordedRequest> found;
        for (const auto& request : cloud.signIn().requests()) {
            if (request.path == "/oauth2/token") {
                found.push_back(request);
            }
        }
        return found;
    }

    void scriptToken(sim::ScriptedReply reply, int times = 1)
    {
        cloud.signIn().script("POST", "/oauth2/token", std::move(reply), times);
    }

    sim::SimCloud cloud;
    Environment environment;
};

/// The message of the exception in `error`, empty when there is none.
inline std::string text_of(const std::exception_ptr& error)
{
    if (!error) {
        return std::string();
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "(not a std::exception)";
    }
}

} // namespace qoru::connect::testing
