// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the dialog suites share: the program's own assets, and a modal run of a component whose
// result a test waits for.
#include "assets/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>
#include <optional>

namespace qoru::vael::ui::testing {

// The embedded assets, one registry for the whole run, released when the tests end (before the
// framework counts its leaked objects). Message thread only.
Resources& dialog_resources();

// Puts `component` into its modal state (without taking the focus) and keeps the result it ends
// with. The result lives apart from this object, so a late callback never reaches a dead test.
class ModalRun {
public:
    explicit ModalRun(juce::Component& component);
    ~ModalRun();

    // Pumps the message loop until the result has arrived (true) or `within` has passed.
    bool finished(std::chrono::milliseconds within = std::chrono::seconds(2)) const;
    // The result, once it has arrived.
    std::optional<int> result() const { return *result_; }

private:
    juce::Component::SafePointer<juce::Component> component_;
    std::shared_ptr<std::optional<int>> result_ = std::make_shared<std::optional<int>>();
};

// Runs the message loop until everything posted before this call has been handled.
void drain_posted();

// A key without modifiers.
inline juce::KeyPress key(int code)
{
    return juce::KeyPress(code);
}

} // namespace qoru::vael::ui::testing
