// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace qoru::vael::pictures {

namespace {

// The rows as PNG stores them: red, green, blue (and alpha, not premultiplied), 8 bits each.
std::vector<std::uint8_t> png_rows(const juce::Image& image)
{
    const bool alpha = image.hasAlphaChannel();
    const int width = image.getWidth();
    const int height = image.getHeight();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
        * (alpha ? 4u : 3u));
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    auto* out = rows.data();
    for (int y = 0; y < height; ++y) {
        const auto* in = pixels.getLinePointer(y);
        for (int x = 0; x < width; ++x, in += pixels.pixelStride) {
            if (alpha) {
                juce::PixelARGB pixel(*reinterpret_cast<const juce::PixelARGB*>(in));
                pixel.unpremultiply();
                *out++ = pixel.getRed();
                *out++ = pixel.getGreen();
                *out++ = pixel.getBlue();
                *out++ = pixel.getAlpha();
            } else {
                const auto& pixel = *reinterpret_cast<const juce::PixelRGB*>(in);
                *out++ = pixel.getRed();
                *out++ = pixel.getGreen();
                *out++ = pixel.getBlue();
            }
        }
    }
    return rows;
}

void append_bytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* encoded = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        encoded->insert(encoded->end(), data, data + size);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// Encodes the rows with no row filter: the generated pictures' flat colours and fine textures
// compress about as well without one, and the editor decodes them two to three times faster than
// with the adaptive choice (mostly Paeth rows), whose reversal is most of a decode. Nothing with a
// destructor lives in this function, as libpng leaves it by longjmp on an error.
bool encode_rows(const std::uint8_t* rows, int width, int height, bool alpha, std::vector<std::uint8_t>& encoded)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &encoded, append_bytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
        PNG_FILTER_TYPE_BASE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * (alpha ? 4u : 3u);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows + static_cast<std::size_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void PngFile::write(const juce::Image& image, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> encoded;
    if (!image.isValid()
        || !encode_rows(
            png_rows(image).data(), image.getWidth(), image.getHeight(), image.hasAlphaChannel(), encoded))
        throw std::runtime_error("cannot encode " + file.string());

    const auto* bytes = reinterpret_cast<const char*>(encoded.data());
    const auto size = encoded.size();
    {
        std::ifstream existing(file, std::ios::binary);
        if (existing) {
            const std::vector<char> old(
                (std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old.size() == size && std::equal(old.begin(), old.end(), bytes))
                return;
        }
    }
    // Write beside it and rename, so a reader never sees half a file.
    const auto part = std::filesystem::path(file.string() + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes, static_cast<std::streamsize>(size));
        if (!out)
            throw std::runtime_error("cannot write " + part.string());
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error)
        throw std::runtime_error("cannot write " + file.string() + ": " + error.message());
}

juce::Image PngFile::read(const std::filesystem::path& file)
{
    return juce::ImageFileFormat::loadFrom(juce::File(std::filesystem::absolute(file).string()));
}

} // namespace qoru::vael::pictures
