// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/property/Binder.h"

#include "base/StringUtil.h"
#include "toolkit/property/Bind.h"

namespace qoru::vael::ui::detail {

namespace {

// The length passed on is in bytes, not characters: "é" arrives as 2 bytes and becomes one
// character.
juce::String fromUtf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

} // namespace

Binding Binder<juce::Label, Property<std::string>>::bind(Property<std::string>& property, juce::Label& label)
{
    // The third argument selects the converter overload, which applies the value and connects. The
    // two-argument ui::bind would dispatch back to this function and recurse without end.
    return ui::bind(property, label, [](juce::Label& target, const std::string& text) {
        target.setText(fromUtf8(text), juce::dontSendNotification);
    });
}

Binding Binder<juce::Label, ToggleProperty<juce::Colour>>::bind(
    ToggleProperty<juce::Colour>& property, juce::Label& label)
{
    // ToggleProperty keeps set() private, but a binding source is only read and connected to, so
    // it works here.
    return ui::bind(property, label, [](juce::Label& target, juce::Colour colour) {
        target.setColour(juce::Label::textColourId, colour);
    });
}

Binding Binder<juce::Label, Property<std::shared_ptr<interface::PresetName>>>::bind(
    Property<std::shared_ptr<interface::PresetName>>& property, juce::Label& label)
{
    return ui::bind(
        property, label, [](juce::Label& target, const std::shared_ptr<interface::PresetName>& name) {
            // The property compares pointers, so the label follows a different PresetName object,
            // not a new display name inside the current one.
            if (name)
                target.setText(
                    fromUtf8(qoru::string::to_upper_case(name->displayName())), juce::dontSendNotification);
        });
}

Binding Binder<juce::ImageComponent, Property<juce::Image>>::bind(
    Property<juce::Image>& property, juce::ImageComponent& image)
{
    // Images compare by shared pixel data, so painting into the current image announces nothing.
    return ui::bind(property, image,
        [](juce::ImageComponent& target, const juce::Image& picture) { target.setImage(picture); });
}

Binding Binder<juce::TextButton, Property<bool>>::bind(Property<bool>& property, juce::TextButton& button)
{
    return ui::bind(
        property, button, [](juce::TextButton& target, bool enabled) { target.setEnabled(enabled); });
}

} // namespace qoru::vael::ui::detail
