// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/PictureCache.h"

#include <algorithm>
#include <iterator>

namespace qoru::vael::ui {

namespace {

// Keeps decoded pixels for picture handles within a byte budget and lets the least recently used
// go first. A reader in pixels() takes held pixels, waits for a decode under way or decodes
// itself; prefetch() leaves the decoding to worker threads. Either way an entry marked as decoding
// goes in first and store() completes it, so two threads do not decode one handle at once. One
// mutex guards the entries, their order, the jobs and the counts, while decoding, asking for the
// shown pictures and freeing pixels happen outside it.
bool on_message_thread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

} // namespace

std::shared_ptr<PictureCache> PictureCache::create(std::size_t budgetBytes, int workers)
{
    return std::shared_ptr<PictureCache>(new PictureCache(budgetBytes, workers));
}

// A negative worker count becomes 0, which turns prefetching off. Threads start only when
// prefetch() or trim() first has work for them.
PictureCache::PictureCache(std::size_t budgetBytes, int workers)
    : budget_(budgetBytes)
    , workerCount_(std::max(workers, 0))
{
}

PictureCache::~PictureCache()
{
    {
        // The flag is set under the mutex so that a worker about to sleep cannot miss it. Queued
        // jobs are dropped, but a decode under way finishes before join returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    jobsWaiting_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

std::size_t PictureCache::bytesOf(const juce::Image& pixels)
{
    if (!pixels.isValid())
        return 0;
    // Runs under the cache's mutex, so a decoder must return pixels of its own: reading a handle
    // of this cache here would ask for the same mutex again. The row stride counts any padding.
    const juce::Image::BitmapData data(pixels, juce::Image::BitmapData::readOnly);
    return static_cast<std::size_t>(data.lineStride) * static_cast<std::size_t>(pixels.getHeight());
}

void PictureCache::touch(Entry& entry)
{
    // Relinks the node at the front without invalidating entry.used; the caller holds the mutex.
    order_.splice(order_.begin(), order_, entry.used);
}

juce::Image PictureCache::pixels(const juce::ImagePixelData* handle, const Decoder& decode, Kind kind)
{
    std::unique_lock lock(mutex_);
    auto found = entries_.find(handle);
    if (found != entries_.end() && found->second.decoding) {
        decoded_.wait(lock, [&] {
            // Looked up afresh on each wake, since the map may have changed meanwhile. If the
            // entry has gone, this caller decodes the picture itself.
            found = entries_.find(handle);
            return found == entries_.end() || !found->second.decoding;
        });
    }
    if (found != entries_.end()) {
        ++counts_.hits;
        touch(found->second);
        // The copy shares the pixels, so they outlive an eviction by the trim() below.
        juce::Image held = found->second.pixels;
        // Over the budget only by pictures on screen, as the last pass found: nothing to look for
        // until another picture comes in.
        const bool over = bytes_ > budget_ && !overByShown_;
        lock.unlock();
        if (over)
            trim();
        return held;
    }

    auto& entry = entries_[handle];
    entry.decoding = true;
    entry.used = order_.insert(order_.begin(), handle);
    // A rendition's decoder calls pixels() for its source picture, so holding the mutex while
    // decoding would deadlock.
    lock.unlock();
    juce::Image picture = decode();
    lock.lock();
    store(handle, picture, kind);
    lock.unlock();
    trim();
    return picture;
}

void PictureCache::store(const juce::ImagePixelData* handle, juce::Image pixels, Kind kind)
{
    // The caller holds the mutex and has inserted the entry. It is still there after the decode
    // because trim() skips decoding entries and forget() waits for them.
    auto& entry = entries_.at(handle);
    entry.bytes = bytesOf(pixels);
    entry.pixels = std::move(pixels);
    entry.decoding = false;
    bytes_ += entry.bytes;
    overByShown_ = false;
    ++(kind == Kind::decode ? counts_.decodes : counts_.renditions);
    decoded_.notify_all();
}

void PictureCache::prefetch(const juce::ImagePixelData* handle, Decoder decode, Kind kind, std::size_t cost)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || workerCount_ == 0 || entries_.contains(handle))
            return;
        if (std::any_of(
                jobs_.begin(), jobs_.end(), [handle](const Job& job) { return job.handle == handle; }))
            return;
        jobs_.push_back({ handle, std::move(decode), kind, cost });
        // A thread is added only while the waiting jobs outnumber the threads. With a limit of 2,
        // a second job starts a second thread if the first still waits, but not if it has been
        // taken.
        if (static_cast<int>(workers_.size()) < workerCount_ && workers_.size() < jobs_.size())
            workers_.emplace_back([this] { work(); });
    }
    jobsWaiting_.notify_one();
}

void PictureCache::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !releasing_.empty(); });
        if (stopping_)
            return;
        if (!releasing_.empty()) {
            // Swapped out under the mutex and freed outside it, so readers are not held up by the
            // release.
            std::vector<juce::Image> released;
            released.swap(releasing_);
            lock.unlock();
            released.clear();
            lock.lock();
            continue;
        }
        // The costliest job goes first, and the earliest queued among equals: costs 4, 9, 9 pick
        // the second.
        const auto costliest = std::max_element(
            jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.cost < b.cost; });
        Job job = std::move(*costliest);
        jobs_.erase(costliest);
        if (entries_.contains(job.handle))
            continue; // decoded meanwhile by a reader
        auto& entry = entries_[job.handle];
        entry.decoding = true;
        // A prefetched picture is about to be shown: it counts as used now.
        entry.used = order_.insert(order_.begin(), job.handle);
        lock.unlock();
        juce::Image picture = job.decode();
        // Destroys the decoder outside the mutex and before store() lets a waiting forget() go on,
        // after which the handle it may refer to can be gone.
        job.decode = nullptr;
        lock.lock();
        // There is no trim() here; store() clears overByShown_, so the next hit in pixels() sees
        // an excess and trims.
        store(job.handle, std::move(picture), job.kind);
    }
}

void PictureCache::forget(const juce::ImagePixelData* handle)
{
    juce::Image released;
    std::unique_lock lock(mutex_);
    // Queued jobs go first so that none can start for a dying handle; then a decode under way is
    // waited for, as it may still use the handle. Entries are keyed by address, so one left behind
    // could be mistaken for a later handle's.
    jobs_.remove_if([handle](const Job& job) { return job.handle == handle; });
    decoded_.wait(lock, [&] {
        const auto found = entries_.find(handle);
        return found == entries_.end() || !found->second.decoding;
    });
    const auto found = entries_.find(handle);
    if (found == entries_.end())
        return;
    bytes_ -= found->second.bytes;
    order_.erase(found->second.used);
    released = std::move(found->second.pixels);
    entries_.erase(found);
    lock.unlock();
}

void PictureCache::setShownPictures(ShownPictures shown)
{
    std::lock_guard lock(mutex_);
    shown_ = std::move(shown);
}

std::size_t PictureCache::bytesHeld() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

bool PictureCache::holds(const juce::ImagePixelData* handle) const
{
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(handle);
    return found != entries_.end() && !found->second.decoding;
}

std::size_t PictureCache::pending() const
{
    std::lock_guard lock(mutex_);
    const auto decoding = std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return entry.second.decoding; });
    return jobs_.size() + static_cast<std::size_t>(decoding);
}

PictureCache::Counts PictureCache::counts() const
{
    std::lock_guard lock(mutex_);
    return counts_;
}

void PictureCache::trim()
{
    ShownPictures shown;
    {
        std::lock_guard lock(mutex_);
        if (bytes_ <= budget_)
            return;
        // Copied so that it can be called without the mutex held.
        shown = shown_;
    }
    // The shown pictures are the windows' business: read only on the message thread, and a picture
    // decoded elsewhere waits for the next use there.
    std::unordered_set<const juce::ImagePixelData*> onScreen;
    if (shown) {
        if (!on_message_thread())
            return;
        onScreen = shown();
    }

    // Declared before the lock so that it is destroyed after it: on the early return below, the
    // pixels are freed with the mutex already released.
    std::vector<juce::Image> released;
    std::unique_lock lock(mutex_);
    // Walks from the least recently used. With a budget of 100 and sizes 60, 50, 30 from newest to
    // oldest, dropping 30 leaves 110 and dropping 50 leaves 60. The newest stays even if it alone
    // exceeds the budget.
    for (auto at = order_.end(); bytes_ > budget_ && at != order_.begin();) {
        --at;
        // The most recently used stays: it is the one just handed out.
        if (at == order_.begin())
            break;
        const auto found = entries_.find(*at);
        if (found == entries_.end() || found->second.decoding || onScreen.contains(*at))
            continue;
        bytes_ -= found->second.bytes;
        released.push_back(std::move(found->second.pixels));
        // erase returns the position after the removed one, so the next step back reaches the next
        // more recently used picture.
        at = order_.erase(at);
        entries_.erase(found);
        ++counts_.evictions;
    }
    // True when what is left over the budget could not be dropped; it spares pixels() a fruitless
    // pass on every hit until store() clears it.
    overByShown_ = bytes_ > budget_;
    // Giving back a large picture's memory takes the kernel a while (a millisecond for a detail
    // picture): a worker does it, not the thread about to paint.
    if (released.empty() || workerCount_ == 0 || stopping_)
        return;
    std::move(released.begin(), released.end(), std::back_inserter(releasing_));
    released.clear();
    // No thread exists yet if nothing was ever prefetched.
    if (workers_.empty())
        workers_.emplace_back([this] { work(); });
    lock.unlock();
    jobsWaiting_.notify_one();
}

} // namespace qoru::vael::ui
