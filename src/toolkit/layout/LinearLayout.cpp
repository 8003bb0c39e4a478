// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout/LinearLayout.h"

#include <algorithm>

namespace qoru::vael::ui {

// Lines up children by rebuilding a flex box from the entry list at each layout. Adding and
// removing components changes that list and the children together but does not itself call
// resized(), so the new arrangement shows at the next layout. Changes of packStart and visibility
// changes of collapsing entries do trigger one. The layout listens to its components to learn of
// visibility changes and deletions, and stops listening when it lets go of them.
LinearLayout::LinearLayout(juce::FlexBox::Direction lineDirection)
    : direction(lineDirection)
{
    packStart.connect([this](const bool&) { resized(); });
}

LinearLayout::~LinearLayout()
{
    // Components are not owned and may outlive the layout, which must not stay registered with
    // them.
    for (const Entry& entry : entries_)
        if (entry.component != nullptr)
            entry.component->removeComponentListener(this);
}

void LinearLayout::add(juce::Component* component, int size, InvisibleBehavior behavior)
{
    if (component == nullptr) {
        addGap(size);
        return;
    }
    addAndMakeVisible(component);
    // Registered only after the component is made visible, so that a first add does not call back
    // before the entry exists.
    component->addComponentListener(this);
    entries_.push_back({ component, size, behavior });
}

void LinearLayout::add(juce::Component& component, int size, InvisibleBehavior behavior)
{
    add(&component, size, behavior);
}

void LinearLayout::addGap(int size)
{
    entries_.push_back({ nullptr, size, InvisibleBehavior::keepSpace });
}

void LinearLayout::remove(juce::Component* component)
{
    if (component == nullptr)
        return;
    forget(component);
    removeChildComponent(component);
}

void LinearLayout::remove(juce::Component& component)
{
    remove(&component);
}

void LinearLayout::clear()
{
    for (const Entry& entry : entries_)
        if (entry.component != nullptr)
            entry.component->removeComponentListener(this);
    entries_.clear();
    removeAllChildren();
}

bool LinearLayout::isRow() const
{
    const juce::FlexBox::Direction d = direction.value();
    return d == juce::FlexBox::Direction::row || d == juce::FlexBox::Direction::rowReverse;
}

int LinearLayout::parentDimension() const
{
    return isRow() ? getHeight() : getWidth();
}

void LinearLayout::resized()
{
    const bool row = isRow();
    const auto cross = static_cast<float>(parentDimension());

    juce::FlexBox box;
    box.flexDirection = direction.value();
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::flexStart;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::center;

    for (const Entry& entry : entries_) {
        if (entry.component != nullptr && !entry.component->isVisible()
            && entry.behavior == InvisibleBehavior::collapse)
            continue;
        juce::FlexItem item
            = entry.component != nullptr ? juce::FlexItem(*entry.component) : juce::FlexItem();
        // Keeps entries at full size when their total exceeds the line; they then overflow it.
        item.flexShrink = 0.0f;
        if (row)
            item.height = item.minHeight = item.maxHeight = cross;
        else
            item.width = item.minWidth = item.maxWidth = cross;
        // With 400 points, fixed sizes 40, 8 and 120 and no packStart, one flexible entry gets 232
        // and two get 116 each.
        if (entry.size == flexible) {
            item.flexGrow = 1.0f;
        } else {
            // Negative sizes other than `flexible` count as 0.
            const auto size = static_cast<float>(std::max(0, entry.size));
            if (row)
                item.width = item.minWidth = item.maxWidth = size;
            else
                item.height = item.minHeight = item.maxHeight = size;
        }
        box.items.add(item);
    }
    // The trailing space absorbs what centring would split: fixed entries totalling 168 in 400
    // points start at 0 instead of 116.
    if (packStart.value()) {
        juce::FlexItem rest;
        rest.flexGrow = 1.0f;
        box.items.add(rest);
    }

    box.performLayout(getLocalBounds());
}

void LinearLayout::componentVisibilityChanged(juce::Component& component)
{
    const auto first = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.component == &component; });
    if (first != entries_.end() && first->behavior == InvisibleBehavior::collapse)
        resized();
}

void LinearLayout::componentBeingDeleted(juce::Component& component)
{
    // Only the list is updated here; the framework's component destructor detaches the child from
    // its parent.
    forget(&component);
}

void LinearLayout::forget(juce::Component* component)
{
    const bool listed = std::any_of(
        entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.component == component; });
    if (!listed)
        return;
    std::erase_if(entries_, [&](const Entry& entry) { return entry.component == component; });
    component->removeComponentListener(this);
}

} // namespace qoru::vael::ui
