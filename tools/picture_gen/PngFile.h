// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <filesystem>

namespace qoru::vael::pictures {

// PNG files on disk. Writing leaves a file whose bytes would not change untouched, so a rebuild
// that draws the same pictures does not make everything after it rebuild too.
class PngFile {
public:
    // Throws std::runtime_error naming the file when it cannot be encoded or written.
    static void write(const juce::Image& image, const std::filesystem::path& file);

    // The null image when the file is missing or does not decode.
    static juce::Image read(const std::filesystem::path& file);
};

} // namespace qoru::vael::pictures
