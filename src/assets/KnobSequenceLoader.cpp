// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/KnobSequenceLoader.h"

#include "assets/Resources.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qoru::vael::ui {

// Collects the frames of one knob and turns a travel into one of them. Construction looks the
// style up in the registry and refuses a set of fewer than two frames; afterwards a caller passes
// the result of imageIndexForNormalizedTravel to imageAt. Both fill methods go through append,
// which records each picture with the area to draw.
KnobSequenceLoader::KnobSequenceLoader(
    const Resources& resources, std::string_view style, SizeClass size, int density)
    : size_(size)
    , density_(density)
{
    appendSpriteAssets(resources, style);
    if (frames_.size() < 2)
        throw std::runtime_error(
            fmt::format("knob frame set \"{}\" {} @{}x has {} frame(s); a knob needs at least two", style,
                static_cast<int>(size), density, frames_.size()));
}

KnobSequenceLoader::ImageIndex KnobSequenceLoader::imageIndexForNormalizedTravel(float travel) const
{
    if (frames_.empty())
        return -1;
    // With 32 frames, travel 0.5 gives 31 x 0.5 = 15.5 and so frame 16; travel 1 gives frame 31.
    // The travel is not clamped here.
    const float position = static_cast<float>(frames_.size() - 1) * travel;
    return static_cast<ImageIndex>(std::lround(position));
}

const KnobSequenceLoader::Frame* KnobSequenceLoader::imageAt(ImageIndex index) const
{
    if (index == -1)
        return nullptr;
    if (index < 0)
        throw std::out_of_range("KnobSequenceLoader::imageAt negative frame index");
    return &frames_.at(static_cast<std::size_t>(index));
}

void KnobSequenceLoader::appendSpriteAssets(const Resources& resources, std::string_view style)
{
    const auto* indices = resources.knob().asset(style, size_, density_);
    if (indices == nullptr)
        return;
    for (const int index : *indices) {
        // A picture that cannot be had is skipped, so the frames after it move up one index.
        juce::Image image;
        if (!resources.getSharedImage(index, image) || !image.isValid())
            continue;
        append(image, image.getBounds());
    }
}

void KnobSequenceLoader::appendFilmStripAssets(const Resources& resources, std::string_view style)
{
    const int* index = resources.getFilmstripForKnob(style);
    juce::Image strip;
    if (index == nullptr || !resources.getSharedImage(*index, strip) || !strip.isValid())
        return;
    const int side = strip.getHeight();
    // Whole frames only: a strip of 650 x 64 gives 10 frames and leaves the last 10 columns
    // unused. The frames share the strip's pixels and differ in their area.
    const int frames = strip.getWidth() / side;
    for (int i = 0; i < frames; ++i)
        append(strip, { i * side, 0, side, side });
}

void KnobSequenceLoader::append(juce::Image image, juce::Rectangle<int> area)
{
    if (maximumBounds_.getWidth() < area.getWidth() || maximumBounds_.getHeight() < area.getHeight())
        maximumBounds_ = area;
    frames_.emplace_back(std::move(image), area);
}

} // namespace qoru::vael::ui
