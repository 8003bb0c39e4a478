// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/LazyImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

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

// A picture's handle: its size, format and decoder. Every operation on its pixels goes to the pixels
// the cache holds for it, made there with the decoder when it holds none.
class LazyPixelData final : public juce::ImagePixelData {
public:
    LazyPixelData(juce::Image::PixelFormat format, int width, int height, PictureCache::Decoder decode,
        std::shared_ptr<PictureCache> cache, PictureCache::Kind kind, std::size_t cost)
        : juce::ImagePixelData(format, width, height)
        , decode_(std::move(decode))
        , cache_(std::move(cache))
        , kind_(kind)
        , cost_(cost)
    {
        // What the PNG decoder records on the pictures it makes.
        userData.set("originalImageHadAlpha", format == juce::Image::ARGB);
    }

    ~LazyPixelData() override
    {
        // The renditions draw on this picture's pixels: they go first.
        renditions_.clear();
        cache_->forget(this);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        // The renderer holds the pixels it draws into.
        auto context = pixels().getPixelData()->createLowLevelContext();
        sendDataChangeMessage();
        return context;
    }

    void initialiseBitmapData(
        juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        juce::Image picture = pixels();
        picture.getPixelData()->initialiseBitmapData(bitmap, x, y, mode);
        // The bitmap points into the pixels: they live as long as it does, whatever the cache does.
        bitmap.dataReleaser = std::make_unique<Holder>(std::move(picture), std::move(bitmap.dataReleaser));
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override { return pixels().getPixelData()->clone(); }

    std::unique_ptr<juce::ImageType> createType() const override
    {
        return std::make_unique<juce::SoftwareImageType>();
    }

    void prefetch() { cache_->prefetch(this, decode_, kind_, cost_); }
    bool decoded() const { return cache_->holds(this); }

    // The handle of this picture resampled to `w` x `h`, made on first use of that size; its pixels
    // are kept by the same cache, made from this picture's pixels.
    juce::Image rendition(int w, int h)
    {
        std::lock_guard lock(renditionsMutex_);
        auto& found = renditions_[{ w, h }];
        if (!found.isValid()) {
            PictureCache::Decoder resample = [this, w, h] {
                const juce::Image source = pixels();
                juce::Image scaled(pixelFormat, w, h, true, juce::SoftwareImageType());
                juce::Graphics g(scaled);
                g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
                g.drawImageTransformed(source,
                    juce::AffineTransform::scale(static_cast<float>(w) / static_cast<float>(width),
                        static_cast<float>(h) / static_cast<float>(height)));
                return scaled;
            };
            found = juce::Image(juce::ImagePixelData::Ptr(new LazyPixelData(pixelFormat, w, h,
                std::move(resample), cache_, PictureCache::Kind::rendition,
                // Made from the whole picture, decoded first when it is not held.
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height))));
        }
        return found;
    }

private:
    struct Holder final : juce::Image::BitmapData::BitmapDataReleaser {
        Holder(juce::Image held, std::unique_ptr<juce::Image::BitmapData::BitmapDataReleaser> inner)
            : picture(std::move(held))
            , previous(std::move(inner))
        {
        }
        juce::Image picture;
        std::unique_ptr<juce::Image::BitmapData::BitmapDataReleaser> previous;
    };

    juce::Image pixels() { return cache_->pixels(this, decode_, kind_); }

    const PictureCache::Decoder decode_;
    std::shared_ptr<PictureCache> cache_;
    const PictureCache::Kind kind_;
    const std::size_t cost_;
    std::mutex renditionsMutex_;
    std::map<std::pair<int, int>, juce::Image> renditions_;
};

// Decodes PNG bytes into a picture of the announced size and format; a cleared one when the decoder
// gives none or one of another size. Refers to nothing of the handle.
PictureCache::Decoder png_decoder(
    const char* bytes, std::size_t size, juce::Image::PixelFormat format, int w, int h)
{
    return [bytes, size, format, w, h] {
        juce::Image image = juce::ImageFileFormat::loadFrom(bytes, size);
        if (!image.isValid() || image.getWidth() != w || image.getHeight() != h)
            image = juce::Image(format, w, h, true, juce::SoftwareImageType());
        else if (image.getFormat() != format)
            image = image.convertedToFormat(format);
        return image;
    };
}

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

juce::Image LazyImage::fromBytes(const char* bytes, std::size_t size, std::shared_ptr<PictureCache> cache)
{
    if (const auto header = readPngHeader(bytes, size)) {
        const auto format = header->hasAlpha ? juce::Image::ARGB : juce::Image::RGB;
        return juce::Image(juce::ImagePixelData::Ptr(new LazyPixelData(format, header->width, header->height,
            png_decoder(bytes, size, format, header->width, header->height), std::move(cache),
            PictureCache::Kind::decode,
            static_cast<std::size_t>(header->width) * static_cast<std::size_t>(header->height))));
    }
    return juce::ImageFileFormat::loadFrom(bytes, size);
}

juce::Image LazyImage::fromBytes(const char* bytes, std::size_t size)
{
    static const std::shared_ptr<PictureCache> shared = PictureCache::create();
    return fromBytes(bytes, size, shared);
}

void LazyImage::prefetch(const juce::Image& image)
{
    if (auto* handle = dynamic_cast<LazyPixelData*>(image.getPixelData()))
        handle->prefetch();
}

juce::Image LazyImage::rendition(const juce::Image& image, int width, int height)
{
    auto* handle = dynamic_cast<LazyPixelData*>(image.getPixelData());
    if (handle == nullptr || width <= 0 || height <= 0
        || (width == image.getWidth() && height == image.getHeight()))
        return image;
    return handle->rendition(width, height);
}

bool LazyImage::isDecoded(const juce::Image& image)
{
    const auto* handle = dynamic_cast<const LazyPixelData*>(image.getPixelData());
    return handle != nullptr && handle->decoded();
}

} // namespace qoru::vael::ui
