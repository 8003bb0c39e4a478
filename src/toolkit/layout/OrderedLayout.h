// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// A component that keeps its children in a list, in the order they were added. It does not
// place them; KnobLayout does. The children are not owned; a child that its owner deletes leaves
// the list. Message thread only.
class OrderedLayout : public juce::Component {
public:
    OrderedLayout() = default;
    ~OrderedLayout() override;

    // The component becomes the last child, is made visible and is appended (null is ignored).
    void add(juce::Component* component);
    void add(juce::Component& component);
    // Every occurrence leaves the list; the component is removed as a child.
    void remove(juce::Component* component);
    void remove(juce::Component& component);
    // Empties the list and removes every child.
    void clear();

    // The components in the order added.
    const std::vector<juce::Component*>& components() const noexcept { return components_; }

private:
    // Takes a component that its owner deletes out of the list.
    struct DeletionWatcher : juce::ComponentListener {
        explicit DeletionWatcher(OrderedLayout& layout)
            : owner(layout)
        {
        }
        void componentBeingDeleted(juce::Component& component) override;
        OrderedLayout& owner;
    };

    void forget(juce::Component* component);

    std::vector<juce::Component*> components_;
    DeletionWatcher watcher_ { *this };
};

} // namespace qoru::vael::ui
