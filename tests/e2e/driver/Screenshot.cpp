// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qoru::e2e {

namespace {

// The next number of a PPM header at `at`, skipping blanks and comments.
int header_number(std::string_view data, std::size_t& at)
{
    // Loops because a comment can be followed by more blanks or another comment; only a character
    // that is neither ends the skipping.
    for (;;) {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at])))
            ++at;
        if (at < data.size() && data[at] == '#') {
            while (at < data.size() && data[at] != '\n')
                ++at;
            continue;
        }
        break;
    }
    const std::size_t start = at;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
        ++at;
    // No digits means the data ended or something else stands here. The limit of six digits
    // (999999) keeps std::stoi within int.
    if (start == at || at - start > 6)
        throw std::runtime_error("not a PPM picture: bad header");
    return std::stoi(std::string(data.substr(start, at - start)));
}

void put_u32(std::string& out, std::uint32_t value)
{
    // PNG stores integers with the highest byte first: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put_chunk(std::string& out, const char* type, const std::string& body)
{
    // The length counts the body alone, while the checksum further down covers the type and the
    // body.
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    put_u32(out,
        static_cast<std::uint32_t>(
            ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

} // namespace

bool Rgb::near(const Rgb& other, int tolerance) const
{
    // The channels are promoted to int before subtracting, so 3 - 10 gives -7 and not a wrapped
    // byte.
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance
        && std::abs(b - other.b) <= tolerance;
}

Screenshot Screenshot::fromPpm(std::string_view data)
{
    if (data.size() < 2 || data.substr(0, 2) != "P6")
        throw std::runtime_error("not a binary PPM picture");
    std::size_t at = 2;
    Screenshot shot;
    shot.width_ = header_number(data, at);
    shot.height_ = header_number(data, at);
    if (header_number(data, at) != 255)
        throw std::runtime_error("only 8-bit PPM pictures are read");
    ++at; // the one blank after the header
    // Widened before multiplying, since two six-digit sizes would overflow int.
    const std::size_t bytes
        = static_cast<std::size_t>(shot.width_) * static_cast<std::size_t>(shot.height_) * 3;
    // Bytes after the last pixel are accepted and ignored; only too few are an error.
    if (shot.width_ <= 0 || shot.height_ <= 0 || data.size() < at + bytes)
        throw std::runtime_error("the PPM picture is truncated");
    shot.rgb_.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
        data.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    return shot;
}

Rgb Screenshot::pixel(Point point) const
{
    // Three bytes a pixel, row after row: in a picture 100 wide, (2, 1) starts at (1 * 100 + 2) *
    // 3 = 306. An x beyond the width would land in a later row without an exception, as at()
    // checks only the end of the buffer.
    const std::size_t index = (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width_)
                                  + static_cast<std::size_t>(point.x))
        * 3;
    return { rgb_.at(index), rgb_.at(index + 1), rgb_.at(index + 2) };
}

Area Screenshot::clip(Area area) const
{
    const int left = std::clamp(area.x, 0, width_);
    const int top = std::clamp(area.y, 0, height_);
    // The far edges come from the unclipped corner, so the part outside is cut off and not shifted
    // in. In a 100 x 50 picture, {-10, 40, 30, 20} becomes {0, 40, 20, 10}. Using `left` and `top`
    // as lower bounds keeps the size from going negative when the area lies wholly outside.
    const int right = std::clamp(area.x + area.width, left, width_);
    const int bottom = std::clamp(area.y + area.height, top, height_);
    return { left, top, right - left, bottom - top };
}

double Screenshot::shareNear(Area area, Rgb colour, int tolerance) const
{
    const Area inside = clip(area);
    // An area with no pixels in the picture counts as no match, which also avoids dividing by
    // zero.
    if (inside.width == 0 || inside.height == 0)
        return 0.0;
    long matching = 0;
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x)
            matching += pixel({ x, y }).near(colour, tolerance) ? 1 : 0;
    // Divides by the clipped size, so pixels outside the picture do not lower the share.
    return static_cast<double>(matching) / (static_cast<double>(inside.width) * inside.height);
}

Screenshot Screenshot::crop(Area area) const
{
    const Area inside = clip(area);
    Screenshot part;
    part.width_ = inside.width;
    part.height_ = inside.height;
    for (int y = inside.y; y < inside.y + inside.height; ++y) {
        // Rows are stepped by the source's width, not the crop's; `inside` is already clipped, so
        // the copied range stays within the buffer.
        const auto row = rgb_.begin() + (static_cast<std::ptrdiff_t>(y) * width_ + inside.x) * 3;
        part.rgb_.insert(part.rgb_.end(), row, row + static_cast<std::ptrdiff_t>(inside.width) * 3);
    }
    return part;
}

void Screenshot::savePng(const std::filesystem::path& path) const
{
    // Each row is preceded by filter type 0 (none); zlib does the rest.
    std::string raw;
    // The extra byte per row is for the filter type.
    raw.reserve(rgb_.size() + static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        raw.push_back('\0');
        const auto row = rgb_.begin() + static_cast<std::ptrdiff_t>(y) * width_ * 3;
        raw.append(row, row + static_cast<std::ptrdiff_t>(width_) * 3);
    }
    // compressBound gives the worst case for the buffer; compress2 then overwrites `packedSize`
    // with the length really used, and the string is cut to that.
    uLongf packedSize = ::compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (::compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6)
        != Z_OK)
        throw std::runtime_error("cannot compress the picture for " + path.string());
    packed.resize(packedSize);

    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width_));
    put_u32(header, static_cast<std::uint32_t>(height_));
    // The explicit length is needed because the zero bytes would otherwise end the literal after
    // its second byte.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter set, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    // An empty body still gives a full chunk: length 0, the type, and a checksum over the type
    // alone.
    put_chunk(png, "IEND", {});

    // A bare file name has an empty parent path, so there is no folder to create.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace qoru::e2e
