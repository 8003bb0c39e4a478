// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace qoru::e2e {

struct Point {
    int x = 0;
    int y = 0;
};

/// A rectangle in pixels: its top-left corner and size.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point centre() const { return { x + width / 2, y + height / 2 }; }
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
    /// Whether every channel differs by at most `tolerance`.
    bool near(const Rgb& other, int tolerance) const;
};

/// The pixels of a captured window or screen, 8-bit RGB, row by row from the top.
class Screenshot {
public:
    /// A binary PPM ("P6", maximum 255), as ImageMagick's import writes with "ppm:-". Throws
    /// std::runtime_error for anything else.
    static Screenshot fromPpm(std::string_view data);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Precondition: inside the picture.
    Rgb pixel(Point point) const;
    /// The share (0 to 1) of the pixels of `area` (cut to the picture) within `tolerance` of `colour`.
    double shareNear(Area area, Rgb colour, int tolerance = 8) const;
    /// Whether both have the same size and pixels.
    bool sameAs(const Screenshot& other) const
    {
        return width_ == other.width_ && height_ == other.height_ && rgb_ == other.rgb_;
    }
    /// The part inside `area` (cut to the picture).
    Screenshot crop(Area area) const;

    /// Writes a PNG (8-bit RGB); throws std::runtime_error when it cannot.
    void savePng(const std::filesystem::path& path) const;

private:
    Area clip(Area area) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

} // namespace qoru::e2e
