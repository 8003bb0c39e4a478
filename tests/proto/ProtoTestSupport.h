// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the schema tests: hex notation for wire bytes ("08 00 CA 0C" <-> raw bytes) and case names.
#pragma once

#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qoru::test {

// Raw bytes from hex pairs; blanks between pairs are ignored. Malformed hex throws, so a typo in a
// table is a failing test rather than a silently different vector.
inline std::string bytesFromHex(std::string_view hex)
{
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not a hex digit in: " + std::string(hex));
        const int nibble = std::isdigit(static_cast<unsigned char>(c))
            ? c - '0'
            : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<char>(high << 4 | nibble));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in: " + std::string(hex));
    return out;
}

// Upper-case hex pairs separated by blanks, the notation the tables use.
inline std::string hexFromBytes(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

// The message's bytes as hex, written without the required-field check so that tests can look at
// what an incomplete message would put on the wire.
inline std::string wireHex(const google::protobuf::Message& message)
{
    return hexFromBytes(message.SerializePartialAsString());
}

// Names each case of a parameterised table after its `name` member.
struct CaseName {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace qoru::test
