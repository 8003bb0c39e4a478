// SPDX-License-Identifier: GPL-3.0-or-later
// The one cache of decoded pictures: least recently used out first within the byte budget, pictures
// on screen kept whatever the budget, returns within the budget without decoding, decodes started
// on workers and waited for, pixels that outlive their eviction while something reads them, and
// renditions of pictures at the size shown.
#include "assets/PictureCache.h"
#include "assets/LazyImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using qoru::vael::ui::LazyImage;
using qoru::vael::ui::PictureCache;

// With four bytes per pixel a picture takes 16 x 16 x 4 = 1024 bytes, the unit in which the tests
// below set their budgets.
constexpr int side = 16;
// One decoded picture of side x side ARGB pixels.
constexpr std::size_t picture_bytes = side * side * 4;

// A PNG of a picture filled with `colour`, so each one decodes to something of its own.
std::string png_filled(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, side, side, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return { static_cast<const char*>(stream.getData()), stream.getDataSize() };
}

// Pictures whose pixels a cache of room for `room` pictures keeps.
struct Pictures {
    // `room` is counted in pictures and turned into bytes for the cache. Without the third
    // argument the cache gets no workers, so the decode counts depend only on what the test itself
    // reads.
    explicit Pictures(int count, std::size_t room, int workers = 0)
        : cache(PictureCache::create(room * picture_bytes, workers))
    {
        // Dividing by `count` spreads four pictures over the hues 0, 0.25, 0.5 and 0.75. Dividing
        // by count - 1 would end at hue 1, which is the same red as hue 0.
        for (int i = 0; i < count; ++i)
            bytes.push_back(
                png_filled(juce::Colour::fromHSV(static_cast<float>(i) / count, 1.0f, 1.0f, 1.0f)));
        // A second loop, so that `bytes` has stopped growing before pointers into its strings are
        // handed out.
        for (const auto& png : bytes)
            handles.push_back(LazyImage::fromBytes(png.data(), png.size(), cache));
    }

    // Reads one pixel of picture i, as drawing it would; its colour.
    juce::Colour use(int i) const { return handles[static_cast<std::size_t>(i)].getPixelAt(3, 3); }
    // Asks by the identity of the pixel data and reads no pixel, so looking does not itself
    // request a decode.
    bool held(int i) const { return cache->holds(handles[static_cast<std::size_t>(i)].getPixelData()); }

    // Members are destroyed in reverse order: the handles go first, then the bytes they were made
    // from, then this reference to the cache.
    std::shared_ptr<PictureCache> cache;
    std::vector<std::string> bytes;
    std::vector<juce::Image> handles;
};

// `held` must be in ascending order, because the test collects the held pictures by counting
// upwards.
struct VisitCase {
    const char* name;
    std::vector<int> visits; // pictures used, in order
    std::vector<int> held; // those whose pixels the cache holds afterwards
    std::uint64_t decodes;
};

class PictureCacheVisits : public ::testing::TestWithParam<VisitCase> { };

// Room for two pictures.
TEST_P(PictureCacheVisits, KeepTheMostRecentlyUsedWithinTheBudget)
{
    const VisitCase& c = GetParam();
    Pictures pictures(4, 2);
    for (const int i : c.visits)
        pictures.use(i);
    // Looked up only after all the visits, so the answer shows the end state and not the steps
    // between.
    std::vector<int> held;
    for (int i = 0; i < 4; ++i)
        if (pictures.held(i))
            held.push_back(i);
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(pictures.cache->counts().decodes, c.decodes);
    EXPECT_LE(pictures.cache->bytesHeld(), pictures.cache->budget());
}

// In { 0, 1, 0, 2 } the return to 0 makes 1 the oldest, so 2 pushes out 1 and three decodes
// suffice. In { 0, 1, 2, 0 } picture 2 pushes out 0, which then decodes again and pushes out 1,
// four in all. Going round four pictures with room for two finds nothing in the cache, so eight
// visits cost eight decodes.
INSTANTIATE_TEST_SUITE_P(Visits, PictureCacheVisits,
    ::testing::Values(VisitCase { "OneDecodeEach", { 0, 1 }, { 0, 1 }, 2 },
        VisitCase { "ReturnsWithinTheBudgetDecodeNothing", { 0, 1, 0, 1, 0 }, { 0, 1 }, 2 },
        VisitCase { "TheLeastRecentlyUsedGoesFirst", { 0, 1, 0, 2 }, { 0, 2 }, 3 },
        VisitCase { "AnEvictedPictureDecodesAgain", { 0, 1, 2, 0 }, { 0, 2 }, 4 },
        VisitCase { "BrowsingManyKeepsTwo", { 0, 1, 2, 3, 0, 1, 2, 3 }, { 2, 3 }, 8 }),
    [](const auto& tested) { return std::string(tested.param.name); });

// With room for one, each use pushes out the picture before it. The handle must still give the
// same colour afterwards, both when a pixel is read and when it is drawn.
TEST(PictureCache, EvictedPicturesStillShowTheirPixels)
{
    Pictures pictures(3, 1);
    const juce::Colour first = pictures.use(0);
    pictures.use(1);
    pictures.use(2);
    ASSERT_FALSE(pictures.held(0));
    EXPECT_EQ(pictures.use(0), first);
    juce::Image canvas(juce::Image::ARGB, side, side, true);
    {
        juce::Graphics g(canvas);
        g.drawImageAt(pictures.handles[1], 0, 0);
    }
    EXPECT_EQ(canvas.getPixelAt(5, 5), pictures.use(1));
}

TEST(PictureCache, PicturesOnScreenStayWhateverTheBudget)
{
    Pictures pictures(4, 1);
    // The cache is given a function, not a fixed set, so what is on screen can be asked for
    // afresh. It captures `pictures` by reference, which therefore has to be alive whenever the
    // cache calls it.
    pictures.cache->setShownPictures([&] {
        return std::unordered_set<const juce::ImagePixelData*> { pictures.handles[0].getPixelData(),
            pictures.handles[1].getPixelData() };
    });
    // Pictures 0 and 1 decode once each and stay. Pictures 2 and 3 keep replacing each other and
    // decode twice each, which makes the six decodes expected below. At the end three pictures are
    // held although the budget has room for one.
    for (const int i : { 0, 1, 2, 3, 2, 3 })
        pictures.use(i);
    EXPECT_TRUE(pictures.held(0));
    EXPECT_TRUE(pictures.held(1));
    EXPECT_TRUE(pictures.held(3)) << "the picture just used";
    EXPECT_FALSE(pictures.held(2));
    EXPECT_EQ(pictures.cache->counts().decodes, 6u);
}

TEST(PictureCache, ABitmapKeepsItsPixelsThroughAnEviction)
{
    Pictures pictures(3, 1);
    const juce::Colour expected = pictures.use(0);
    // Taken while picture 0 is still cached and kept open across both evictions. The read at the
    // end goes through this view and not through the handle, which would simply decode again.
    const juce::Image::BitmapData data(pictures.handles[0], juce::Image::BitmapData::readOnly);
    pictures.use(1);
    pictures.use(2);
    ASSERT_FALSE(pictures.held(0));
    EXPECT_EQ(data.getPixelColour(3, 3), expected);
}

// Letting go of a large picture's memory is slow: with workers, the evicting thread does not do it.
TEST(PictureCache, EvictedPixelsAreLetGoOfOnAWorker)
{
    // Records on which thread the pixels were destroyed. The mutex is needed because that happens
    // on a worker while the test thread polls the flag.
    struct Watch final : juce::ImagePixelData::Listener {
        void imageDataChanged(juce::ImagePixelData*) override { }
        void imageDataBeingDeleted(juce::ImagePixelData*) override
        {
            std::lock_guard lock(mutex);
            deletedOn = std::this_thread::get_id();
            deleted = true;
        }
        std::mutex mutex;
        bool deleted = false;
        std::thread::id deletedOn;
    };
    // Declared before the cache, so it is destroyed after it and can still be notified while the
    // cache is torn down.
    Watch watch;
    const auto cache = PictureCache::create(picture_bytes, 1);
    // Attaches the listener to the decoded pixels themselves, before the cache receives them.
    const auto decoder = [&watch] {
        juce::Image pixels(juce::Image::ARGB, side, side, true);
        pixels.getPixelData()->listeners.add(&watch);
        return pixels;
    };
    // The addresses of two ints serve as distinct keys. There is no pixel data behind them, so
    // they must only be compared, not read through.
    int first = 0;
    int second = 0;
    // The returned picture is dropped at once. Keeping it would hold the pixels alive after the
    // eviction, and the watch would not be told.
    cache->pixels(reinterpret_cast<const juce::ImagePixelData*>(&first), decoder);
    const auto plain = [] { return juce::Image(juce::Image::ARGB, side, side, true); };
    // The budget has room for one picture, so this second one pushes out the first.
    cache->pixels(reinterpret_cast<const juce::ImagePixelData*>(&second), plain);
    ASSERT_FALSE(cache->holds(reinterpret_cast<const juce::ImagePixelData*>(&first)));

    // A time limit, so that pixels which are not released fail the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            // The lock ends with the inner block, before the sleep, so the worker can get in to
            // report the deletion.
            std::lock_guard lock(watch.mutex);
            if (watch.deleted || std::chrono::steady_clock::now() > deadline)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(watch.mutex);
    ASSERT_TRUE(watch.deleted) << "the evicted pixels are let go of";
    EXPECT_NE(watch.deletedOn, std::this_thread::get_id());
}

// There is room for four pictures and only two are used, so the drop to zero bytes comes from the
// handles going away and not from an eviction.
TEST(PictureCache, APictureGoneTakesItsPixelsAlong)
{
    Pictures pictures(2, 4);
    pictures.use(0);
    pictures.use(1);
    ASSERT_EQ(pictures.cache->bytesHeld(), 2 * picture_bytes);
    pictures.handles.clear();
    EXPECT_EQ(pictures.cache->bytesHeld(), 0u);
}

TEST(PictureCache, PrefetchedPicturesDecodeOnAWorker)
{
    // Room for four pictures, so none of the three prefetched ones is evicted before it is read.
    Pictures pictures(3, 4, 2);
    for (const auto& handle : pictures.handles)
        LazyImage::prefetch(handle);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pictures.cache->counts().decodes < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(pictures.cache->counts().decodes, 3u);
    // Reading on this thread finds all three in the cache: three hits, and the decode count stays
    // at 3.
    for (int i = 0; i < 3; ++i)
        pictures.use(i);
    EXPECT_EQ(pictures.cache->counts().decodes, 3u) << "nothing decoded again on this thread";
    EXPECT_EQ(pictures.cache->counts().hits, 3u);
}

TEST(PictureCache, AReaderWaitsForTheDecodeUnderWay)
{
    const auto cache = PictureCache::create(1 << 20, 1);
    const int token = 0;
    const auto* handle = reinterpret_cast<const juce::ImagePixelData*>(&token);
    std::atomic<bool> started { false };
    std::atomic<int> decodes { 0 };
    // Needs no lock: the worker writes it before setting the atomic `started`, and the test reads
    // it after seeing that flag.
    std::thread::id decodedOn;
    cache->prefetch(handle, [&] {
        decodedOn = std::this_thread::get_id();
        started = true;
        // Keeps the decode running long enough for the test thread to ask for the same picture in
        // the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++decodes;
        return juce::Image(juce::Image::ARGB, side, side, true);
    });
    while (!started)
        std::this_thread::yield();
    // This decoder should not run. If it did, the count would reach 2 and the picture would be
    // null, so both checks below would show it.
    const juce::Image pixels = cache->pixels(handle, [&] {
        ++decodes;
        return juce::Image();
    });
    EXPECT_TRUE(pixels.isValid()) << "the worker's picture";
    EXPECT_EQ(decodes, 1);
    EXPECT_NE(decodedOn, std::this_thread::get_id());
    cache->forget(handle);
    EXPECT_EQ(cache->bytesHeld(), 0u);
}

TEST(PictureCache, AHandleGoneBeforeItsQueuedDecodeIsNeverDecoded)
{
    // One worker only: while the slow decode holds it, the second request has to stay in the
    // queue.
    const auto cache = PictureCache::create(1 << 20, 1);
    const int tokens[2] {};
    const auto* slow = reinterpret_cast<const juce::ImagePixelData*>(&tokens[0]);
    const auto* queued = reinterpret_cast<const juce::ImagePixelData*>(&tokens[1]);
    std::atomic<bool> release { false };
    std::atomic<bool> queuedDecoded { false };
    cache->prefetch(slow, [&] {
        while (!release)
            std::this_thread::yield();
        return juce::Image(juce::Image::ARGB, side, side, true);
    });
    cache->prefetch(queued, [&] {
        queuedDecoded = true;
        return juce::Image(juce::Image::ARGB, side, side, true);
    });
    // Must come before `release` is set; afterwards the worker would be free to start the queued
    // decode.
    cache->forget(queued);
    // Set before forgetting the slow picture, whose decode spins until it sees this flag.
    release = true;
    cache->forget(slow);
    EXPECT_FALSE(queuedDecoded);
    EXPECT_EQ(cache->bytesHeld(), 0u);
}

} // namespace

// A picture drawn smaller than its pixels is resampled once into a rendition the cache keeps beside
// the picture: made from its pixels, counted apart from decodes, handed out again without resampling,
// evicted like any picture and made again from the picture after that.
TEST(PictureCache, ARenditionIsMadeOnceFromItsPictureAndKeptLikeOne)
{
    // Room for three full pictures, 3072 bytes. The half-size rendition takes 8 x 8 x 4 = 256 of
    // them.
    Pictures pictures(3, 3, 1);
    const juce::Image& picture = pictures.handles[0];
    const juce::Image half = LazyImage::rendition(picture, side / 2, side / 2);
    ASSERT_EQ(half.getWidth(), side / 2);
    ASSERT_EQ(half.getHeight(), side / 2);
    EXPECT_EQ(LazyImage::rendition(picture, side / 2, side / 2).getPixelData(), half.getPixelData())
        << "one handle for one size";
    // Asking for the picture's own size gives back the picture itself, not a second copy of the
    // same pixels.
    EXPECT_EQ(LazyImage::rendition(picture, side, side).getPixelData(), picture.getPixelData());
    const juce::Image plain(juce::Image::ARGB, side, side, true);
    EXPECT_EQ(LazyImage::rendition(plain, side / 2, side / 2).getPixelData(), plain.getPixelData())
        << "only the cache's pictures have renditions";
    EXPECT_EQ(pictures.cache->counts().decodes, 0u) << "a rendition's handle costs nothing";

    // The two sides may be evaluated in either order, and the counts come out the same: one decode
    // and one resampling. The picture has a single colour, so scaling leaves the pixel's value
    // unchanged.
    EXPECT_EQ(half.getPixelAt(2, 2), pictures.use(0));
    EXPECT_EQ(pictures.cache->counts().decodes, 1u);
    EXPECT_EQ(pictures.cache->counts().renditions, 1u);
    EXPECT_TRUE(pictures.cache->holds(half.getPixelData()));
    half.getPixelAt(1, 1);
    EXPECT_EQ(pictures.cache->counts().renditions, 1u) << "held: nothing resampled again";

    // Room for three pictures: two more and the rendition's picture again, and the rendition goes.
    pictures.use(1);
    // Three full pictures fill the 3072 bytes exactly, so the 256 of the rendition cannot stay
    // beside them once all three have been used again.
    pictures.use(2);
    pictures.use(0);
    pictures.use(1);
    pictures.use(2);
    ASSERT_FALSE(pictures.cache->holds(half.getPixelData()));
    // The rendition's handle is still good after the eviction; reading it resamples once more,
    // hence the count of 2 below.
    EXPECT_EQ(half.getPixelAt(2, 2), pictures.use(0));
    EXPECT_EQ(pictures.cache->counts().renditions, 2u);
    EXPECT_LE(pictures.cache->bytesHeld(), pictures.cache->budget());

    // Made on a worker when prefetched, from the picture decoded there.
    const juce::Image third = LazyImage::rendition(pictures.handles[2], side / 4, side / 4);
    LazyImage::prefetch(third);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls isDecoded() and reads no pixel, as a read on this thread could do the work that the
    // worker is meant to do.
    while (!LazyImage::isDecoded(third) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(LazyImage::isDecoded(third));
    EXPECT_EQ(pictures.cache->counts().renditions, 3u);
}

// The longest decode of a view starts first, whatever the order the view asked in.
TEST(PictureCache, AWorkerTakesTheCostliestQueuedPictureFirst)
{
    // A single worker makes the decodes run one after another, so the order in which they start
    // can be compared.
    const auto cache = PictureCache::create(1 << 20, 1);
    const int tokens[4] {};
    std::atomic<bool> release { false };
    std::mutex orderMutex;
    std::vector<int> order;
    // Builds a decoder that notes its number when it starts. `which` is captured by value because
    // the parameter is gone once this call returns; the rest is captured by reference.
    auto decoder = [&](int which) {
        return [&, which] {
            {
                // The lock is released before the wait below. If it were held there, the test
                // thread could not read `order` and would never set `release`.
                std::lock_guard lock(orderMutex);
                order.push_back(which);
            }
            if (which == 0)
                while (!release)
                    std::this_thread::yield();
            return juce::Image(juce::Image::ARGB, side, side, true);
        };
    };
    auto handle = [&](int which) { return reinterpret_cast<const juce::ImagePixelData*>(&tokens[which]); };
    // The worker busy with the first; then small, big, small queued.
    cache->prefetch(handle(0), decoder(0), PictureCache::Kind::decode, 1);
    // Waits until the worker is inside decode 0. Otherwise it might still be idle when the others
    // arrive and could begin with one of them.
    while (true) {
        std::lock_guard lock(orderMutex);
        if (!order.empty())
            break;
    }
    // The last argument is the cost the queue is sorted by: 10, 1000 and 10 for pictures 1, 2 and
    // 3.
    cache->prefetch(handle(1), decoder(1), PictureCache::Kind::decode, 10);
    cache->prefetch(handle(2), decoder(2), PictureCache::Kind::decode, 1000);
    cache->prefetch(handle(3), decoder(3), PictureCache::Kind::decode, 10);
    release = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // `order` is compared only after the queue has drained, or after the time limit if it does
    // not.
    while (cache->pending() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Picture 0 was already running, then 2 comes as the costliest. Pictures 1 and 3 cost the same
    // and keep the order in which they were asked for.
    EXPECT_EQ(order, (std::vector<int> { 0, 2, 1, 3 }));
    for (int i = 0; i < 4; ++i)
        cache->forget(handle(i));
}
