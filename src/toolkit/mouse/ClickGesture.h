// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Turns a press and its release into a click. Register it as a mouse listener of a component,
// with the events of its nested children (TalsenComponent does).
//
// A click is a press with exactly the left button (no other button, no shift, ctrl, alt or
// command key) whose release, with the same modifiers, falls inside the component it began on
// while that component is enabled. Releases of other presses leave a pending press alone; a
// release outside, on a disabled component, or after cancel() completes no click.
// Message thread only.
class ClickGesture : public juce::MouseListener {
public:
    Signal<void()> onClick;

    // Forgets the pending press, so its release completes no click.
    void cancel() noexcept { pending_ = false; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    bool pending_ = false;
    juce::Time mouseDownTime_;
};

} // namespace qoru::vael::ui
