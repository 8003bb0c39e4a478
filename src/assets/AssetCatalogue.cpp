// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/AssetCatalogue.h"

#include "assets/AssetName.h"

#include <stdexcept>

namespace qoru::vael::ui {

namespace {

// Sorts a table of resource names once into maps from parsed key to table position, which the
// lookups then read. A returned pointer refers to the value inside the map, so it must not outlive
// the catalogue.
const int* find_index(const auto& map, std::string_view key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

AssetCatalogue::AssetCatalogue(std::span<const char* const> names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int index = static_cast<int>(i);
        const AssetName name = AssetName::parse(names[i]);
        switch (name.kind) {
        case AssetName::Kind::knobFrame:
            // Frames gather in table order, not by the frame number in their names: positions 4, 5
            // and 9 of one set give {4, 5, 9}.
            knob_.entry(name.key, name.size, name.density).push_back(index);
            break;
        case AssetName::Kind::filmstrip:
            filmstrips_[name.key] = index;
            break;
        case AssetName::Kind::legend:
            legend_.entry(name.key, name.size, name.density) = index;
            break;
        case AssetName::Kind::unregistered:
            break;
        case AssetName::Kind::plain:
            // Names that differ only in a final png or svg token share a key, so they collide
            // here.
            if (!plain_.emplace(name.key, index).second)
                throw std::runtime_error("duplicate resource name! " + name.key);
            break;
        }
    }
}

const int* AssetCatalogue::filmstrip(std::string_view style) const
{
    return find_index(filmstrips_, style);
}

const int* AssetCatalogue::plain(std::string_view key) const
{
    return find_index(plain_, key);
}

} // namespace qoru::vael::ui
