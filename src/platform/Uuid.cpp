// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Uuid.h"

#include "platform/PreferenceFile.h"

#include <spdlog/spdlog.h>
#include <uuid/uuid.h>

namespace qoru::segment::uuid {

// Keeps text values in the application's preference file under the bare key, and makes random
// identity strings with libuuid. The two halves do not call each other: a caller that wants a new
// identity kept has to store it.
std::optional<std::string> find(const std::string& /*owner*/, const std::string& key)
{
    return platform::PreferenceFile::application().find(key);
}

void register_new(const std::string& /*owner*/, const std::string& key, const std::string& value)
{
    try {
        platform::PreferenceFile::application().set(key, value);
    } catch (const std::exception& e) {
        SPDLOG_WARN("Could not save the preference {}: {}", key, e.what());
    }
}

std::string create_uuid()
{
    uuid_t binary;
    uuid_generate_random(binary);
    // 36 characters and the terminating zero that libuuid writes, which the returned string leaves
    // out.
    char text[37];
    uuid_unparse_upper(binary, text);
    return std::string(text, 36);
}

} // namespace qoru::segment::uuid
