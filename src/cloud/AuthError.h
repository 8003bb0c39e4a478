// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/base_uri.h>

#include <boost/optional.hpp>

#include <string>

namespace qoru::connect::auth {

/// The text to show the user when the sign-in service redirected with the OAuth 2.0 error parameters
/// "error" and/or "error_description" in the query of `redirectedUri`; empty when it carries neither
/// (the fragment is not looked at). The service's words are kept, but every occurrence of
/// `pendingState` (the state of the sign-in in progress, a secret that the text would otherwise carry
/// into the dialog and the log) is replaced by hidden_state_text; an empty state replaces nothing.
/// Throws the URI library's exception when the description holds an invalid percent-escape.
/// Stateless; any thread.
boost::optional<std::string> get_auth_error(const web::uri& redirectedUri, const std::string& pendingState);

/// What an error text shows in place of the pending state.
inline constexpr const char* hidden_state_text = "\u2026";

} // namespace qoru::connect::auth
