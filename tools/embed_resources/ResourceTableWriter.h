// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResourceTablePlan.h"

#include <filesystem>
#include <string>

namespace qoru::embed {

struct ResourceTableOutputs {
    // <namespace>.h: the named constants, their sizes, the two name arrays and the lookups.
    std::filesystem::path header;
    // The unit that embeds every file with the assembler's .incbin, each followed by a zero byte.
    std::filesystem::path source;
    // One line per resource in table order: name, file name, size, path (tab-separated).
    std::filesystem::path manifest;
    // Make-style dependency file naming every embedded file (optional).
    std::filesystem::path depfile;
};

// Writes the table of `plan` into namespace `tableNamespace` (a C++ identifier). Reads each
// file's size; throws std::runtime_error for a file that cannot be read, one too large for a
// signed 32-bit size, or an output that cannot be written. The header and manifest are rewritten
// only when their text changes; the source always is, so its object picks up changed files.
void write_resource_table(
    const ResourceTablePlan& plan, const std::string& tableNamespace, const ResourceTableOutputs& outputs);

} // namespace qoru::embed
