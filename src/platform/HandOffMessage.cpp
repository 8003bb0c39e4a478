// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HandOffMessage.h"

#include <cstdint>
#include <stdexcept>

namespace qoru::platform::hand_off {

namespace {

// Packs a list of arguments into one length-prefixed byte string and unpacks it again. decode eats
// its view from the front and checks each count and length before using it. Both directions apply
// the same limits, so decode accepts whatever encode returns.
constexpr std::string_view magic = "TVH1";

void put32(std::string& out, std::size_t value)
{
    // Lowest byte first: 258 is written as the bytes 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

std::optional<std::uint32_t> take32(std::string_view& in)
{
    if (in.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Through unsigned char, because a signed char of 0xFF would widen to 0xFFFFFFFF and set
        // the higher bytes too.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)]))
            << (8 * i);
    }
    in.remove_prefix(4);
    return value;
}

Decoded refused(std::string problem)
{
    return { std::nullopt, std::move(problem) };
}

} // namespace

std::string encode(const std::vector<std::string>& arguments)
{
    if (arguments.size() > maxArguments) {
        throw std::length_error("too many arguments to hand over");
    }
    std::string out(magic);
    put32(out, arguments.size());
    for (const std::string& argument : arguments) {
        // A size beyond 32 bits would be cut here, but such an argument also takes the message
        // over maxBytes and throws below.
        put32(out, argument.size());
        out += argument;
        if (out.size() > maxBytes) {
            throw std::length_error("the arguments are too long to hand over");
        }
    }
    return out;
}

Decoded decode(std::string_view in)
{
    if (in.size() > maxBytes) {
        return refused("the message is longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (!in.starts_with(magic)) {
        return refused("the message does not start with " + std::string(magic));
    }
    in.remove_prefix(magic.size());
    const auto count = take32(in);
    if (!count) {
        return refused("the message ends before the number of arguments");
    }
    // Checked before the reserve, so a corrupt count cannot ask for a huge allocation.
    if (*count > maxArguments) {
        return refused("the message holds " + std::to_string(*count) + " arguments, more than "
            + std::to_string(maxArguments));
    }
    std::vector<std::string> arguments;
    arguments.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto length = take32(in);
        // take32 has already removed the length, so in.size() is what is left for the argument.
        // Without this check substr would quietly return a shortened one.
        if (!length || *length > in.size()) {
            return refused("the message ends inside argument " + std::to_string(i + 1));
        }
        arguments.emplace_back(in.substr(0, *length));
        in.remove_prefix(*length);
    }
    if (!in.empty()) {
        return refused(std::to_string(in.size()) + " bytes follow the last argument");
    }
    return { std::move(arguments), {} };
}

} // namespace qoru::platform::hand_off
