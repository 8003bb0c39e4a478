// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AuthError.h"

#include "cloud/FormData.h"

namespace qoru::connect::auth {

namespace {

const std::string friendly_exists_message
    = "Incorrect Login Method\n\nIt looks like you\u2019ve already created a Talsen Connect account using an "
      "alternate login method.\n\nPlease try again using the same login method that you created your account "
      "with.";
const std::string generic_error_prefix = "The login process could not be completed.";
const std::string generic_error_postfix
    = "Please try again or contact Talsen Support if you continue to have trouble.";

// The text with every occurrence of `state` replaced. The replacement holds no character a state can
// hold (letters and digits), so no new occurrence forms around it.
std::string without_state(std::string text, const std::string& state)
{
    // An empty search text matches at every position, so without this return the loop below would
    // insert replacements without end.
    if (state.empty()) {
        return text;
    }
    const std::string hidden = hidden_state_text;
    // The search resumes behind the inserted text: with the state "ab", "xabyab" becomes "x…y…" in
    // two steps.
    for (auto at = text.find(state); at != std::string::npos; at = text.find(state, at + hidden.size())) {
        text.replace(at, state.size(), hidden);
    }
    return text;
}

std::string make_generic_error(const std::string& error, const std::string& description)
{
    std::string text = generic_error_prefix + "\n\n";
    if (!description.empty()) {
        // Form encoding: a "+" the URL carries as "%2B" survives as a plus sign.
        text += form::decode(description);
        if (error.empty()) {
            text += "\n\n";
        }
    }
    if (!error.empty()) {
        // The code stands in brackets behind a description and alone without one: "Denied" with
        // "access_denied" reads "Denied (access_denied)", otherwise just "access_denied".
        text += description.empty() ? error : " (" + error + ")";
        text += "\n\n";
    }
    return text + generic_error_postfix;
}

} // namespace

boost::optional<std::string> get_auth_error(const web::uri& redirectedUri, const std::string& pendingState)
{
    const auto query = web::uri::split_query(redirectedUri.query());
    const auto error = query.find("error");
    const auto description = query.find("error_description");
    if (description == query.end()) {
        if (error == query.end()) {
            return boost::none;
        }
        // The state is replaced in the finished text, so whatever the service put into the code is
        // covered as well.
        return without_state(make_generic_error(error->second, {}), pendingState);
    }
    const std::string code = error == query.end() ? std::string() : error->second;
    const std::string& raw = description->second;
    // Tested on the still encoded text, which is enough because form encoding leaves letters as
    // they are. Both words must occur; the fixed message quotes nothing from the URL and so needs
    // no replacement of the state.
    if (raw.find("PreSignUp") != std::string::npos && raw.find("UserExists") != std::string::npos) {
        return friendly_exists_message;
    }
    return without_state(make_generic_error(code, raw), pendingState);
}

} // namespace qoru::connect::auth
