// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Alignment.h"
#include "assets/SizeClass.h"

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

// Overlay helpers for the module layout records: a key that is absent leaves the field as it
// was. Conversions of numbers, strings and booleans are the JSON library's; a value of the wrong
// type raises its type_error to the caller.
namespace qoru::vael::ui {

enum class KnobLabelPosition : int {
    top = 0,
    bottom = 1,
};

// True only when `value` is an object holding `key` (false for arrays, null and scalars).
inline bool exists(const nlohmann::json& value, const char* key)
{
    return value.is_object() && value.contains(key);
}

// Text forms of the enumerations and the colour. Unknown strings never fail: a size other than
// "small", "medium" or "large" (also a non-string) is medium, a position other than "top" is
// bottom, an alignment other than "right" or "left" is centre (a non-string alignment raises the
// library's type_error). A colour must be a string: "#rrggbb" and "rrggbb" are opaque, any other
// text is read as hexadecimal ARGB by the framework's conversion.
template <typename T> T deserialize(const nlohmann::json& value);
template <> SizeClass deserialize<SizeClass>(const nlohmann::json& value);
template <> KnobLabelPosition deserialize<KnobLabelPosition>(const nlohmann::json& value);
template <> alignment::Horizontal deserialize<alignment::Horizontal>(const nlohmann::json& value);
template <> juce::Colour deserialize<juce::Colour>(const nlohmann::json& value);

nlohmann::json serialize(SizeClass size);
nlohmann::json serialize(KnobLabelPosition position);
nlohmann::json serialize(alignment::Horizontal alignment);
nlohmann::json serialize(juce::Colour colour);

namespace detail {
template <typename T> inline constexpr bool has_text_form = false;
template <> inline constexpr bool has_text_form<SizeClass> = true;
template <> inline constexpr bool has_text_form<KnobLabelPosition> = true;
template <> inline constexpr bool has_text_form<alignment::Horizontal> = true;
template <> inline constexpr bool has_text_form<juce::Colour> = true;
} // namespace detail

// When `key` exists, converts its value to the field's type and assigns it.
template <typename T> void set_if_exists(T& field, const nlohmann::json& value, const char* key)
{
    if (!exists(value, key))
        return;
    if constexpr (detail::has_text_form<T>)
        field = deserialize<T>(value[key]);
    else
        field = value[key].template get<T>();
}

// When `key` exists, deserialises its value into a copy of `record` and moves the copy back, so
// a type error part-way leaves `record` as it was.
template <typename Record> void merge_if_exists(Record& record, const nlohmann::json& value, const char* key)
{
    if (!exists(value, key))
        return;
    Record copy = record;
    copy.deserialize(value[key]);
    record = std::move(copy);
}

} // namespace qoru::vael::ui
