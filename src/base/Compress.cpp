// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Compress.h"

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <boost/iostreams/filtering_streambuf.hpp>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <zlib.h>

namespace qoru {

namespace {

namespace io = boost::iostreams;

constexpr std::streamsize kBufferSize = 4096;

io::zlib_params streamParameters()
{
    io::zlib_params params;
    params.level = io::zlib::default_compression;
    params.method = io::zlib::deflated;
    params.window_bits = 15;
    params.mem_level = 8;
    params.strategy = io::zlib::default_strategy;
    params.noheader = false;
    params.calculate_crc = false;
    return params;
}

} // namespace

void compress(const std::istream& input, std::ostream& output)
{
    if (input.rdbuf() == nullptr) {
        throw std::ios_base::failure("qoru::compress: the input stream has no buffer");
    }
    io::filtering_streambuf<io::input> in;
    in.push(io::zlib_compressor(streamParameters(), kBufferSize), kBufferSize);
    in.push(*input.rdbuf(), kBufferSize);
    io::copy(in, output, kBufferSize);
}

void decompress(std::istream& input, std::ostream& output, std::size_t maxOutputBytes)
{
    io::filtering_streambuf<io::input> in;
    in.push(io::zlib_decompressor(streamParameters(), kBufferSize), kBufferSize);
    in.push(input, kBufferSize);

    // Read through the buffer directly (not io::copy, whose close would forget whether the
    // stream's end was seen; not std::istream, which would swallow zlib's exception).
    std::ostringstream inflated;
    char buffer[kBufferSize];
    std::size_t total = 0;
    for (std::streamsize n; (n = in.sgetn(buffer, kBufferSize)) > 0;) {
        total += static_cast<std::size_t>(n);
        if (total > maxOutputBytes) {
            throw std::ios_base::failure(
                "qoru::decompress: the data inflates to more than " + std::to_string(maxOutputBytes) + " bytes");
        }
        inflated.write(buffer, n);
    }

    // A stream that stops before its end must not read as a shorter valid one. Boost checks this
    // itself when the source runs dry; checking the decompressor's end flag keeps that promise
    // independent of the library version.
    if (!in.component<io::zlib_decompressor>(0)->eof()) {
        throw io::zlib_error(Z_BUF_ERROR);
    }
    const std::string_view bytes = inflated.view();
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qoru
