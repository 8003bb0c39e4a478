// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/SizeClass.h"

#include <string>
#include <string_view>
#include <vector>

namespace qoru::vael::ui {

// Resource names are split into tokens at this character; empty tokens are dropped.
inline constexpr char asset_name_delimitor = '_';

// What one resource name means under the asset key grammar:
//   knob_<style tokens>_<s|m|l>_<frame>_<density>x_<ext>   a knob frame (at least 6 tokens)
//   knobstrip_<style>_<token>_<ext>                        a film strip (exactly 4 tokens)
//   legend_<name>_<s|m|l>[_<density>x]_<ext>               a knob legend (4 or 5 tokens)
//   anything else                                          a plain asset
// A "legend" name of any other token count is registered nowhere.
struct AssetName {
    enum class Kind { plain, knobFrame, filmstrip, legend, unregistered };

    Kind kind = Kind::plain;
    // The plain key, the knob or film-strip style, or the legend name.
    std::string key;
    SizeClass size = SizeClass::medium;
    int density = 1;
    // Frame number of a knob frame; the registry keeps frames in table order and never reads it.
    int frame = 0;

    // Throws std::runtime_error with the registry's texts for a knob name with fewer than six
    // tokens, a density of 0 or an unknown size token; std::invalid_argument or std::out_of_range
    // for a density or frame token that does not start with a decimal number.
    static AssetName parse(std::string_view resourceName);
};

std::vector<std::string> split_asset_name(std::string_view resourceName);

// The key of a plain asset: the tokens without a trailing "png" or "svg" (when there are at
// least two tokens) joined with "_"; otherwise the name unchanged.
std::string plain_asset_key(std::string_view resourceName, const std::vector<std::string>& tokens);

// "s", "m" or "l"; anything else throws std::runtime_error.
SizeClass parse_size_class(const std::string& token);

// The decimal number at the start of the token ("2x" is 2); 0 throws std::runtime_error.
int parse_pixel_density(const std::string& token);

} // namespace qoru::vael::ui
