// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace qoru::vael::pictures {

// One group of pictures that belong together (one knob's frames, the legends, one amplifier's
// three pictures, ...). The generator draws every file of every set on worker threads, writes
// them as PNG files and lists them in table order: sets in the order their family returns them,
// files in the order given here.
struct PictureSet {
    // Shown on the contact sheet, e.g. "barrel s".
    std::string title;
    // Output file names, also the order of the embedded table.
    std::vector<std::string> files;
    // Indices into `files` of the pictures the contact sheet shows for this set.
    std::vector<int> previews;
    // Draws file `index`. Called from any worker thread, several indices at once, so it must only
    // read shared state; text goes through Lettering, which is safe to share. Returns an ARGB image.
    std::function<juce::Image(int index)> draw;
};

// A kind of picture the generator makes: one class per family, each reading its own part of the
// style table. Families are listed in Families.cpp, in the order the table embeds them.
class PictureFamily {
public:
    virtual ~PictureFamily() = default;

    // A short word for messages ("knobs", "legends").
    virtual std::string name() const = 0;

    // Every set of the family. Throws StyleError for a style table entry it cannot use.
    virtual std::vector<PictureSet> sets() const = 0;
};

} // namespace qoru::vael::pictures
