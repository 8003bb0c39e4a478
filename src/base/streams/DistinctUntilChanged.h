// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qoru::streams {

/// Wraps a callback so that it sees a value only when it differs (by `==`) from the last value it
/// saw; the first value always passes. Make one wrapper per subscription: the memory belongs to the
/// wrapper, so two subscriptions never share it and a new one starts without any.
///
/// Not synchronised itself: it relies on the stream calling one subscription's callback from one
/// publication at a time, which `Subject` and `Behavior` guarantee.
template <typename T> std::function<void(const T&)> distinctUntilChanged(std::function<void(const T&)> next)
{
    if (!next)
        return {}; // an empty callback stays empty, so that subscribing refuses it
    auto last = std::make_shared<std::optional<T>>();
    return [last, next = std::move(next)](const T& value) {
        if (last->has_value() && **last == value)
            return;
        *last = value;
        next(value);
    };
}

} // namespace qoru::streams
