// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::connect {

/// The signed-in user's profile as the sign-in service reports it; texts are UTF-8 exactly as received.
/// A default profile (empty texts, emailVerified false) is what a failed sign-in reports. `username`
/// ends up holding the account id once a sign-in completes.
struct UserInfo {
    std::string countryCode;
    std::string email;
    bool emailVerified = false;
    std::string familyName;
    std::string givenName;
    std::string sub;
    std::string username;

    bool operator==(const UserInfo&) const = default;
};

} // namespace qoru::connect
