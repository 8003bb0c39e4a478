// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qoru::vael::interface {

// Pairs a node id with an integer; the default is an empty id and 0.
struct TapTimeChanged {
    std::string nodeId;
    std::int32_t value = 0;

    friend bool operator==(const TapTimeChanged&, const TapTimeChanged&) = default;
};

} // namespace qoru::vael::interface
