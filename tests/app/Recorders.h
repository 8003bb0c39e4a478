// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace qoru::vael::ui::testing {

// Every value a property or a one-argument signal announces while the recorder lives.
template <typename T> class Recorded {
public:
    explicit Recorded(SignalSource<void(const T&)>& source)
        : connection_(source.connect([this](const T& value) { values.push_back(value); }))
    {
    }
    std::vector<T> values;

private:
    ScopedConnection connection_;
};

// Every emission of a signal, with its arguments, while the recorder lives.
template <typename... Args> class Emissions {
public:
    explicit Emissions(SignalSource<void(Args...)>& source)
        : connection_(
            source.connect([this](const std::decay_t<Args>&... args) { calls.emplace_back(args...); }))
    {
    }
    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    ScopedConnection connection_;
};

// How often a signal or a property is emitted while the counter lives.
class Counted {
public:
    template <typename... Args>
    explicit Counted(SignalSource<void(Args...)>& source)
        : connection_(source.connect([this](const std::decay_t<Args>&...) { ++count; }))
    {
    }
    int count = 0;

private:
    ScopedConnection connection_;
};

} // namespace qoru::vael::ui::testing
