// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValue.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qoru::vael::pictures {

// The folder of style table files (data/styles), one JSON file per family or group of families.
// Files are parsed on first use and kept; views into them stay valid while the table lives.
class StyleTable {
public:
    explicit StyleTable(std::filesystem::path folder);

    // The root of `fileName` (e.g. "knobs.json"). Throws StyleError naming the file when it is
    // missing, unreadable or not valid JSON.
    StyleValue root(const std::string& fileName) const;

    // Whether the folder holds `fileName`. A family whose file is absent draws nothing, so a
    // folder may hold only the files of the families it is about.
    bool has(const std::string& fileName) const;

private:
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::unique_ptr<nlohmann::json>> documents_;
};

} // namespace qoru::vael::pictures
