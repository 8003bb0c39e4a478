// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout/OrderedLayout.h"

#include <algorithm>

namespace qoru::vael::ui {

// Maintains a list of components beside the child hierarchy, so their order does not depend on the
// children's stacking order. A watcher registered with each component reports its deletion, and
// forget() then takes it off the list. The destructor unregisters the watcher, because components
// may outlive it.
OrderedLayout::~OrderedLayout()
{
    for (juce::Component* component : components_)
        component->removeComponentListener(&watcher_);
}

void OrderedLayout::add(juce::Component* component)
{
    if (component == nullptr)
        return;
    addAndMakeVisible(component);
    component->addComponentListener(&watcher_);
    components_.push_back(component);
}

void OrderedLayout::add(juce::Component& component)
{
    add(&component);
}

void OrderedLayout::remove(juce::Component* component)
{
    if (component == nullptr)
        return;
    forget(component);
    removeChildComponent(component);
}

void OrderedLayout::remove(juce::Component& component)
{
    remove(&component);
}

void OrderedLayout::clear()
{
    for (juce::Component* component : components_)
        component->removeComponentListener(&watcher_);
    components_.clear();
    removeAllChildren();
}

void OrderedLayout::forget(juce::Component* component)
{
    // Erases every occurrence at once; unregistering is skipped when the component was not listed.
    if (std::erase(components_, component) > 0)
        component->removeComponentListener(&watcher_);
}

void OrderedLayout::DeletionWatcher::componentBeingDeleted(juce::Component& component)
{
    owner.forget(&component);
}

} // namespace qoru::vael::ui
