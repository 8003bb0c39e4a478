// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/SizeClassAssetMap.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qoru::vael::ui {

// The resource indices of a table's names sorted by asset kind: knob frame sets, legends, film
// strips and plain assets. Holds indices only, never bytes. Built once and then only read.
class AssetCatalogue {
public:
    // Reads every name in table order (an index is a position in `names`). Throws what
    // AssetName::parse throws, and std::runtime_error "duplicate resource name! <key>" when two
    // plain resources share a key; nothing of the catalogue survives a throw.
    explicit AssetCatalogue(std::span<const char* const> names);

    // Knob style -> size class -> density -> frame indices in table order.
    const SizeClassAssetMap<std::vector<int>>& knob() const { return knob_; }
    // Legend name -> size class -> density -> index.
    const SizeClassAssetMap<int>& legend() const { return legend_; }
    // Null when the style has no film strip.
    const int* filmstrip(std::string_view style) const;
    // Null when no plain asset has this key.
    const int* plain(std::string_view key) const;

private:
    using IndexMap = std::unordered_map<std::string, int, SizeClassAssetMap<int>::KeyHash, std::equal_to<>>;

    SizeClassAssetMap<std::vector<int>> knob_;
    SizeClassAssetMap<int> legend_;
    IndexMap filmstrips_;
    IndexMap plain_;
};

} // namespace qoru::vael::ui
