// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The sign-in redirect among the arguments of a launch that the running editor was handed: exactly
// one argument, the URL "talsenvael://loggedin?..." whose query holds one non-empty "code" and one
// non-empty "state" (other parameters are allowed), with no fragment, no user, port or path, and
// only URL characters, at most `maximumLength` long. Anything else gives nothing (the caller logs
// and drops it); the account model checks the redirect against its sign-in itself.
std::optional<std::string> sign_in_redirect(const std::vector<std::string>& arguments);

inline constexpr char signInRedirectPrefix[] = "talsenvael://loggedin?";
inline constexpr std::size_t signInRedirectMaximumLength = 8192;

} // namespace qoru::vael::ui
