// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace qoru::vael::pictures {

// Text as filled outlines in one typeface read from a font file, so pictures do not depend on the
// fonts a machine happens to have. The typeface's glyph lookup is not safe to share between
// threads; Lettering serialises it, and the returned paths belong to the caller.
class Lettering {
public:
    // Throws std::runtime_error when the file cannot be read or is not a font.
    explicit Lettering(const std::filesystem::path& fontFile);

    // The outline of `text` with its cap height `height` pixels, centred on `centre`.
    juce::Path centred(const std::string& text, float height, juce::Point<float> centre) const;

    // The same, with the left end of the baseline's box at `topLeft`.
    juce::Path atTopLeft(const std::string& text, float height, juce::Point<float> topLeft) const;

private:
    juce::Path outline(const std::string& text, float height) const;

    juce::Typeface::Ptr typeface_;
    mutable std::mutex mutex_;
};

} // namespace qoru::vael::pictures
