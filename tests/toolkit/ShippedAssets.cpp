// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace qoru::vael::ui::testing {

namespace {

// The knob loaders are built from `resources` and declared after it, so they are destroyed before
// it.
struct Cache {
    Resources resources;
    std::map<std::pair<std::string, SizeClass>, KnobSequenceLoader> knobs;
};

// Hands out the owning pointer itself, so that TearDown can empty it.
std::unique_ptr<Cache>& cache()
{
    static std::unique_ptr<Cache> instance;
    if (instance == nullptr)
        instance = std::make_unique<Cache>();
    return instance;
}

class ReleaseAssets : public ::testing::Environment {
public:
    void TearDown() override { cache().reset(); }
};

// The framework takes ownership of the environment, so nothing here deletes it. Static
// initialisation registers it before the tests run.
[[maybe_unused]] const ::testing::Environment* const release
    = ::testing::AddGlobalTestEnvironment(new ReleaseAssets);

} // namespace

const Resources& shipped_resources()
{
    return cache()->resources;
}

const KnobSequenceLoader& shipped_knob(const std::string& style, SizeClass size)
{
    auto& knobs = cache()->knobs;
    auto found = knobs.find({ style, size });
    if (found == knobs.end())
        found
            = knobs
                  .emplace(std::pair { style, size }, KnobSequenceLoader(shipped_resources(), style, size, 2))
                  .first;
    // A std::map does not move its elements on insertion, so references handed out earlier stay
    // valid until the cache is released.
    return found->second;
}

juce::Image shipped_legend(const std::string& name, SizeClass size)
{
    juce::Image image;
    // A null index means there is no such asset at this size; `image` then stays null.
    if (const int* index = shipped_resources().legend().asset(name, size, 2))
        shipped_resources().getImage(*index, image);
    return image;
}

} // namespace qoru::vael::ui::testing
