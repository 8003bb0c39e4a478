// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/AssetCatalogue.h"
#include "assets/PictureCache.h"
#include "assets/ResourceTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

// The asset registry: finds the resources of a table by asset key (plain assets), by knob style,
// size class and density (knob frame sets) and by legend name, size class and density (legends),
// and decodes them into images and drawables on request.
//
// Built once on the message thread and only read afterwards. Every getter hands the caller a new
// object of its own: pictures are decoded again from the bytes, drawings copied from the one parse
// the registry keeps of each.
// The shared getters instead hand every caller the same picture of a resource, whose pixels the
// registry's one picture cache decodes on use and keeps within its budget (the layout manager and the
// knob frames use them, so nothing is decoded before a module is drawn, and browsing presets does
// not keep every picture ever drawn); they may be called from any thread.
class Resources {
public:
    // The table compiled into the program.
    Resources();
    // Any table; it must outlive the registry. Throws what AssetCatalogue throws for a malformed
    // name or a duplicate plain key. The shared pictures' pixels are kept in `pictures` (by default
    // a cache of PictureCache::default_budget).
    explicit Resources(ResourceTable table, std::shared_ptr<PictureCache> pictures = PictureCache::create());

    // Decodes the plain asset `key` (PNG, JPEG or GIF) into `image`. False, with `image` left as
    // it was, when the key is unknown or its bytes are missing or empty; true otherwise, also
    // when the bytes are not a picture (then `image` is the null image).
    bool getImageForKey(std::string_view key, juce::Image& image) const;
    // The same for a resource index; false also for an index outside the table.
    bool getImage(int index, juce::Image& image) const;
    // As getImage and getImageForKey, but the picture is shared: one per resource, the same for every
    // caller, its pixels decoded on use and kept in the picture cache (see LazyImage). Callers must
    // not draw into it. It reads the table's bytes when used, so those must outlive every copy of it.
    bool getSharedImage(int index, juce::Image& image) const;
    bool getSharedImageForKey(std::string_view key, juce::Image& image) const;
    // A drawable made from the plain asset `key` (SVG or bitmap), the caller's own; null when the
    // key is unknown, its bytes are missing or empty, or they do not decode. A drawing is parsed once
    // and copied for every later caller (an empty pedal or a list's icons are made anew often).
    std::unique_ptr<juce::Drawable> getDrawableForKey(std::string_view key) const;

    const SizeClassAssetMap<std::vector<int>>& knob() const { return catalogue_.knob(); }
    const SizeClassAssetMap<int>& legend() const { return catalogue_.legend(); }
    // The film strip's resource index for a knob style, or null.
    const int* getFilmstripForKnob(std::string_view style) const { return catalogue_.filmstrip(style); }

    // The raw bytes and their count, or (null, 0) for an unknown index or key.
    std::pair<const char*, int> getImageData(int index) const;
    std::pair<const char*, int> getImageDataForKey(std::string_view key) const;

    // The cache of the shared pictures' pixels (its budget, what it holds, the pictures on screen).
    PictureCache& pictureCache() const { return *pictures_; }

private:
    struct SharedImages {
        std::mutex mutex;
        std::unordered_map<int, juce::Image> byIndex;
    };

    // The parsed drawings (null for bytes that did not parse), copied for each caller.
    struct Drawings {
        std::mutex mutex;
        std::unordered_map<int, std::unique_ptr<juce::Drawable>> byIndex;
    };

    ResourceTable table_;
    AssetCatalogue catalogue_;
    std::shared_ptr<PictureCache> pictures_;
    std::shared_ptr<SharedImages> shared_ = std::make_shared<SharedImages>();
    std::shared_ptr<Drawings> drawings_ = std::make_shared<Drawings>();
};

} // namespace qoru::vael::ui
