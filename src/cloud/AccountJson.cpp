// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AccountJson.h"

#include <stdexcept>

namespace qoru::connect::json {

namespace {

// The member `key` of `object`, or nullptr when `object` is no object or lacks it.
const web::json::value* find_member(const web::json::value& object, const std::string& key)
{
    // The library's as_object() throws on any other kind of value, so this test is what lets
    // callers pass an unchecked reply.
    if (!object.is_object()) {
        return nullptr;
    }
    const auto& members = object.as_object();
    const auto found = members.find(key);
    // The pointer leads into `object` itself and is valid only while that value lives unchanged.
    return found == members.end() ? nullptr : &found->second;
}

void set_text_if_found(std::string& target, const web::json::value& object, const std::string& key)
{
    const web::json::value* member = find_member(object, key);
    if (member != nullptr && member->is_string()) {
        target = member->as_string();
    }
}

} // namespace

template <> void set_if_found<bool>(bool& target, const web::json::value& object, const std::string& key)
{
    const web::json::value* member = find_member(object, key);
    if (member == nullptr) {
        return;
    }
    if (member->is_string()) {
        // The comparison is exact, so "True" or "1" turns a target that was true into false.
        target = member->as_string() == "true";
    } else if (member->is_boolean()) {
        target = member->as_bool();
    }
}

UserInfo deserialize_userinfo(const web::json::value& reply)
{
    // Each field is looked up on its own, so a mistyped "email" keeps its default while "sub" is
    // still read.
    UserInfo info;
    set_text_if_found(info.countryCode, reply, "custom:country_code");
    set_text_if_found(info.email, reply, "email");
    set_if_found<bool>(info.emailVerified, reply, "email_verified");
    set_text_if_found(info.familyName, reply, "family_name");
    set_text_if_found(info.givenName, reply, "given_name");
    set_text_if_found(info.sub, reply, "sub");
    set_text_if_found(info.username, reply, "username");
    return info;
}

std::string deserialize_validate_token(const web::json::value& reply)
{
    const web::json::value* data = find_member(reply, "data");
    // A "data" that is no object counts as lacking "id", because find_member answers nullptr for
    // it; {"data":"x"} therefore ends in the same exception as {}.
    const web::json::value* id = data == nullptr ? nullptr : find_member(*data, "id");
    if (id == nullptr || !id->is_string()) {
        throw std::runtime_error("/data/id field could not be located in validation response");
    }
    return id->as_string();
}

} // namespace qoru::connect::json
