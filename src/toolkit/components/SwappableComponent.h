// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_map>

namespace qoru::vael::ui {

// A panel of children registered under keys that shows exactly the one registered under
// `current`. Bind `current` to a view model's property and the panel follows it:
//
//     SwappableComponent<Navigation::View> main;
//     main.addComponent(Navigation::View::editor, &editorView);
//     main.addComponent(Navigation::View::noAmp, &noAmpView);
//     TemporaryBinding follow = bind(navigation.view, main.current);
//
// Children are not owned: their owner keeps them alive for the panel's life (a child that dies
// early is forgotten). Each key is registered once, before or after `current` reaches it; all
// registered children get the panel's full bounds, shown or not, and hidden ones keep their
// state. Key is any hashable value type whose value-initialised value is the first key (an
// enumeration, bool). Message thread only.
template <typename Key> class SwappableComponent : public TalsenComponent {
public:
    SwappableComponent()
    {
        current.connect([this](const Key& key) { show(key); });
    }

    // Starts at the key type's zero value.
    Property<Key> current;

    // Adds `child` as a hidden child on top of the others, registered under `key`; shown at once
    // when `key` is current. A key already registered keeps its first child (the call does
    // nothing); a null child is ignored.
    void addComponent(Key key, juce::Component* child)
    {
        if (child == nullptr || registry_.count(key) != 0)
            return;
        registry_.emplace(key, child);
        addChildComponent(child);
        if (key == current.value())
            show(key);
        else
            child->setVisible(false);
    }

    void resized() override
    {
        TalsenComponent::resized();
        for (auto& [key, child] : registry_)
            if (child != nullptr)
                child->setBounds(getLocalBounds());
    }

private:
    void show(const Key& key)
    {
        if (shown_ != nullptr)
            shown_->setVisible(false);
        const auto it = registry_.find(key);
        if (it == registry_.end() || it->second == nullptr)
            return;
        shown_ = it->second;
        shown_->setVisible(true);
        resized();
    }

    std::unordered_map<Key, juce::Component::SafePointer<juce::Component>> registry_;
    juce::Component::SafePointer<juce::Component> shown_;
};

} // namespace qoru::vael::ui
