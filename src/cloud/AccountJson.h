// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/UserInfo.h"

#include <cpprest/json.h>

#include <string>

namespace qoru::connect::json {

/// Sets `target` from `object[key]` when that field is present in a usable form; otherwise leaves it
/// unchanged. Only the bool instance exists (see below). Stateless; any thread.
template <typename T> void set_if_found(T& target, const web::json::value& object, const std::string& key);

/// bool: a JSON string sets true when it is exactly "true" and false for any other string; a JSON
/// boolean sets its value; anything else (missing, number, null, array, object) changes nothing.
template <> void set_if_found<bool>(bool& target, const web::json::value& object, const std::string& key);

/// The profile in a user-info reply. Never throws: a missing or mistyped key (or a reply that is no
/// object) keeps that field's default.
UserInfo deserialize_userinfo(const web::json::value& reply);

/// The account id, the string "data"."id" of a token-validation reply. Throws std::runtime_error
/// "/data/id field could not be located in validation response" when it is not there as a string.
std::string deserialize_validate_token(const web::json::value& reply);

} // namespace qoru::connect::json
