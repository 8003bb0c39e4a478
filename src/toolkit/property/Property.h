// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/AlwaysUpdatePolicy.h"
#include "toolkit/signal/Signal.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace qoru::vael::ui {

// An observable value: the holder of a T and, at the same time, the signal of its changes
// (`void(const T&)`). Connect to it like to any signal, pass it where a
// `SignalSource<void(const T&)>&` is expected, read it with value(), change it with set().
//
//     Property<bool> canSave;                        // false
//     Property<bool> rowsSelectable { true };       // start value, nothing emitted
//     canSave.connect([](const bool& v) { ... });
//     canSave.set(true);                             // emits true
//     canSave.set(true);                             // equal: nothing
//
// Policy(old, new) decides whether an assignment is a change: the default std::not_equal_to<T>
// announces only a different value (pointers by identity, colours by ARGB, vectors element by
// element); AlwaysUpdatePolicy announces every assignment.
//
// Slots receive a reference to the stored value, not to the argument: a slot that sets the same
// property again starts a nested emission at once, and the outer emission's later slots then see
// the newest value. A slot that throws leaves the value stored, skips the remaining slots and the
// exception leaves set() to the caller. Properties throw nothing of their own.
//
// Owned as members and handed out by reference: not copyable, not movable. Message thread only
// (no locks, no atomics); work finishing elsewhere posts to the message thread to set a property.
template <typename T, typename Policy = std::not_equal_to<T>>
class Property : public SignalSource<void(const T&)> {
public:
    using value_type = T;
    using policy_type = Policy;

    // Value-initialised: false, 0, empty, null, transparent black, the enumeration's 0.
    Property()
        : value_ {}
    {
    }
    // A start value other than the zero one; nothing is emitted.
    explicit Property(T initial)
        : value_(std::move(initial))
    {
    }

    // Stores and announces `value` when the policy calls it a change; otherwise does nothing.
    void set(const T& value)
    {
        if (!policy_(std::as_const(value_), value))
            return;
        value_ = value;
        this->emitToSlots(value_);
    }
    void set(T&& value)
    {
        if (!policy_(std::as_const(value_), std::as_const(value)))
            return;
        value_ = std::move(value);
        this->emitToSlots(value_);
    }
    // Same as set.
    void operator()(const T& value) { set(value); }
    void operator()(T&& value) { set(std::move(value)); }

    // The current value. Never emits.
    const T& value() const noexcept { return value_; }

private:
    T value_;
    [[no_unique_address]] Policy policy_ {};
};

namespace detail {

template <typename P, typename = void> struct is_property : std::false_type {
};
template <typename P>
struct is_property<P, std::void_t<typename P::value_type, typename P::policy_type>>
    : std::is_base_of<Property<typename P::value_type, typename P::policy_type>, P> {
};

} // namespace detail

// True for Property and classes derived from it (ToggleProperty).
template <typename P>
concept PropertyType = detail::is_property<std::remove_cvref_t<P>>::value;

} // namespace qoru::vael::ui
