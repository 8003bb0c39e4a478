// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace qoru::vael::pictures {

// A style table file that is missing, unreadable or holds an entry the generator cannot draw.
// The message names the file and the entry, e.g. "knobs.json: styles[2].parts[0].radius: ...".
class StyleError : public std::runtime_error {
public:
    explicit StyleError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace qoru::vael::pictures
