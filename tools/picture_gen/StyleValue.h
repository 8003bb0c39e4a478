// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleError.h"

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qoru::vael::pictures {

// A read-only view of one JSON value of a style table file that knows where it stands
// ("knobs.json: styles[2].parts[0]"), so every refusal names the file and the entry.
// Holds a reference: the document must outlive the view.
class StyleValue {
public:
    StyleValue(const nlohmann::json& value, std::string where);

    const std::string& where() const { return where_; }
    bool has(const std::string& key) const;

    // Typed reads; each throws StyleError naming the key when it is missing or of another type,
    // or when a number lies outside [min, max].
    StyleValue at(const std::string& key) const;
    double number(const std::string& key, double min, double max) const;
    double number(const std::string& key, double min, double max, double fallback) const;
    int integer(const std::string& key, int min, int max) const;
    int integer(const std::string& key, int min, int max, int fallback) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // "#rrggbb" or "#aarrggbb".
    juce::Colour colour(const std::string& key) const;
    juce::Colour colour(const std::string& key, juce::Colour fallback) const;
    std::vector<StyleValue> array(const std::string& key) const;
    std::vector<std::string> texts(const std::string& key) const;
    std::vector<double> numbers(const std::string& key, double min, double max) const;

    // Fails with this value's place in front of the message.
    [[noreturn]] void fail(const std::string& message) const;

private:
    const nlohmann::json& value_;
    std::string where_;
};

} // namespace qoru::vael::pictures
