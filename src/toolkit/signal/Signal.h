// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Connection.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

template <typename Signature> class SignalSource;
template <typename Signature> class Signal;

// The connecting side of a signal: what a listener needs. Signal adds emission; Property
// (toolkit/property/Property.h) emits only through its set, so code that only listens takes a
// `SignalSource<void(const T&)>&` and accepts both.
//
// Single-threaded, no locks: connect, disconnect and emit on the message thread only.
//
// Emission rules:
// - slots are called in connection order, each with the same arguments (lvalues; a slot taking a
//   parameter by value gets its own copy);
// - an emission calls the slots connected when it began: a slot connected during an emission is
//   first called by the next one;
// - a slot disconnected during an emission (also by the destruction of the signal or of a
//   ScopedConnection) is not called by the rest of it, so a slot never runs after its owner ended
//   the connection;
// - a slot may emit the same signal again: the nested emission runs to its end first, then the
//   outer one goes on with its next slot;
// - an exception thrown by a slot ends the emission at once and leaves it to the emitter; the
//   slots after it are not called by that emission.
// Not copyable and not movable: connections refer to the signal itself.
template <typename... Args> class SignalSource<void(Args...)> {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
        "every slot receives the same arguments, so they cannot be rvalue references");

public:
    using Slot = std::function<void(Args...)>;

    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    // Appends a slot. An empty function connects nothing and gives an empty connection.
    Connection connect(Slot slot)
    {
        if (!slot)
            return {};
        auto record = std::make_shared<TypedSlot>(std::move(slot));
        list_->slots.push_back(record);
        return Connection(list_, record);
    }

protected:
    SignalSource()
        : list_(std::make_shared<detail::SlotList>())
    {
    }
    // Disconnects every slot: connections become inert, and an emission in progress (a slot that
    // destroys the signal's owner) calls no further slot.
    ~SignalSource() { list_->disconnectAll(); }

    void emitToSlots(std::add_lvalue_reference_t<Args>... args) const
    {
        // A copy of the list, so connecting or disconnecting during the emission does not disturb
        // the iteration. Only the copy is touched after the first call: a slot may destroy *this.
        const std::vector<std::shared_ptr<detail::SlotRecord>> slots = list_->slots;
        for (const auto& record : slots) {
            if (record->connected)
                static_cast<const TypedSlot&>(*record).slot(args...);
        }
    }

private:
    struct TypedSlot final : detail::SlotRecord {
        explicit TypedSlot(Slot s)
            : slot(std::move(s))
        {
        }
        Slot slot;
    };

    std::shared_ptr<detail::SlotList> list_;
};

// A signal of void(Args...): connect slots, emit by calling it.
//
//     Signal<void(int row, bool byUser)> rowActivated;
//     ScopedConnection c = rowActivated.connect([](int row, bool byUser) { ... });
//     rowActivated(7, true);
//
// Emission and threading rules: see SignalSource.
template <typename... Args> class Signal<void(Args...)> : public SignalSource<void(Args...)> {
public:
    Signal() = default;

    // Emits: calls every slot connected now, in connection order.
    void operator()(Args... args) const { this->emitToSlots(args...); }
};

} // namespace qoru::vael::ui
