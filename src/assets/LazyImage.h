// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>

namespace qoru::vael::ui {

// Pictures that decode on first use. A PNG's size and pixel format stand in its header, so the
// picture can be handed out at once: a juce::Image of that size and format whose pixels are decoded
// the first time anything reads or draws them (a BitmapData, a Graphics context, a copy), once, and
// then kept. To its users it is an ordinary image.
//
// Bytes that are not a PNG with a readable header are decoded at once, exactly as
// juce::ImageFileFormat::loadFrom does (the null image when they are not a picture). Should the
// decoder give no picture, or one of another size, for a PNG whose header reads, the picture is a
// cleared one of the announced size. (The decoder does not survive a PNG whose chunks are broken:
// only the pictures built into the program, made by the build's own generator, come here.)
//
// The bytes are not copied: they must stay valid and unchanged as long as any copy of the image (the
// embedded resource table lives as long as the program). Decoding is thread-safe.
class LazyImage {
public:
    static juce::Image fromBytes(const char* bytes, std::size_t size);

    // What a PNG header says, or nothing for bytes that are not a PNG with a readable header.
    struct Header {
        int width = 0;
        int height = 0;
        bool hasAlpha = false; // an alpha channel or a transparency chunk: the picture decodes to ARGB
    };
    static std::optional<Header> readPngHeader(const char* bytes, std::size_t size);
};

} // namespace qoru::vael::ui
