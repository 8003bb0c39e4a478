// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleValue.h"

#include <cmath>

namespace qoru::vael::pictures {

namespace {

// Turns entries of a parsed JSON document into checked numbers, strings, colours and lists. Reads
// by key go through at(), which extends the path text, and a failed check ends in fail(), which
// puts that path before the message. A fallback stands in only for an absent key: one that is
// present with a wrong value still throws.
juce::Colour parse_colour(const std::string& text, const StyleValue& owner, const std::string& key)
{
    // Must come before std::stoul, which would stop quietly at the first bad character. The search
    // starts at 1 to skip the '#'.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#'
        && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped)
        owner.fail(key + ": expected a colour \"#rrggbb\" or \"#aarrggbb\", got \"" + text + "\"");
    const auto bits = static_cast<juce::uint32>(std::stoul(text.substr(1), nullptr, 16));
    // Six digits carry no alpha, so "#102030" becomes 0xff102030, fully opaque, while "#80102030"
    // keeps its own alpha of 0x80.
    return text.size() == 7 ? juce::Colour(0xff000000u | bits) : juce::Colour(bits);
}

} // namespace

StyleValue::StyleValue(const nlohmann::json& value, std::string where)
    : value_(value)
    , where_(std::move(where))
{
}

void StyleValue::fail(const std::string& message) const
{
    throw StyleError(where_ + ": " + message);
}

bool StyleValue::has(const std::string& key) const
{
    // A key holding JSON null counts as present, so the fallback reads refuse it. On a value that
    // is no object this is false, and they return the fallback.
    return value_.is_object() && value_.contains(key);
}

StyleValue StyleValue::at(const std::string& key) const
{
    if (!value_.is_object())
        fail("expected an object");
    const auto found = value_.find(key);
    if (found == value_.end())
        fail("missing \"" + key + "\"");
    // The child refers into the document, not to this view, so it may outlive it. Key "styles"
    // under "knobs.json" gets the path "knobs.json.styles".
    return StyleValue(*found, where_ + "." + key);
}

double StyleValue::number(const std::string& key, double min, double max) const
{
    const auto value = at(key);
    if (!value.value_.is_number())
        fail(key + ": expected a number");
    const double number = value.value_.get<double>();
    // NaN would slip through both comparisons, hence the separate finite check. Both bounds are
    // allowed values.
    if (!std::isfinite(number) || number < min || number > max)
        fail(key + ": " + std::to_string(number) + " lies outside [" + std::to_string(min) + ", "
            + std::to_string(max) + "]");
    return number;
}

double StyleValue::number(const std::string& key, double min, double max, double fallback) const
{
    return has(key) ? number(key, min, max) : fallback;
}

int StyleValue::integer(const std::string& key, int min, int max) const
{
    const auto value = at(key);
    // Goes by how the number is written: 3 passes, but 3.0 is stored as floating point and is
    // refused.
    if (!value.value_.is_number_integer())
        fail(key + ": expected a whole number");
    // Read wider than int so that 3000000000 reaches the range check intact instead of being
    // narrowed first.
    const auto number = value.value_.get<long long>();
    if (number < min || number > max)
        fail(key + ": " + std::to_string(number) + " lies outside [" + std::to_string(min) + ", "
            + std::to_string(max) + "]");
    return static_cast<int>(number);
}

int StyleValue::integer(const std::string& key, int min, int max, int fallback) const
{
    return has(key) ? integer(key, min, max) : fallback;
}

std::string StyleValue::text(const std::string& key) const
{
    const auto value = at(key);
    if (!value.value_.is_string())
        fail(key + ": expected a string");
    return value.value_.get<std::string>();
}

std::string StyleValue::text(const std::string& key, const std::string& fallback) const
{
    return has(key) ? text(key) : fallback;
}

juce::Colour StyleValue::colour(const std::string& key) const
{
    return parse_colour(text(key), *this, key);
}

juce::Colour StyleValue::colour(const std::string& key, juce::Colour fallback) const
{
    return has(key) ? colour(key) : fallback;
}

std::vector<StyleValue> StyleValue::array(const std::string& key) const
{
    const auto value = at(key);
    if (!value.value_.is_array())
        fail(key + ": expected a list");
    std::vector<StyleValue> items;
    // Each item's path carries its index, as in "knobs.json.styles[2]", counted from zero. An
    // empty list gives an empty vector.
    for (std::size_t i = 0; i < value.value_.size(); ++i)
        items.emplace_back(value.value_[i], value.where_ + "[" + std::to_string(i) + "]");
    return items;
}

std::vector<std::string> StyleValue::texts(const std::string& key) const
{
    std::vector<std::string> result;
    for (const auto& item : array(key)) {
        // Failing on the item rather than on this view puts the index in the message. One bad item
        // discards the whole list.
        if (!item.value_.is_string())
            item.fail("expected a string");
        result.push_back(item.value_.get<std::string>());
    }
    return result;
}

std::vector<double> StyleValue::numbers(const std::string& key, double min, double max) const
{
    std::vector<double> result;
    for (const auto& item : array(key)) {
        // Whole numbers pass too and are converted to double, so a list may mix 1 and 0.5.
        if (!item.value_.is_number())
            item.fail("expected a number");
        const double number = item.value_.get<double>();
        if (number < min || number > max)
            item.fail(std::to_string(number) + " lies outside [" + std::to_string(min) + ", "
                + std::to_string(max) + "]");
        result.push_back(number);
    }
    return result;
}

} // namespace qoru::vael::pictures
