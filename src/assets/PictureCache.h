// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qoru::vael::ui {

// The decoded pixels of the registry's shared pictures (see LazyImage), kept within a byte budget.
//
// A shared picture is a handle that knows its size and where its bytes are; its pixels live here.
// Reading or drawing a handle asks the cache for them: held pixels are handed out at once and become
// the most recently used; others are decoded (on the caller's thread, or waited for when a worker
// decodes them already) and kept. When the pixels held pass the budget, the least recently used go,
// except those of pictures on screen: the shown-pictures source (installed by whoever knows the
// windows) names them, and those of the picture being handed out. So the pixels of pictures on
// screen may hold more than the budget; everything else is bounded by it.
//
// prefetch starts decoding a picture on one of a few worker threads, so that a view about to show
// several new pictures has them decoded side by side, off the message thread, by the time it paints.
// The workers sleep on a condition while there is nothing to decode. They also let go of evicted
// pixels, which is slow for large pictures, so that the thread that evicts (the message thread,
// about to paint) does not.
//
// Eviction walks the shown pictures, which only the message thread may do: a picture decoded on
// another thread is kept, and the budget is restored on the message thread at the next use there.
// Everything else may be called from any thread.
class PictureCache {
public:
    // 64 MiB: the pictures of a few presets besides those on screen.
    static constexpr std::size_t default_budget = std::size_t { 64 } << 20;
    static constexpr int default_workers = 4;

    // Decodes one picture: the pixels, or an invalid image when the bytes give none.
    using Decoder = std::function<juce::Image()>;
    // The pixel data of the pictures on screen now (handles, as juce::Image::getPixelData gives them).
    using ShownPictures = std::function<std::unordered_set<const juce::ImagePixelData*>()>;

    // What a decoder does: decode a picture's bytes, or resample pixels the cache holds (a rendition
    // of a picture at the size it is shown).
    enum class Kind { decode, rendition };

    struct Counts {
        std::uint64_t decodes = 0; // pictures decoded (also again after an eviction)
        std::uint64_t renditions = 0; // renditions made (also again after an eviction)
        std::uint64_t hits = 0; // pixels handed out without decoding
        std::uint64_t evictions = 0;
    };

    static std::shared_ptr<PictureCache> create(
        std::size_t budgetBytes = default_budget, int workers = default_workers);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The pixels of `handle`, decoded with `decode` when not held. `handle` identifies the picture
    // until forget(handle).
    juce::Image pixels(const juce::ImagePixelData* handle, const Decoder& decode, Kind kind = Kind::decode);
    // Starts decoding `handle` on a worker unless its pixels are held, under way or queued. forget
    // drops the queued decode, or waits for it, so the handle's bytes need only outlive the handle.
    // The workers take the costliest picture queued first (`cost`: the pixels its decoder makes or
    // reads), so that the longest decode of a view starts at once and the small ones fill the other
    // workers meanwhile; equal costs go in the order queued.
    void prefetch(
        const juce::ImagePixelData* handle, Decoder decode, Kind kind = Kind::decode, std::size_t cost = 0);
    // Drops what is held or queued for `handle` (its last copy goes); waits for a decode under way.
    void forget(const juce::ImagePixelData* handle);

    // Replaces the source of the pictures on screen (message thread); none: nothing counts as shown.
    void setShownPictures(ShownPictures shown);

    std::size_t budget() const { return budget_; }
    // The bytes of pixels held now.
    std::size_t bytesHeld() const;
    bool holds(const juce::ImagePixelData* handle) const;
    // Pictures queued for the workers or decoding now.
    std::size_t pending() const;
    Counts counts() const;
    // Evicts down to the budget now (message thread).
    void trim();

private:
    struct Entry {
        juce::Image pixels;
        std::size_t bytes = 0;
        bool decoding = false;
        std::list<const juce::ImagePixelData*>::iterator used;
    };
    struct Job {
        const juce::ImagePixelData* handle;
        Decoder decode;
        Kind kind;
        std::size_t cost;
    };

    PictureCache(std::size_t budgetBytes, int workers);

    static std::size_t bytesOf(const juce::Image& pixels);
    void touch(Entry& entry);
    // Keeps the decoded pixels of an entry that is decoding; the lock is held.
    void store(const juce::ImagePixelData* handle, juce::Image pixels, Kind kind);
    void work();

    const std::size_t budget_;
    const int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::condition_variable jobsWaiting_;
    std::unordered_map<const juce::ImagePixelData*, Entry> entries_;
    // Most recently used first.
    std::list<const juce::ImagePixelData*> order_;
    std::size_t bytes_ = 0;
    // The last eviction pass left the cache over its budget (pictures on screen, decodes under way).
    bool overByShown_ = false;
    Counts counts_;
    ShownPictures shown_;
    std::list<Job> jobs_;
    // Evicted pixels for a worker to let go of.
    std::vector<juce::Image> releasing_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

} // namespace qoru::vael::ui
