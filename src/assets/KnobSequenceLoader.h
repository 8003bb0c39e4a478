// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/SizeClass.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

class Resources;

// The decoded frames of one knob style at one size class and pixel density: pictures of the
// same knob at successive rotations, and the mapping from a knob's normalised travel to a frame.
//
// The frames are the registry's shared pictures: their sizes come from the pictures' headers, and
// each frame's pixels are decoded when it is drawn and kept in the registry's picture cache.
// Afterwards it is only read (message thread), and a travel lookup neither decodes nor allocates.
// Holds its pictures; movable.
class KnobSequenceLoader {
public:
    using ImageIndex = std::int32_t;
    // A frame picture and the area of it that shows the frame.
    using Frame = std::pair<juce::Image, juce::Rectangle<int>>;

    // Appends the style's frames from the registry, in table order (ascending frame number).
    // Throws std::runtime_error when fewer than two frames decode: a knob cannot turn through
    // a single picture, and the views divide the travel by the frame count less one.
    KnobSequenceLoader(const Resources& resources, std::string_view style, SizeClass size, int density);

    int count() const { return static_cast<int>(frames_.size()); }
    SizeClass knobSize() const { return size_; }
    float pixelDensity() const { return static_cast<float>(density_); }
    juce::Rectangle<int> maximumBoundingBoxSize() const { return maximumBounds_; }

    // The frame for a travel in [0, 1]: (count - 1) x travel rounded half away from zero;
    // -1 when there are no frames.
    ImageIndex imageIndexForNormalizedTravel(float travel) const;
    // Null for -1; otherwise the frame at `index`. Throws std::out_of_range for any other index
    // outside 0 .. count() - 1.
    const Frame* imageAt(ImageIndex index) const;

    // The two ways of filling the frames: one picture per frame (the shipped table), or one film
    // strip of square frames side by side.
    void appendSpriteAssets(const Resources& resources, std::string_view style);
    void appendFilmStripAssets(const Resources& resources, std::string_view style);

private:
    void append(juce::Image image, juce::Rectangle<int> area);

    SizeClass size_;
    int density_;
    std::vector<Frame> frames_;
    juce::Rectangle<int> maximumBounds_;
};

} // namespace qoru::vael::ui
