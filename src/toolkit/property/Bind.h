// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Binder.h"
#include "toolkit/property/Binding.h"
#include "toolkit/property/Property.h"

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The bind family: make a target follow a property. Each call applies the current value at once
// and connects a slot that applies every later change; the result is a Binding of the
// connections made. A Binding left unused keeps the target connected (see Binding.h): when the
// target may die before the source, keep the result in a TemporaryBinding or a Bindings list.
// Exceptions of the immediate step (a converter, a slot of the target) leave the bind call;
// nothing is connected then. Message thread only.
namespace qoru::vael::ui {

// Property to property: the target copies the source now (emitting only when its own policy sees
// a change) and follows it; changes made on the target do not reach the source.
//
//     bind(viewModel.connected, header.online);
//
// Two binds in opposite directions keep two properties equal without looping: the echo finds an
// equal value and emits nothing, so one change emits each property once. That needs a target that
// compares values, so a property with AlwaysUpdatePolicy cannot be a binding target.
//
// Property to framework component (juce::Label with Property<std::string>, ToggleProperty<Colour>
// or Property<shared_ptr<PresetName>>; juce::ImageComponent with Property<juce::Image>;
// juce::TextButton with Property<bool>; also classes derived from those): the component shows the
// value as detail::Binder describes.
//
//     bindings.bind(viewModel.title, titleLabel);
template <PropertyType Source, typename Target> Binding bind(Source& source, Target& target)
{
    if constexpr (PropertyType<Target>) {
        static_assert(std::is_same_v<typename Source::value_type, typename Target::value_type>,
            "a property binds to a property of the same value type");
        static_assert(!std::is_same_v<typename Target::policy_type, AlwaysUpdatePolicy>,
            "a binding target must compare values, or two bindings in opposite directions never end");
        target.set(source.value());
        return Binding(
            source.connect([&target](const typename Source::value_type& value) { target.set(value); }));
    } else {
        using BinderTarget = detail::binder_target_t<Target>;
        using BinderProperty = detail::binder_property_t<Source>;
        static_assert(detail::HasBinder<BinderTarget, BinderProperty>,
            "no binder shows this property on this component; use bind(property, target, converter)");
        return detail::Binder<BinderTarget, BinderProperty>::bind(source, target);
    }
}

// Property, target object and converter (converters.h) or a function of the caller, called as
// fn(target, value): applied now, unconditionally, and again on every change.
//
//     bind(viewModel.canSave, saveButton, converters::Enabled {});
//     bind(link.on, linkButton, [](juce::Button& b, bool on) { b.setButtonText(on ? "On" : "Off"); });
template <PropertyType Source, typename Target, typename Fn>
Binding bind(Source& source, Target& target, Fn&& fn)
{
    using Value = typename Source::value_type;
    static_assert(std::is_invocable_v<std::decay_t<Fn>&, Target&, const Value&>,
        "the converter is called as fn(target, value)");
    std::decay_t<Fn> apply(std::forward<Fn>(fn));
    apply(target, source.value());
    return Binding(source.connect(
        [&target, apply = std::move(apply)](const Value& value) mutable { apply(target, value); }));
}

// A derived property: target = fn(source values...) now and after every change of any source.
//
//     dependency_binding(canSave, std::tie(connected, dirty), [](bool c, bool d) { return c && d; });
//
// The slots ignore the emitted argument and read every source's current value, so the target is
// right even when one source changes from inside another's emission; it emits only when the
// result itself changes. The Binding holds one connection per source, in tuple order.
template <PropertyType Target, PropertyType... Sources, typename Fn>
Binding dependency_binding(Target& target, std::tuple<Sources&...> sources, Fn&& fn)
{
    static_assert(sizeof...(Sources) > 0, "a derived property needs at least one source");
    static_assert(std::is_invocable_v<std::decay_t<Fn>&, const typename Sources::value_type&...>,
        "fn takes the values of the sources, in order");
    auto compute = std::make_shared<std::decay_t<Fn>>(std::forward<Fn>(fn));
    auto update = [&target, sources, compute] {
        target.set(std::apply([&](auto&... source) { return (*compute)(source.value()...); }, sources));
    };
    update();
    Binding binding;
    std::apply(
        [&](auto&... source) { (binding.add(source.connect([update](const auto&) { update(); })), ...); },
        sources);
    return binding;
}

} // namespace qoru::vael::ui
