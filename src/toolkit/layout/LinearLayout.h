// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// A component that lines its children up in one direction, with fixed or flexible extents and
// fixed gaps (a flex box underneath). Across the line every entry takes the layout's full size
// (parentDimension); along it a fixed entry keeps its size exactly, flexible entries share the
// free space equally, and nothing shrinks. Without flexible entries the line is centred, or
// starts at the beginning with packStart.
//
//     LinearLayout bar { juce::FlexBox::Direction::row };
//     bar.add(backButton, 40);
//     bar.addGap(8);
//     bar.add(title, LinearLayout::flexible);
//     bar.add(status, 120, LinearLayout::InvisibleBehavior::collapse);
//
// The children are not owned; a child that is deleted leaves the line. Message thread only.
class LinearLayout : public juce::Component, public juce::ComponentListener {
public:
    // What an invisible entry does to the line.
    enum class InvisibleBehavior {
        keepSpace = 0, // keeps its place and size
        collapse = 1, // is left out, and its visibility changes lay the line out again
    };
    // The size of an entry that takes an equal share of the free space.
    static constexpr int flexible = -1;

    explicit LinearLayout(juce::FlexBox::Direction lineDirection);
    ~LinearLayout() override;

    // Read at every layout.
    Property<juce::FlexBox::Direction> direction;
    // True adds a flexible space after the entries, so they sit at the start of the line; false
    // (the start value) centres them. Every change lays the line out again.
    Property<bool> packStart;

    // Appends an entry of `size` points along the line (or `flexible`); the component becomes the
    // last child and is made visible. A null component is a gap of that size.
    void add(juce::Component* component, int size, InvisibleBehavior behavior = InvisibleBehavior::keepSpace);
    void add(juce::Component& component, int size, InvisibleBehavior behavior = InvisibleBehavior::keepSpace);
    // Appends an empty entry of `size` points.
    void addGap(int size);
    // Removes every entry of the component (the others keep their order) and removes it as a
    // child.
    void remove(juce::Component* component);
    void remove(juce::Component& component);
    // Removes every entry and every child.
    void clear();

    // The layout's size across the line: its height for rows, its width for columns.
    int parentDimension() const;

    void resized() override;
    void componentVisibilityChanged(juce::Component& component) override;
    // A component deleted by its owner leaves the line.
    void componentBeingDeleted(juce::Component& component) override;

private:
    struct Entry {
        juce::Component* component;
        int size;
        InvisibleBehavior behavior;
    };

    bool isRow() const;
    void forget(juce::Component* component);

    std::vector<Entry> entries_;
};

} // namespace qoru::vael::ui
