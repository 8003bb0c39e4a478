// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogTestSupport.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui::testing {

namespace {

// Creates the assets on the first call and returns the same object until ReleaseAssets resets it
// after the last test. Dialog suites reach it through dialog_resources().
std::unique_ptr<Resources>& registry()
{
    static std::unique_ptr<Resources> instance;
    if (instance == nullptr)
        instance = std::make_unique<Resources>();
    return instance;
}

class ReleaseAssets : public ::testing::Environment {
public:
    void TearDown() override { registry().reset(); }
};

[[maybe_unused]] const ::testing::Environment* const release
    = ::testing::AddGlobalTestEnvironment(new ReleaseAssets);

} // namespace

Resources& dialog_resources()
{
    return *registry();
}

ModalRun::ModalRun(juce::Component& component)
    : component_(&component)
{
    // The callback holds its own share of the result, so it may run after this object is gone. The
    // last argument tells JUCE not to delete the component, which stays the caller's.
    component.enterModalState(false,
        juce::ModalCallbackFunction::create([result = result_](int value) { *result = value; }), false);
}

ModalRun::~ModalRun()
{
    if (component_ != nullptr && component_->isCurrentlyModal(false))
        component_->exitModalState(0);
    // Let the framework deliver the callback while the result still has an owner here.
    run_until([this] { return result_->has_value(); }, std::chrono::seconds(2));
}

void drain_posted()
{
    // Shared rather than a plain local, because the callback may still be queued when run_until
    // gives up.
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    run_until([reached] { return *reached; });
}

bool ModalRun::finished(std::chrono::milliseconds within) const
{
    return run_until([this] { return result_->has_value(); }, within);
}

} // namespace qoru::vael::ui::testing
