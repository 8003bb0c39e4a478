// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>

namespace qoru::vael::ui {

// A read-only view of a resource table: its names in table order and its lookup by name.
// The embedded table (the generated BinaryData unit) is the one the program uses; tests hand
// the registry a small table of their own.
struct ResourceTable {
    // Resource names; the position of a name is its resource index.
    std::span<const char* const> names;
    // Bytes of the named resource and their count, or null and 0 for an unknown name. The bytes
    // stay valid and unchanged as long as the table.
    std::function<const char*(const char* name, int& size)> getNamedResource;

    // The table compiled into the program.
    static ResourceTable embedded();
};

} // namespace qoru::vael::ui
