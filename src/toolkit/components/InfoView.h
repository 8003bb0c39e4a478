// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/AttributedLabel.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

class Resources;

// The fold-out help panel of the main window (428 x 160, header 44). While `open` it follows the
// mouse every 123 ms and shows the title ("infoTitle") and description ("infoMessage") of the
// deepest showing component under the pointer that carries both component properties; elsewhere,
// over the panel itself or while folded it shows its own defaults. Clicking the header toggles
// `open`; every change of `open` is tracked through TrackingHook ("InfoView Opened",
// "InfoView Closed").
//
// The panel follows the mouse only when the desktop's main mouse source can hover, and its timer
// runs only while it is open and the pointer is over one of the application's windows: the pointer
// entering or moving in the panel's window (or the panel opening with the pointer there) starts it,
// and the first tick that finds the pointer outside every window stops it. So a folded panel, or
// one whose pointer is elsewhere, costs nothing.
// Message thread only.
class InfoView : public TalsenComponent, public juce::Timer {
public:
    static constexpr const char* openedEvent = analytics::event_info_view_open;
    static constexpr const char* closedEvent = analytics::event_info_view_closed;

    // Takes its icons from `resources`; nothing of it is kept.
    explicit InfoView(const Resources& resources);
    ~InfoView() override;

    // False at start: folded, not following the mouse.
    Property<bool> open;

    // The description, in the info view font, top-left, word-wrapped.
    void setText(const std::string& text);
    // The component to describe at `point` (in `parent`'s coordinates): the deepest showing
    // descendant under the point that carries both properties, front-most first, else `parent`
    // itself when it carries them, else null.
    static juce::Component* findComponentWithInfoAt(juce::Component* parent, juce::Point<int> point);

    // The texts shown (for the owner's tests and layout).
    juce::String title() const { return header_.getButtonText(); }
    juce::String description() const { return message_.getText().getText(); }

    void resized() override;
    void parentHierarchyChanged() override;
    // One step of following the mouse.
    void timerCallback() override;

private:
    // Starts the timer when the panel should follow the pointer now, stops it otherwise.
    void followPointer();
    void watchWindow(juce::Component* window);
    void showDefaults();

    // Hears the pointer entering and moving anywhere in the panel's window.
    struct PointerWatch final : juce::MouseListener {
        explicit PointerWatch(InfoView& owner)
            : view(owner)
        {
        }
        void mouseEnter(const juce::MouseEvent&) override { view.followPointer(); }
        void mouseMove(const juce::MouseEvent&) override { view.followPointer(); }
        InfoView& view;
    };

    bool canHover_ = false;
    PointerWatch pointerWatch_ { *this };
    juce::Component::SafePointer<juce::Component> watched_;

    DrawableButton header_;
    DrawableComponent arrowUp_;
    DrawableComponent arrowDown_;
    AttributedLabel message_;
    juce::Component::SafePointer<juce::Component> shown_;
};

} // namespace qoru::vael::ui
