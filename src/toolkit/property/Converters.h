// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// Stateless converters for bind(property, target, converter): each is called as
// converter(target, value), once at bind time and again on every change.
//
//     bind(viewModel.canSave, saveButton, converters::Enabled {});
//     bind(viewModel.busy, spinner, converters::Visible {});
//     bind(viewModel.busy, content, converters::Not<converters::Visible> {});
namespace qoru::vael::ui::converters {

// target.setEnabled(value).
struct Enabled {
    void operator()(juce::Component& target, bool value) const { target.setEnabled(value); }
};

// target.setVisible(value).
struct Visible {
    void operator()(juce::Component& target, bool value) const { target.setVisible(value); }
};

// Converter C with the negated value: Not<Visible> hides the target while the value is true.
template <typename C> struct Not {
    template <typename Target> void operator()(Target& target, bool value) const { C {}(target, !value); }
};

// The button's text, from UTF-8.
struct ButtonText {
    void operator()(juce::Button& target, const std::string& value) const
    {
        target.setButtonText(juce::String::fromUTF8(value.data(), static_cast<int>(value.size())));
    }
};

// The label's text colour (juce::Label::textColourId).
struct LabelColor {
    void operator()(juce::Label& target, juce::Colour value) const
    {
        target.setColour(juce::Label::textColourId, value);
    }
};

} // namespace qoru::vael::ui::converters
