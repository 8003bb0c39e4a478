// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/SizeClass.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qoru::vael::ui {

// Assets that exist per key (knob style, legend name), size class and pixel density.
// Built once and then only read; lookups take any string-like key without copying it.
template <typename T> class SizeClassAssetMap {
public:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept
        {
            return std::hash<std::string_view> {}(key);
        }
    };
    using DensityMap = std::unordered_map<int, T>;
    using SizeMap = std::unordered_map<SizeClass, DensityMap>;
    using KeyMap = std::unordered_map<std::string, SizeMap, KeyHash, std::equal_to<>>;

    // The entry for exactly this key, size class and density, creating an empty one if needed.
    T& entry(std::string_view key, SizeClass size, int density)
    {
        auto found = entries_.find(key);
        if (found == entries_.end())
            found = entries_.emplace(std::string(key), SizeMap {}).first;
        return found->second[size][density];
    }

    // Whether an entry exists for exactly this key, size class and density. Logs nothing: for
    // callers that probe which sets the table holds.
    bool contains(std::string_view key, SizeClass size, int density) const
    {
        const auto byKey = entries_.find(key);
        if (byKey == entries_.end())
            return false;
        const auto bySize = byKey->second.find(size);
        return bySize != byKey->second.end() && bySize->second.contains(density);
    }

    // The entry for key, size and density. When only the density is missing and the size class
    // has another one, logs a warning and answers the nearest other density (the higher of two
    // equally near). Otherwise logs an error and answers null. Never throws.
    const T* asset(std::string_view key, SizeClass size, int density) const
    {
        const auto byKey = entries_.find(key);
        if (byKey != entries_.end()) {
            const auto bySize = byKey->second.find(size);
            if (bySize != byKey->second.end()) {
                const auto& densities = bySize->second;
                if (const auto exact = densities.find(density); exact != densities.end())
                    return &exact->second;
                if (const T* substitute = nearestDensity(densities, density)) {
                    SPDLOG_WARN("don't have requested pixel density {} {} @{}x, substituing", key,
                        static_cast<int>(size), density);
                    return substitute;
                }
            }
        }
        SPDLOG_ERROR("no assets for requested key {} {} @{}x", key, static_cast<int>(size), density);
        return nullptr;
    }

    const KeyMap& entries() const { return entries_; }

private:
    static const T* nearestDensity(const DensityMap& densities, int density)
    {
        const T* best = nullptr;
        int bestDensity = 0;
        for (const auto& [candidate, value] : densities) {
            const int distance = std::abs(candidate - density);
            const int bestDistance = std::abs(bestDensity - density);
            if (best == nullptr || distance < bestDistance
                || (distance == bestDistance && candidate > bestDensity)) {
                best = &value;
                bestDensity = candidate;
            }
        }
        return best;
    }

    KeyMap entries_;
};

} // namespace qoru::vael::ui
