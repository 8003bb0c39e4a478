// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/RecordedRequest.h"

#include <strings.h>

namespace qoru::sim {

// Looks a header up by scanning them all, since the map orders names by case; of names differing
// only in case, the first in map order wins.
std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

} // namespace qoru::sim
