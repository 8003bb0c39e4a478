// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A controller of one component, which it reaches through a safe pointer (empty once the
// component is gone). Message thread only.
template <typename ComponentType> class ComponentController {
public:
    using Pointer = juce::Component::SafePointer<ComponentType>;

    virtual ~ComponentController() = default;

    // The component exists and has its controller: subscribe to what it follows.
    virtual void componentDidLoad() { }
    virtual void componentWillUnload() { }
    virtual void componentDidChange() { }

    // Keeps `component` (replacing any earlier one), then componentDidChange().
    virtual void setComponent(Pointer component)
    {
        component_ = component;
        componentDidChange();
    }

    ComponentType* component() const { return component_.getComponent(); }

private:
    Pointer component_;
};

} // namespace qoru::vael::ui
