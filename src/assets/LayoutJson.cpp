// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/LayoutJson.h"

namespace qoru::vael::ui {

namespace {

// Translates the layout enumerations and the colour between C++ values and JSON text.
// set_if_exists selects the deserialize specialisations through has_text_form, and the serialize
// overloads for the enumerations write words that read back as the same value. The type is checked
// here before get_ref, which would raise a type_error for a non-string.
bool is_string(const nlohmann::json& value, const char* text)
{
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

} // namespace

template <> SizeClass deserialize<SizeClass>(const nlohmann::json& value)
{
    if (is_string(value, "small"))
        return SizeClass::small;
    if (is_string(value, "large"))
        return SizeClass::large;
    return SizeClass::medium;
}

template <> KnobLabelPosition deserialize<KnobLabelPosition>(const nlohmann::json& value)
{
    return is_string(value, "top") ? KnobLabelPosition::top : KnobLabelPosition::bottom;
}

template <> alignment::Horizontal deserialize<alignment::Horizontal>(const nlohmann::json& value)
{
    const auto text = value.get<std::string>();
    if (text == "right")
        return alignment::Horizontal::right;
    if (text == "left")
        return alignment::Horizontal::left;
    return alignment::Horizontal::centre;
}

template <> juce::Colour deserialize<juce::Colour>(const nlohmann::json& value)
{
    auto text = value.get<std::string>();
    // Both "#102030" and "102030" become "ff102030"; without the added digits the alpha would be
    // read as 0, fully transparent. Eight digits such as "80102030" pass unchanged and keep their
    // own alpha.
    if (text.size() == 7 && text.front() == '#')
        text = "ff" + text.substr(1);
    else if (text.size() == 6)
        text = "ff" + text;
    return juce::Colour::fromString(juce::String(text));
}

nlohmann::json serialize(SizeClass size)
{
    switch (size) {
    case SizeClass::small:
        return "small";
    case SizeClass::large:
        return "large";
    case SizeClass::medium:
        break;
    }
    return "medium";
}

nlohmann::json serialize(KnobLabelPosition position)
{
    return position == KnobLabelPosition::top ? "top" : "bottom";
}

nlohmann::json serialize(alignment::Horizontal alignment)
{
    switch (alignment) {
    case alignment::Horizontal::right:
        return "right";
    case alignment::Horizontal::left:
        return "left";
    case alignment::Horizontal::centre:
        break;
    }
    // Reading takes any word but "right" and "left" as centre, so this spelling comes back as
    // centre.
    return "center";
}

nlohmann::json serialize(juce::Colour colour)
{
    // Hexadecimal ARGB without a leading '#': opaque white is "ffffffff".
    return colour.toString().toStdString();
}

} // namespace qoru::vael::ui
