// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own embedded assets for control tests and sheets: one registry for the whole run,
// and each knob frame set decoded once, on first use.
#include "assets/KnobSequenceLoader.h"
#include "assets/Resources.h"

#include <map>
#include <string>
#include <utility>

namespace qoru::vael::ui::testing {

inline const Resources& shipped_resources()
{
    static const Resources resources;
    return resources;
}

// The frames of a shipped knob style at density 2 (message thread).
inline const KnobSequenceLoader& shipped_knob(const std::string& style, SizeClass size)
{
    static std::map<std::pair<std::string, SizeClass>, KnobSequenceLoader> loaders;
    auto found = loaders.find({ style, size });
    if (found == loaders.end())
        found
            = loaders
                  .emplace(std::pair { style, size }, KnobSequenceLoader(shipped_resources(), style, size, 2))
                  .first;
    return found->second;
}

// A shipped legend at density 2, or the null image.
inline juce::Image shipped_legend(const std::string& name, SizeClass size)
{
    juce::Image image;
    if (const int* index = shipped_resources().legend().asset(name, size, 2))
        shipped_resources().getImage(*index, image);
    return image;
}

} // namespace qoru::vael::ui::testing
