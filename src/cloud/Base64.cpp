// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Base64.h"

#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/dataflow_exception.hpp>
#include <boost/archive/iterators/transform_width.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace qoru::connect {

namespace {

namespace it = boost::archive::iterators;

using Encoder = it::base64_from_binary<it::transform_width<std::string::const_iterator, 6, 8>>;
using Decoder = it::transform_width<it::binary_from_base64<std::string::const_iterator>, 8, 6>;

// Converts whole streams between bytes and base64 text by running Boost's iterator adaptors over a
// string copy of the input. Both directions read to the end first, because the padding depends on
// the total length, and write once at the end, so a decode that throws leaves the output
// untouched.
std::string read_all(std::istream& input)
{
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

} // namespace

void base64_encode(std::istream& input, std::ostream& output)
{
    const std::string bytes = read_all(input);
    std::string text(Encoder(bytes.begin()), Encoder(bytes.end()));
    // One leftover byte needs two pads, two need one; the outer remainder turns 3 into 0 when
    // nothing is left over.
    text.append((3 - bytes.size() % 3) % 3, '=');
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void base64_decode(std::istream& input, std::ostream& output)
{
    const std::string text = read_all(input);
    // The decoder reads one character past the end for such a length, since that last character
    // cannot complete a byte; refuse it like a foreign character.
    if (text.size() % 4 == 1) {
        throw it::dataflow_exception(it::dataflow_exception::invalid_base64_character);
    }
    // Pads decode as zero bits here: "TWE=" gives "Ma" and a zero byte, which the erase below
    // drops.
    std::string bytes(Decoder(text.begin()), Decoder(text.end()));
    const auto tail = text.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(text.size(), 3));
    const auto pads = static_cast<std::size_t>(std::count(tail, text.end(), '='));
    // Text such as "===" has more pads than decoded bytes; without the minimum the unsigned
    // subtraction would wrap.
    bytes.erase(bytes.size() - std::min(pads, bytes.size()));
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qoru::connect
