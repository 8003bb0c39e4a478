// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/PictureCache.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace qoru::vael::ui {

// Pictures that decode on use. A PNG's size and pixel format stand in its header, so the picture
// can be handed out at once: a juce::Image of that size and format (a handle) whose pixels come from
// a PictureCache whenever anything reads or draws them (a BitmapData, a Graphics context, a copy):
// decoded on first use, kept within the cache's budget, decoded again should the cache have let them
// go. To its users it is an ordinary image that must not be drawn into (what is drawn into it may be
// lost with its pixels).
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
    // A handle whose pixels `cache` keeps; the cache lives as long as any copy of the handle.
    static juce::Image fromBytes(const char* bytes, std::size_t size, std::shared_ptr<PictureCache> cache);
    // The same with a cache of the default budget shared by every such call.
    static juce::Image fromBytes(const char* bytes, std::size_t size);

    // Starts decoding the pixels of a handle on its cache's workers, for a view about to show it;
    // nothing for any other image or one whose pixels are held.
    static void prefetch(const juce::Image& image);
    // The picture of a handle resampled to `width` x `height` pixels, for drawing it at that size
    // without resampling it on every paint: a handle of its own (made on first use of that size and
    // kept as long as the picture) whose pixels the same cache keeps, made from the picture's pixels.
    // Any other image, or the picture's own size, gives `image` itself. A rendition is made from its
    // picture's pixels: it must not be drawn once the picture's last copy has gone (the registry keeps
    // its pictures, and a picture component the picture it shows, as long as they draw).
    static juce::Image rendition(const juce::Image& image, int width, int height);
    // Whether `image` is a handle whose cache holds its pixels now (false for any other image).
    static bool isDecoded(const juce::Image& image);

    // What a PNG header says, or nothing for bytes that are not a PNG with a readable header.
    struct Header {
        int width = 0;
        int height = 0;
        bool hasAlpha = false; // an alpha channel or a transparency chunk: the picture decodes to ARGB
    };
    static std::optional<Header> readPngHeader(const char* bytes, std::size_t size);
};

} // namespace qoru::vael::ui
