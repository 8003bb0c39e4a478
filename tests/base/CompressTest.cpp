// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Compress.h"

#include <gtest/gtest.h>

#include <ios>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string compressed(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::ostringstream out;
    qoru::compress(in, out);
    return out.str();
}

std::string decompressed(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::ostringstream out;
    qoru::decompress(in, out);
    return out.str();
}

// Several buffers' worth of bytes that do not compress away, with a seed that a failure replays.
std::string noise(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

TEST(Compress, RoundTripGivesTheInputBackByteForByte)
{
    const std::string json = R"({"presets":[{"name":"Plate 2","gain":0.5}],"usb_gain":3})";
    const std::string binary = noise(3 * 4096 + 17, 20261221);
    for (const std::string& input : { std::string(), json, binary, std::string(100000, 'a') }) {
        SCOPED_TRACE(input.size());
        EXPECT_EQ(decompressed(compressed(input)), input);
    }
}

TEST(Compress, WritesAZlibStreamWithTheDefaultHeader)
{
    const std::string stream = compressed("hello");
    ASSERT_GE(stream.size(), 2u);
    // CMF 0x78: deflate with a 32 KiB window; FLG 0x9c: default level, header check bits.
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0x9c);
}

TEST(Compress, BadStreamsThrowAndWriteNothing)
{
    const std::string good = compressed(noise(10000, 7));
    std::string damaged = good;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "not a zlib stream", "{\"presets\":[]}" },
        { "damaged", damaged },
        { "truncated", good.substr(0, good.size() / 2) },
        { "checksum missing", good.substr(0, good.size() - 4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        std::ostringstream out;
        try {
            qoru::decompress(in, out);
            ADD_FAILURE() << "no exception";
        } catch (const std::ios_base::failure& e) {
            EXPECT_NE(std::string(e.what()).find("zlib error"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(out.str().empty());
    }
}

// A few kilobytes that inflate to far more must be stopped at the limit, not held in memory.
TEST(Compress, AStreamInflatingPastTheLimitThrowsAndWritesNothing)
{
    const std::string bomb = compressed(std::string(1 << 20, 'a'));
    ASSERT_LT(bomb.size(), 8192u);

    std::istringstream in(bomb);
    std::ostringstream out;
    EXPECT_THROW(qoru::decompress(in, out, 64 * 1024), std::ios_base::failure);
    EXPECT_TRUE(out.str().empty());

    std::istringstream again(bomb);
    qoru::decompress(again, out, 1 << 20); // exactly at the limit is fine
    EXPECT_EQ(out.str().size(), 1u << 20);
}

} // namespace
