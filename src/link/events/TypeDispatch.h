// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dispatch of one object of a TypeHierarchy tree over an ordered list of typed handlers: the first
// handler whose parameter class the object is (ni::is_a) receives it, and its result is the result
// of the dispatch. A handler is any callable of one parameter:
//   - `T&` or `const T&`: the handler looks at the object, the caller keeps it;
//   - `std::unique_ptr<T>`: the handler takes the object over (the caller's pointer is left empty).
// A handler for the root type matches every object. When nothing matches, the result is a
// value-initialised R (false for bool) and the object stays with the caller.

#include "link/events/TypeHierarchy.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace ni::detail {

template <typename F> struct handler_traits : handler_traits<decltype(&std::remove_cvref_t<F>::operator())> {
};

template <typename C, typename R, typename A> struct handler_traits<R (C::*)(A) const> {
    using argument = A;
};

template <typename C, typename R, typename A> struct handler_traits<R (C::*)(A)> {
    using argument = A;
};

template <typename R, typename A> struct handler_traits<R (*)(A)> {
    using argument = A;
};

template <typename A> struct handled_class {
    using type = std::remove_cvref_t<A>;
    static constexpr bool takes_ownership = false;
};

template <typename T> struct handled_class<std::unique_ptr<T>> {
    using type = T;
    static constexpr bool takes_ownership = true;
};

/// Calls the chosen handler with the object, converted down to the handler's class, and yields the
/// handler's result as an R.
template <typename R> struct invoker {
    template <typename T, bool TakesOwnership, typename F, typename Root>
    static R apply(F& handler, std::unique_ptr<Root>& object)
    {
        if constexpr (TakesOwnership)
            return static_cast<R>(handler(std::unique_ptr<T>(static_cast<T*>(object.release()))));
        else
            return static_cast<R>(handler(static_cast<T&>(*object)));
    }
};

template <> struct invoker<void> {
    template <typename T, bool TakesOwnership, typename F, typename Root>
    static void apply(F& handler, std::unique_ptr<Root>& object)
    {
        if constexpr (TakesOwnership)
            handler(std::unique_ptr<T>(static_cast<T*>(object.release())));
        else
            handler(static_cast<T&>(*object));
    }
};

} // namespace ni::detail

namespace ni {

template <typename R, typename Root, typename F, typename... Fs>
R dispatch(std::unique_ptr<Root>& object, F&& handler, Fs&&... others)
{
    using traits = detail::handled_class<typename detail::handler_traits<F>::argument>;
    using T = typename traits::type;
    if (object && is_a<T>(*object))
        return detail::invoker<R>::template apply<T, traits::takes_ownership>(handler, object);
    if constexpr (sizeof...(Fs) == 0)
        return R();
    else
        return dispatch<R>(object, std::forward<Fs>(others)...);
}

} // namespace ni
