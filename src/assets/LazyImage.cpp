// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/LazyImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace qoru::vael::ui {

namespace {

constexpr std::array<std::uint8_t, 8> png_signature { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
// The largest side a header may announce: beyond it the decoder would refuse, so decode at once.
constexpr std::uint32_t largest_side = 1u << 15;

std::uint32_t bigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t { at[0] } << 24) | (std::uint32_t { at[1] } << 16) | (std::uint32_t { at[2] } << 8)
        | std::uint32_t { at[3] };
}

// The pixels of one picture, decoded when first needed and then held; every operation of the
// image's pixel data goes to the decoded picture.
class LazyPixelData final : public juce::ImagePixelData {
public:
    LazyPixelData(const LazyImage::Header& header, const char* bytes, std::size_t size)
        : juce::ImagePixelData(
            header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, header.width, header.height)
        , bytes_(bytes)
        , size_(size)
    {
        // What the PNG decoder records on the pictures it makes.
        userData.set("originalImageHadAlpha", header.hasAlpha);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        auto context = pixels()->createLowLevelContext();
        sendDataChangeMessage();
        return context;
    }

    void initialiseBitmapData(
        juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        pixels()->initialiseBitmapData(bitmap, x, y, mode);
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override { return pixels()->clone(); }

    std::unique_ptr<juce::ImageType> createType() const override
    {
        return std::make_unique<juce::SoftwareImageType>();
    }

private:
    juce::ImagePixelData* pixels()
    {
        std::call_once(decoded_, [this] {
            juce::Image image = juce::ImageFileFormat::loadFrom(bytes_, size_);
            if (!image.isValid() || image.getWidth() != width || image.getHeight() != height)
                image = juce::Image(pixelFormat, width, height, true, juce::SoftwareImageType());
            else if (image.getFormat() != pixelFormat)
                image = image.convertedToFormat(pixelFormat);
            picture_ = std::move(image);
        });
        return picture_.getPixelData();
    }

    const char* bytes_;
    std::size_t size_;
    std::once_flag decoded_;
    juce::Image picture_;
};

} // namespace

std::optional<LazyImage::Header> LazyImage::readPngHeader(const char* bytes, std::size_t size)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes);
    // Signature, then IHDR: length 13, type, width, height, depth, colour type, three more bytes, CRC.
    constexpr std::size_t ihdr_end = 8 + 8 + 13 + 4;
    if (bytes == nullptr || size < ihdr_end
        || std::memcmp(data, png_signature.data(), png_signature.size()) != 0)
        return std::nullopt;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t width = bigEndian32(data + 16);
    const std::uint32_t height = bigEndian32(data + 20);
    const std::uint8_t colourType = data[25];
    if (width == 0 || height == 0 || width > largest_side || height > largest_side)
        return std::nullopt;

    Header header { static_cast<int>(width), static_cast<int>(height), (colourType & 4) != 0 };
    // The chunks before the pixel data may hold a transparency chunk, which also means alpha.
    for (std::size_t at = ihdr_end; at + 8 <= size;) {
        const std::uint32_t length = bigEndian32(data + at);
        const auto* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            return header;
        if (std::memcmp(type, "tRNS", 4) == 0)
            header.hasAlpha = true;
        if (size - at < 12 || length > size - at - 12)
            return std::nullopt;
        at += 12 + std::size_t { length };
    }
    return std::nullopt; // no pixel data
}

juce::Image LazyImage::fromBytes(const char* bytes, std::size_t size)
{
    if (const auto header = readPngHeader(bytes, size))
        return juce::Image(juce::ImagePixelData::Ptr(new LazyPixelData(*header, bytes, size)));
    return juce::ImageFileFormat::loadFrom(bytes, size);
}

} // namespace qoru::vael::ui
