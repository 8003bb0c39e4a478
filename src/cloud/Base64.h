// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>

namespace qoru::connect {

/// Reads `input` from its position to its end and writes it as base64 text (the standard alphabet,
/// "=" padding to a multiple of four characters, no line breaks) to `output`.
void base64_encode(std::istream& input, std::ostream& output);

/// Reads the whole of `input` as base64 text and writes the bytes it stands for to `output`. The "="
/// among the last three characters are pad characters and drop as many trailing bytes (never more than
/// were decoded); an "=" elsewhere decodes as zero bits. Any character outside the alphabet (line
/// breaks and spaces included), and a text of length 4k+1, throws a std::exception whose text is
/// "attempt to decode a value not in base64 char set"; nothing is written then.
void base64_decode(std::istream& input, std::ostream& output);

} // namespace qoru::connect
