// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace qoru::keychain {
namespace {

// A keychain that cannot reach any Secret Service must say so, not pass for an empty keychain
// (the account would silently sign out) or a successful store (the token would be lost).
TEST(SecretServiceKeychain, UnreachableServiceIsAnErrorNamingTheOperation)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vael-test-bus", 1);
    Keychain keychain("org.talsenvael.test.unreachable");

    struct Case {
        const char* prefix;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "Keychain::store - add failed! ", [&] { keychain.store("key", "s3cr3t-t0ken"); } },
        { "Keychain::read failed! ", [&] { (void)keychain.read("key"); } },
        { "Keychain::remove failed! ", [&] { keychain.remove("key"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        try {
            c.call();
            ADD_FAILURE() << "no error without a Secret Service";
        } catch (const error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(c.prefix, 0), 0u) << message;
            EXPECT_GT(message.size(), std::string(c.prefix).size()) << "the system's text is missing";
            EXPECT_EQ(message.find("s3cr3t-t0ken"), std::string::npos) << "the token leaked into " << message;
        }
    }
}

} // namespace
} // namespace qoru::keychain
