// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentCredentials.h"

#include <cstdlib>

namespace qoru::segment {

// Reads the environment anew at each call, turning getenv's null for unset into empty.
std::string credentials_setting()
{
    const char* value = std::getenv("VAEL_ANALYTICS_CREDENTIALS");
    return value ? std::string(value) : std::string();
}

} // namespace qoru::segment
