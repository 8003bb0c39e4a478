// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Resources.h"

#include "assets/LazyImage.h"

namespace qoru::vael::ui {

namespace {

// Turns table bytes into pictures and drawings. A key goes through the catalogue to a resource
// index, the index to bytes and a count, and has_bytes stops null or empty data before a decoder
// sees it. Shared pictures and parsed drawings are kept by index in two maps, each behind its own
// mutex, which is held while an entry is looked up and filled.
bool has_bytes(const std::pair<const char*, int>& data)
{
    return data.first != nullptr && data.second > 0;
}

bool decode_image(const std::pair<const char*, int>& data, juce::Image& image)
{
    if (!has_bytes(data))
        return false;
    image = juce::ImageFileFormat::loadFrom(data.first, static_cast<std::size_t>(data.second));
    return true;
}

} // namespace

Resources::Resources()
    : Resources(ResourceTable::embedded())
{
}

Resources::Resources(ResourceTable table, std::shared_ptr<PictureCache> pictures)
    : table_(std::move(table))
    , catalogue_(table_.names)
    , pictures_(pictures ? std::move(pictures) : PictureCache::create())
{
}

bool Resources::getImageForKey(std::string_view key, juce::Image& image) const
{
    return decode_image(getImageDataForKey(key), image);
}

bool Resources::getImage(int index, juce::Image& image) const
{
    return decode_image(getImageData(index), image);
}

bool Resources::getSharedImage(int index, juce::Image& image) const
{
    const auto data = getImageData(index);
    if (!has_bytes(data))
        return false;
    std::lock_guard lock(shared_->mutex);
    // try_emplace adds a null image only for a new index. The fill below happens under the same
    // lock, so two callers racing for one resource get the same handle and neither sees the null
    // one.
    auto [entry, added] = shared_->byIndex.try_emplace(index);
    if (added)
        entry->second = LazyImage::fromBytes(data.first, static_cast<std::size_t>(data.second), pictures_);
    image = entry->second;
    return true;
}

bool Resources::getSharedImageForKey(std::string_view key, juce::Image& image) const
{
    const int* index = catalogue_.plain(key);
    return index != nullptr && getSharedImage(*index, image);
}

std::unique_ptr<juce::Drawable> Resources::getDrawableForKey(std::string_view key) const
{
    const int* index = catalogue_.plain(key);
    if (index == nullptr)
        return nullptr;
    const auto data = getImageData(*index);
    if (!has_bytes(data))
        return nullptr;
    std::lock_guard lock(drawings_->mutex);
    auto [entry, added] = drawings_->byIndex.try_emplace(*index);
    if (added) {
        auto drawable
            = juce::Drawable::createFromImageData(data.first, static_cast<std::size_t>(data.second));
        // A bitmap's copies would share its pixels: it is decoded afresh for every caller.
        if (dynamic_cast<const juce::DrawableImage*>(drawable.get()) != nullptr) {
            // The entry just added must go, or the next call would find it null and answer null
            // for a picture that decodes.
            drawings_->byIndex.erase(entry);
            return drawable;
        }
        // A null result is kept too, so bytes that do not parse are tried once.
        entry->second = std::move(drawable);
    }
    return entry->second != nullptr ? entry->second->createCopy() : nullptr;
}

std::pair<const char*, int> Resources::getImageData(int index) const
{
    // With 3 names, 0 to 2 pass; -1 and 3 answer (null, 0).
    if (index < 0 || static_cast<std::size_t>(index) >= table_.names.size())
        return { nullptr, 0 };
    int size = 0;
    const char* bytes = table_.getNamedResource(table_.names[static_cast<std::size_t>(index)], size);
    return { bytes, bytes == nullptr ? 0 : size };
}

std::pair<const char*, int> Resources::getImageDataForKey(std::string_view key) const
{
    const int* index = catalogue_.plain(key);
    return index == nullptr ? std::pair<const char*, int> { nullptr, 0 } : getImageData(*index);
}

} // namespace qoru::vael::ui
