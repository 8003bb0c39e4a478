// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

/// Reading application/x-www-form-urlencoded text, the form in which a sign-in service puts its
/// parameters into a redirect's query. Stateless; any thread.
namespace qoru::connect::form {

/// One encoded name or value, decoded once: every "+" becomes a space, then percent-escapes are
/// decoded (so "%2B" ends as a plus sign). Throws web::uri_exception for a "%" not followed by two
/// hexadecimal digits.
std::string decode(std::string part);

/// The "name=value" pairs of `text`, joined by "&", each name and value decoded once. A pair without
/// "=" is left out (a bad escape in it still throws) and a repeated name keeps its last value, as
/// web::uri::split_query does. Throws as decode().
std::map<std::string, std::string> fields(const std::string& text);

} // namespace qoru::connect::form
