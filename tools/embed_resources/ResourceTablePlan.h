// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qoru::embed {

// The resource name of a source file name: every "-" and "@" removed, every "." and " " made "_".
std::string resource_name_for_file(std::string_view fileName);

// The table's lookup hash: h = h * 31 + c over the name's bytes, each taken as a signed 8-bit
// value, modulo 2^32.
std::uint32_t resource_name_hash(std::string_view name);

struct PlannedResource {
    std::string name;
    std::string fileName;
    std::filesystem::path path;
    std::uint32_t hash = 0;
};

// The checked contents and order of a resource table, made from input file paths alone (no file
// is opened). Order: as given, except that the frames of each knob set are gathered at the place
// of the set's first frame, in ascending frame number, because the registry keeps frames in
// table order.
//
// Refuses, with std::runtime_error and a message naming the files involved: no input; a file
// name that is not listable or whose resource name is not a C++ identifier; two files with one
// resource name; a name clashing with another generated identifier; two names with one hash; a
// name the asset registry would reject (its own message), including two plain assets with one
// key; and two frames of one knob set with one frame number.
class ResourceTablePlan {
public:
    explicit ResourceTablePlan(const std::vector<std::filesystem::path>& inputs);

    const std::vector<PlannedResource>& resources() const { return resources_; }

private:
    std::vector<PlannedResource> resources_;
};

} // namespace qoru::embed
