// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "toolkit/property/Binding.h"
#include "toolkit/property/Property.h"
#include "toolkit/property/ToggleProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <type_traits>

namespace qoru::vael::ui::detail {

// What a framework component shows of a property, for bind(property, component) and
// Bindings::bind(property, component). Each instance shows the property's value at once and
// again on every change; a dropped result keeps the component connected, so the component must
// outlive the property or the binding must be kept (TemporaryBinding, Bindings).
template <typename Target, typename Prop> struct Binder;

// The label's text, set without notification.
template <> struct Binder<juce::Label, Property<std::string>> {
    static Binding bind(Property<std::string>& property, juce::Label& label);
};

// The label's text colour (juce::Label::textColourId).
template <> struct Binder<juce::Label, ToggleProperty<juce::Colour>> {
    static Binding bind(ToggleProperty<juce::Colour>& property, juce::Label& label);
};

// The preset name's display name in upper case, set without notification; a null name leaves the
// label's text as it is.
template <> struct Binder<juce::Label, Property<std::shared_ptr<interface::PresetName>>> {
    static Binding bind(Property<std::shared_ptr<interface::PresetName>>& property, juce::Label& label);
};

// The component's image.
template <> struct Binder<juce::ImageComponent, Property<juce::Image>> {
    static Binding bind(Property<juce::Image>& property, juce::ImageComponent& image);
};

// The button's enabled state.
template <> struct Binder<juce::TextButton, Property<bool>> {
    static Binding bind(Property<bool>& property, juce::TextButton& button);
};

// The framework class a binder is chosen by, for a target of that class or derived from it.
template <typename Target>
using binder_target_t = std::conditional_t<std::is_base_of_v<juce::Label, Target>, juce::Label,
    std::conditional_t<std::is_base_of_v<juce::ImageComponent, Target>, juce::ImageComponent,
        std::conditional_t<std::is_base_of_v<juce::TextButton, Target>, juce::TextButton, Target>>>;

template <typename P> struct binder_property {
    using type = Property<typename P::value_type, typename P::policy_type>;
};
template <typename T> struct binder_property<ToggleProperty<T>> {
    using type = ToggleProperty<T>;
};
// The property class a binder is chosen by.
template <typename P> using binder_property_t = typename binder_property<std::remove_cv_t<P>>::type;

template <typename Target, typename Prop>
concept HasBinder = requires(Prop& property, Target& target)
{
    {
        Binder<Target, Prop>::bind(property, target)
        } -> std::same_as<Binding>;
};

} // namespace qoru::vael::ui::detail
