// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"

#include <utility>

namespace qoru::vael::ui {

// A property that always holds one of two alternatives, chosen by a Property<bool> owned
// elsewhere (a row's `selected`, a component's `hovered`):
//
//     ToggleProperty<juce::Colour> textColours { selected, whiteWhenSelected, greyOtherwise };
//
// Invariant: value() == (toggle ? onValue : offValue) after every change of the toggle, onValue or
// offValue; each change emits only when the chosen alternative itself changes. Read and connect to
// it like any Property<T>; it cannot be set directly (set onValue or offValue instead).
//
// The connection to the toggle ends with the ToggleProperty, so the toggle may outlive it; the
// toggle should still live at least as long as the ToggleProperty is read. Not copyable, not
// movable. Message thread only.
template <typename T> class ToggleProperty : public Property<T> {
public:
    ToggleProperty(Property<bool>& toggle, T whenTrue, T whenFalse)
        : onValue(std::move(whenTrue))
        , offValue(std::move(whenFalse))
        , toggle_(toggle)
    {
        update();
        toggleConnection_ = toggle_.connect([this](const bool&) { update(); });
        onValue.connect([this](const T&) { update(); });
        offValue.connect([this](const T&) { update(); });
    }

    // The value while the toggle is true, and while it is false.
    Property<T> onValue;
    Property<T> offValue;

private:
    using Property<T>::set;
    using Property<T>::operator();

    void update() { set(toggle_.value() ? onValue.value() : offValue.value()); }

    Property<bool>& toggle_;
    ScopedConnection toggleConnection_;
};

} // namespace qoru::vael::ui
