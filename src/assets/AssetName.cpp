// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/AssetName.h"

#include <boost/tokenizer.hpp>

#include <stdexcept>

namespace qoru::vael::ui {

namespace {

// Turns a resource name into its kind, its key and, for knob frames and legends, a size class and
// pixel density. parse() splits the name once and chooses by the first token; the knob and legend
// parsers then read tokens by position, and what matches no special form becomes a plain asset.
constexpr std::size_t knob_minimum_tokens = 6;

// tokens[first, last) joined with the delimiter.
std::string join_tokens(const std::vector<std::string>& tokens, std::size_t first, std::size_t last)
{
    std::string joined;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first)
            joined += asset_name_delimitor;
        joined += tokens[i];
    }
    return joined;
}

AssetName parse_knob_tokens(const std::vector<std::string>& tokens)
{
    const std::size_t n = tokens.size();
    // Six covers the leading "knob", one key token, size, frame, density and the last token. With
    // five the key would be empty, and with three n - 4 would wrap around.
    if (n < knob_minimum_tokens)
        throw std::runtime_error("parse_knob_tokens: minimum token count not met, can't parse");

    AssetName name;
    name.kind = AssetName::Kind::knobFrame;
    // Read from the end, in this order, so that the failure a name reports is predictable.
    name.density = parse_pixel_density(tokens[n - 2]);
    name.frame = std::stoi(tokens[n - 3]);
    name.size = parse_size_class(tokens[n - 4]);
    // A style may span several tokens: for knob, a, b, m, 12, 2, png, n is 7, the size is at index
    // 3 and the key joins a and b.
    name.key = join_tokens(tokens, 1, n - 4);
    return name;
}

AssetName parse_legend_tokens(const std::vector<std::string>& tokens)
{
    AssetName name;
    // Another token count is no error: the name is marked unregistered and its tokens are not
    // parsed.
    if (tokens.size() != 4 && tokens.size() != 5) {
        name.kind = AssetName::Kind::unregistered;
        return name;
    }
    name.kind = AssetName::Kind::legend;
    name.key = tokens[1];
    name.size = parse_size_class(tokens[2]);
    // With four tokens, index 3 is the final token rather than a density, so 1 is used.
    name.density = tokens.size() == 5 ? parse_pixel_density(tokens[3]) : 1;
    return name;
}

} // namespace

std::vector<std::string> split_asset_name(std::string_view resourceName)
{
    const char delimiter[] = { asset_name_delimitor, '\0' };
    const boost::char_separator<char> separator(delimiter);
    // char_separator drops empty tokens, so doubled, leading or trailing delimiters do not shift
    // the positions.
    const boost::tokenizer<boost::char_separator<char>, std::string_view::const_iterator> tokens(
        resourceName, separator);
    return { tokens.begin(), tokens.end() };
}

std::string plain_asset_key(std::string_view resourceName, const std::vector<std::string>& tokens)
{
    // Without a final png or svg token the name is kept exactly as given, repeated delimiters
    // included.
    if (tokens.size() < 2 || (tokens.back() != "png" && tokens.back() != "svg"))
        return std::string(resourceName);
    return join_tokens(tokens, 0, tokens.size() - 1);
}

SizeClass parse_size_class(const std::string& token)
{
    if (token == "s")
        return SizeClass::small;
    if (token == "m")
        return SizeClass::medium;
    if (token == "l")
        return SizeClass::large;
    throw std::runtime_error("failed to parse size class from token: " + token);
}

int parse_pixel_density(const std::string& token)
{
    // stoi throws on text that does not start with a number but ignores what follows one: "2x"
    // gives 2.
    const int density = std::stoi(token);
    if (density == 0)
        throw std::runtime_error("failed to parse pixel density from token: " + token);
    return density;
}

AssetName AssetName::parse(std::string_view resourceName)
{
    const auto tokens = split_asset_name(resourceName);
    if (!tokens.empty() && tokens.front() == "knob")
        return parse_knob_tokens(tokens);
    // The whole first token is compared, so "knobstrip" never reaches the knob parser; with other
    // than four tokens it becomes a plain asset.
    if (tokens.size() == 4 && tokens.front() == "knobstrip") {
        AssetName name;
        name.kind = Kind::filmstrip;
        name.key = tokens[1];
        return name;
    }
    if (!tokens.empty() && tokens.front() == "legend")
        return parse_legend_tokens(tokens);
    AssetName name;
    name.key = plain_asset_key(resourceName, tokens);
    return name;
}

} // namespace qoru::vael::ui
