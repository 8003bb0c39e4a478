// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paints components into images for control tests and sheets, and writes sheets to the gallery.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qoru::vael::ui::testing {

// The component and its children painted into a new image of its size.
inline juce::Image paint_component(juce::Component& component)
{
    juce::Image image(
        juce::Image::ARGB, juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, false);
    return image;
}

// The smallest rectangle holding every pixel for which `match` is true; nothing when none is.
inline std::optional<juce::Rectangle<int>> pixels_where(
    const juce::Image& image, const std::function<bool(juce::Colour)>& match)
{
    std::optional<juce::Rectangle<int>> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (match(image.getPixelAt(x, y))) {
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                area = area ? area->getUnion(pixel) : pixel;
            }
    return area;
}

// True when both images have the same size and pixels.
inline bool same_pixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// Writes `image` as a PNG file to `file` (its folder made when missing), replacing what was there.
inline ::testing::AssertionResult write_png(const juce::Image& image, const juce::File& file)
{
    if (!file.getParentDirectory().createDirectory())
        return ::testing::AssertionFailure() << "cannot make " << file.getParentDirectory().getFullPathName();
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
    if (!juce::PNGImageFormat().writeImageToStream(image, out))
        return ::testing::AssertionFailure() << "cannot encode " << file.getFullPathName();
    return ::testing::AssertionSuccess();
}

// A sheet of components painted whole into `file`.
inline ::testing::AssertionResult write_sheet(juce::Component& sheet, const juce::File& file)
{
    juce::Image image(
        juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        sheet.paintEntireComponent(g, false);
    }
    return write_png(image, file);
}

} // namespace qoru::vael::ui::testing
