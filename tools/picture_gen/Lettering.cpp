// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lettering.h"

#include <stdexcept>

namespace qoru::vael::pictures {

// Loads one typeface from memory and turns text into paths sized by cap height. Both placing
// methods take a path from outline() and shift it by the bounds of its drawn shape. Only outline()
// touches the typeface and takes the mutex; the shift works on a local path and needs no lock.
Lettering::Lettering(const std::filesystem::path& fontFile)
{
    juce::MemoryBlock bytes;
    if (!juce::File(fontFile.string()).loadFileAsData(bytes) || bytes.getSize() == 0)
        throw std::runtime_error("cannot read the font file " + fontFile.string());
    typeface_ = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
    if (typeface_ == nullptr)
        throw std::runtime_error("not a usable font: " + fontFile.string());
}

juce::Path Lettering::outline(const std::string& text, float height) const
{
    std::lock_guard lock(mutex_);
    // Cap height is what reads as the size of digits and capitals; "H" measures it.
    juce::Font font(typeface_);
    // A trial height for measuring, scaled in proportion afterwards: if "H" is 70 high here, a
    // wanted cap height of 14 gives a font height of 20.
    font.setHeight(100.0f);
    juce::GlyphArrangement probe;
    probe.addLineOfText(font, "H", 0.0f, 0.0f);
    const float capHeight = probe.getBoundingBox(0, 1, true).getHeight();
    // A font with no measurable "H" is treated as having a cap height of 70, which also avoids a
    // division by zero.
    font.setHeight(100.0f * height / (capHeight > 0.0f ? capHeight : 70.0f));

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, juce::String::fromUTF8(text.c_str()), 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath(path);
    return path;
}

juce::Path Lettering::centred(const std::string& text, float height, juce::Point<float> centre) const
{
    auto path = outline(text, height);
    // The box includes descenders, so labels centred on the same y need not share a baseline.
    const auto box = path.getBounds();
    path.applyTransform(juce::AffineTransform::translation(centre - box.getCentre()));
    return path;
}

juce::Path Lettering::atTopLeft(const std::string& text, float height, juce::Point<float> topLeft) const
{
    auto path = outline(text, height);
    const auto box = path.getBounds();
    path.applyTransform(juce::AffineTransform::translation(topLeft - box.getTopLeft()));
    return path;
}

} // namespace qoru::vael::pictures
