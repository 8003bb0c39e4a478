// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/mouse/ClickGesture.h"
#include "toolkit/mouse/HoverGesture.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The base of the editor's components: a juce::Component whose background, border widths,
// border colour and hover state are observable properties, which can keep one child inside its
// border and which reports completed clicks.
//
// Changing background or borderColour repaints; changing border repaints and, with a bordered
// child, lays the child out again. `hovered` follows the mouse over the component and its
// children, and may also be set from code. Subclasses that override paint or resized call the
// base versions where they want the background, border and bordered child.
//
// Message thread only.
class TalsenComponent : public juce::Component {
public:
    TalsenComponent();
    ~TalsenComponent() override;

    // Transparent black at start.
    Property<juce::Colour> background;
    // Widths of the four border strips (top, left, bottom, right), all 0 at start.
    Property<juce::BorderSize<int>> border;
    // The panel border stroke (spec::global::border_stroke_color) at start.
    Property<juce::Colour> borderColour;
    // False at start.
    Property<bool> hovered;

    // For a view that fills its whole area with `colour` and paints nothing of its own beneath
    // its children (no override of paint, no fading): sets `background` and marks the component
    // opaque when the colour is, so that nothing behind it is painted first.
    void fillWith(juce::Colour colour);

    // Fills the component with `background`, then paints the border.
    void paint(juce::Graphics& g) override;
    // The border strips in `borderColour`: left and right over the full height, top and bottom
    // between them; a side of width 0 paints nothing.
    void paintBorder(juce::Graphics& g);
    // The bordered child, when it still exists, gets the bounds inside the border.
    void resized() override;

    // Adds `child` as a visible child on top of the others and keeps it inside the border from
    // the next layout on (a resize, or a change of `border`). Not owned: the caller keeps it alive
    // (when it dies the component simply stops laying it out). An earlier bordered child stays a
    // child; null only forgets the bordered child.
    void setBorderedChild(juce::Component* child);

    // The click gesture; connect to its onClick.
    ClickGesture& clicked() noexcept { return clickGesture_; }

private:
    juce::Component::SafePointer<juce::Component> borderedChild_;
    HoverGesture hoverGesture_;
    ClickGesture clickGesture_;
};

} // namespace qoru::vael::ui
