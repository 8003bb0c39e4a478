// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Knobs.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The value tooltip of a turning knob: a small rounded box that sits against the upper or lower
// edge of its target (a component inside the tooltip's own parent) and, with `fitToText`, is as
// wide as its text plus 16 (or as its open editor's text plus 16; 0 wide for an empty text).
// Owners make it editable to turn it into the value editor on a double-click.
//
// Where its side would cover a neighbour of the target (another knob and its title) or leave the
// group that holds them (a knob row over an amplifier's grille), it sits inside the target against
// the other edge instead, over the target's own title.
//
// Always on top, centred, default font 12, border 1; the height fits the font. Hiding it forgets
// the target. Message thread only.
class TooltipLabel : public juce::Label {
public:
    using Position = Knobs::Position;

    TooltipLabel();
    ~TooltipLabel() override;

    // True at start; every change lays the tooltip out again.
    Property<bool> fitToText { true };

    // Shows the tooltip for `target` (null for none), above it (top) or below it (bottom). A new
    // target clears the text (with change notification); the same target keeps it.
    void displayFor(juce::Component* target, Position position);
    // The target, or null when it is gone, was forgotten or none was given.
    juce::Component* getComponent() const { return target_.getComponent(); }

    // True while the editor closes because its entry was given up (Escape): the label's listeners
    // see it in editorHidden and leave the value as it was.
    bool isEntryCancelled() const { return entryCancelled_; }

    void visibilityChanged() override;
    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    // Width (with fitToText), then the place against the target, then the label's own layout.
    void resized() override;

protected:
    // The label's own handling of a new text, then a new layout with fitToText.
    void valueChanged(juce::Value& value) override;
    // The label's own handling, with isEntryCancelled() true meanwhile.
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

private:
    // With the tooltip at its place beside `target` (inside `parent`).
    bool coversAnotherOrLeavesTheGroup(juce::Component& target, juce::Component& parent) const;

    bool entryCancelled_ = false;
    juce::Component::SafePointer<juce::Component> target_;
    Position position_ = Position::top;
};

} // namespace qoru::vael::ui
