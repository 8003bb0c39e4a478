// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleTable.h"

#include <fstream>
#include <sstream>

namespace qoru::vael::pictures {

// Loads JSON files from one folder on demand and hands out views that point into the cached
// documents.
StyleTable::StyleTable(std::filesystem::path folder)
    : folder_(std::move(folder))
{
}

StyleValue StyleTable::root(const std::string& fileName) const
{
    std::lock_guard lock(mutex_);
    // The lookup inserts an empty slot before the file is read, so a load that throws leaves it
    // null and the next call tries again.
    auto& document = documents_[fileName];
    if (!document) {
        const auto path = folder_ / fileName;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw StyleError(fileName + ": cannot read " + path.string());
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, bad JSON yields a discarded value, which lets the error name the
        // file.
        auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (parsed.is_discarded())
            throw StyleError(fileName + ": not valid JSON");
        if (!parsed.is_object())
            throw StyleError(fileName + ": expected an object at the top");
        document = std::make_unique<nlohmann::json>(std::move(parsed));
    }
    return StyleValue(*document, fileName);
}

bool StyleTable::has(const std::string& fileName) const
{
    return std::filesystem::is_regular_file(folder_ / fileName);
}

} // namespace qoru::vael::pictures
