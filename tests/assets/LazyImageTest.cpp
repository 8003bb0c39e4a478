// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures that decode on first use: what a PNG header tells, and that the picture then behaves
// exactly like the one decoded at once.
#include "assets/LazyImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using qoru::vael::ui::LazyImage;

// The length is passed along with the pointer because PNG data contains zero bytes, which would
// end a plain C string early.
std::string png_of(const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return { static_cast<const char*>(stream.getData()), stream.getDataSize() };
}

// A picture with something on it, so decoding shows in the pixels.
juce::Image drawn(juce::Image::PixelFormat format)
{
    // Width and height differ, so swapping them would be noticed. The half-transparent rectangle
    // covers (3, 2) and the opaque white one covers (9, 5), the two points read singly further
    // down.
    juce::Image image(format, 12, 7, true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(0x80ff4020));
    g.fillRect(2, 1, 6, 4);
    g.setColour(juce::Colours::white);
    g.fillRect(9, 5, 2, 2);
    return image;
}

// PNG stores its numbers with the highest byte first: 12 becomes 00 00 00 0c.
std::string be32(std::uint32_t value)
{
    return { static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
        static_cast<char>(value) };
}

// The checksum PNG puts after each chunk, worked out bit by bit: it starts with all bits set and
// is inverted at the end.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: 0x89 would otherwise widen to 0xffffff89 and
        // disturb the upper bits.
        crc ^= static_cast<std::uint8_t>(byte);
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data. With "abc" as data
// the length field says 3 and the chunk takes 4 + 4 + 3 + 4 = 15 bytes.
std::string chunk(const char* type, const std::string& data)
{
    const std::string body = type + data;
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc32(body));
}

// A PNG's chunk layout around made-up contents: signature, IHDR, then the given chunks.
std::string chunks(std::uint32_t width, std::uint32_t height, char colourType, const std::string& after)
{
    // Thirteen bytes: width, height, bit depth 8, the colour type, then zeros for compression,
    // filter and interlacing. The braces build the string from single characters, so the zeros
    // stay in it.
    const std::string ihdr = be32(width) + be32(height) + std::string { 8, colourType, 0, 0, 0 };
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + after;
}

// An empty `header` means that the reader must refuse the bytes.
struct HeaderCase {
    const char* name;
    std::string bytes;
    std::optional<LazyImage::Header> header;
};

// Keeps test listings to the case's name instead of a dump of its picture bytes.
void PrintTo(const HeaderCase& value, std::ostream* out)
{
    *out << value.name;
}

class PngHeader : public ::testing::TestWithParam<HeaderCase> { };

TEST_P(PngHeader, TellsSizeAndAlphaOrNothing)
{
    const auto& c = GetParam();
    const auto header = LazyImage::readPngHeader(c.bytes.data(), c.bytes.size());
    // Must stop the test on a mismatch, as both optionals are dereferenced below. When both are
    // empty there is nothing more to compare.
    ASSERT_EQ(header.has_value(), c.header.has_value());
    if (!header)
        return;
    EXPECT_EQ(header->width, c.header->width);
    EXPECT_EQ(header->height, c.header->height);
    EXPECT_EQ(header->hasAlpha, c.header->hasAlpha);
}

// Colour type 3 is a palette, where only a tRNS chunk ahead of the pixel data tells of
// transparency. "TruncatedHeader" stops after 8 + 4 + 4 + 4 = 20 bytes, just before the height.
// "ChunkPastTheEnd" claims 0x7fffffff bytes but brings five, so the claimed length has to be
// checked against what is left.
INSTANTIATE_TEST_SUITE_P(Cases, PngHeader,
    ::testing::Values(
        HeaderCase { "Opaque", png_of(drawn(juce::Image::RGB)), LazyImage::Header { 12, 7, false } },
        HeaderCase { "WithAlpha", png_of(drawn(juce::Image::ARGB)), LazyImage::Header { 12, 7, true } },
        HeaderCase { "PaletteWithTransparencyChunk",
            chunks(3, 2, 3, chunk("PLTE", "abc") + chunk("tRNS", "\x01") + chunk("IDAT", "")),
            LazyImage::Header { 3, 2, true } },
        HeaderCase { "PaletteWithoutTransparency", chunks(3, 2, 3, chunk("PLTE", "abc") + chunk("IDAT", "")),
            LazyImage::Header { 3, 2, false } },
        HeaderCase { "NotAPng", "GIF89a, not a PNG at all, but long enough", std::nullopt },
        HeaderCase { "TruncatedHeader", png_of(drawn(juce::Image::RGB)).substr(0, 20), std::nullopt },
        HeaderCase { "NoPixelData", chunks(3, 2, 2, chunk("tEXt", "note")), std::nullopt },
        HeaderCase { "ChunkPastTheEnd", chunks(3, 2, 2, be32(0x7fffffff) + "tEXtshort"), std::nullopt },
        HeaderCase { "ZeroWidth", chunks(0, 2, 2, chunk("IDAT", "")), std::nullopt }),
    [](const auto& tested) { return std::string(tested.param.name); });

class LazyPicture : public ::testing::TestWithParam<juce::Image::PixelFormat> { };

TEST_P(LazyPicture, IsTheDecodedPictureOnceUsed)
{
    const std::string bytes = png_of(drawn(GetParam()));
    // The reference: the same bytes decoded at once by JUCE's own loader.
    const juce::Image eager = juce::ImageFileFormat::loadFrom(bytes.data(), bytes.size());
    const juce::Image lazy = LazyImage::fromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(lazy.isValid());
    EXPECT_EQ(lazy.getBounds(), eager.getBounds());
    EXPECT_EQ(lazy.getFormat(), eager.getFormat());
    // The two fallbacks differ on purpose: if the property were missing from both pictures, -1
    // against -2 would still fail.
    EXPECT_EQ(lazy.getProperties()->getWithDefault("originalImageHadAlpha", -1),
        eager.getProperties()->getWithDefault("originalImageHadAlpha", -2));
    for (int y = 0; y < eager.getHeight(); ++y)
        for (int x = 0; x < eager.getWidth(); ++x)
            ASSERT_EQ(lazy.getPixelAt(x, y), eager.getPixelAt(x, y)) << x << "," << y;

    const juce::Image copy = lazy.createCopy();
    EXPECT_EQ(copy.getPixelAt(3, 2), eager.getPixelAt(3, 2));
    // Drawn onto another picture like any other.
    juce::Image canvas(juce::Image::ARGB, 12, 7, true);
    {
        // The inner block destroys the graphics context before the canvas is read, so all drawing
        // has reached the pixels by then.
        juce::Graphics g(canvas);
        g.drawImageAt(lazy, 0, 0);
    }
    EXPECT_EQ(canvas.getPixelAt(9, 5), juce::Colours::white);
}

INSTANTIATE_TEST_SUITE_P(Formats, LazyPicture, ::testing::Values(juce::Image::RGB, juce::Image::ARGB),
    [](const auto& tested) { return tested.param == juce::Image::RGB ? "Opaque" : "WithAlpha"; });

// Bytes that are not PNG take the other path. Text gives a null picture, and a JPEG still loads.
// Only its bounds are compared, since JPEG does not keep exact pixel values.
TEST(LazyImage, OtherBytesDecodeAtOnceAsTheLoaderDoes)
{
    const std::string text = "not a picture";
    EXPECT_TRUE(LazyImage::fromBytes(text.data(), text.size()).isNull());
    juce::Image gif(juce::Image::RGB, 4, 3, true);
    juce::MemoryOutputStream stream;
    juce::JPEGImageFormat().writeImageToStream(gif, stream);
    const auto jpeg = LazyImage::fromBytes(static_cast<const char*>(stream.getData()), stream.getDataSize());
    EXPECT_EQ(jpeg.getBounds(), juce::Rectangle<int>(0, 0, 4, 3));
}

} // namespace
