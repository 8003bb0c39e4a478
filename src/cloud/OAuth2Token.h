// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qoru::connect::oauth2 {

/// The token a sign-in holds: a plain copyable value. The strings are secrets (except token_type and
/// scope): never log or show them.
struct oauth2_token {
    /// The access token; empty means no token.
    std::string access_token;
    /// The refresh token; empty when the reply had none.
    std::string refresh_token;
    /// As received; "bearer" when the reply had none.
    std::string token_type;
    /// The granted scope.
    std::string scope;
    /// Lifetime of the access token in seconds; -1 when none was given.
    std::int64_t expires_in = -1;
};

} // namespace qoru::connect::oauth2
