// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ChunkReassembler.h"
#include "link/ChunkCutter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace qoru {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// One received chunk: type, length byte, and the value every payload byte carries.
struct Chunk {
    std::uint8_t type;
    std::uint8_t length;
    std::uint8_t fill;
};

/// A run of `length` bytes of value `fill` in the expected message.
struct Run {
    std::uint8_t fill;
    std::size_t length;
};

struct ReassemblyCase {
    std::string name;
    std::vector<Chunk> chunks;
    std::vector<bool> accepted; ///< result of each accept
    std::vector<Run> message; ///< the waiting message at the end; empty for none
};

Bytes chunkBytes(const Chunk& chunk)
{
    Bytes bytes(chunk_limits::chunk_size, 0);
    bytes[0] = chunk.type;
    bytes[1] = chunk.length;
    // The length byte keeps whatever the case asks for, even 62 or 200; the second bound stops the
    // fill at the chunk's end, so an overlong length never writes outside the buffer.
    for (std::size_t i = 0; i < chunk.length && 2 + i < bytes.size(); ++i)
        bytes[2 + i] = chunk.fill;
    return bytes;
}

// Every chunk but the last is full, so the total is 61 * (1 + continues) + endLength: 64 continues
// and an end of 35 give 65 * 61 + 35 = 4000 bytes in 66 chunks.
std::vector<Chunk> longMessage(std::size_t continues, std::uint8_t endLength)
{
    std::vector<Chunk> chunks { { 0x33, 61, 1 } };
    for (std::size_t i = 0; i < continues; ++i)
        chunks.push_back({ 0x34, 61, 1 });
    chunks.push_back({ 0x35, endLength, 1 });
    return chunks;
}

class Reassembly : public ::testing::TestWithParam<ReassemblyCase> { };

TEST_P(Reassembly, TakesGoodChunksAndDropsBadOnes)
{
    const auto& c = GetParam();
    ChunkReassembler reassembler;
    ASSERT_EQ(c.chunks.size(), c.accepted.size());
    for (std::size_t i = 0; i < c.chunks.size(); ++i)
        EXPECT_EQ(reassembler.accept(chunkBytes(c.chunks[i])), c.accepted[i]) << "chunk " << i;

    Bytes expected;
    for (const auto& run : c.message)
        expected.insert(expected.end(), run.length, run.fill);
    // No expected bytes stands for no waiting message. The partial count must be zero either way,
    // since no case ends with a partial message still held.
    EXPECT_EQ(reassembler.isMessageWaiting(), !expected.empty());
    EXPECT_EQ(reassembler.bytesReceivedSoFar(), 0u);
    const auto message = reassembler.takeMessage();
    if (expected.empty()) {
        EXPECT_EQ(message, nullptr);
    } else {
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(*message, expected);
    }
}

std::vector<bool> accepts(std::size_t n, bool value = true)
{
    return std::vector<bool>(n, value);
}

// Joins result lists in chunk order: accepts(65) + accepts(1, false) + accepts(1) gives the 67
// results that longMessage(65, 1) needs, with the refusal at index 65.
std::vector<bool> operator+(std::vector<bool> a, const std::vector<bool>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A refusal also discards what was gathered: in UnknownTypeDropsPartial the 0x36 chunk throws away
// the begin before it, so the 0x34 that follows has nothing to continue and is refused too. In
// NewStartReplacesPartial the second 0x33 discards 122 bytes of value 1 without a refusal, leaving
// 61 + 3 = 64 bytes of value 2.
INSTANTIATE_TEST_SUITE_P(Chunks, Reassembly,
    ::testing::Values(ReassemblyCase { "ThreeChunks", { { 0x33, 61, 1 }, { 0x34, 61, 2 }, { 0x35, 10, 3 } },
                          accepts(3), { { 1, 61 }, { 2, 61 }, { 3, 10 } } },
        ReassemblyCase { "LoneEnd", { { 0x35, 7, 9 } }, accepts(1), { { 9, 7 } } },
        ReassemblyCase { "LargestMessage", longMessage(64, 35), accepts(66), { { 1, 4000 } } },
        // The 66th chunk passes 4000 bytes; the end chunk after it then stands alone as a message.
        ReassemblyCase { "PastLargestDropped", longMessage(65, 1),
            accepts(65) + accepts(1, false) + accepts(1), { { 1, 1 } } },
        ReassemblyCase { "ContinueWithoutStart", { { 0x34, 61, 1 } }, { false }, {} },
        ReassemblyCase { "UnknownTypeDropsPartial",
            { { 0x33, 61, 1 }, { 0x36, 61, 1 }, { 0x34, 61, 1 }, { 0x35, 5, 4 } },
            { true, false, false, true }, { { 4, 5 } } },
        ReassemblyCase {
            "EmptyPayloadDropsPartial", { { 0x33, 61, 1 }, { 0x35, 0, 1 } }, { true, false }, {} },
        ReassemblyCase {
            "OverlongPayloadDropsPartial", { { 0x33, 61, 1 }, { 0x35, 62, 1 } }, { true, false }, {} },
        ReassemblyCase { "NewStartReplacesPartial",
            { { 0x33, 61, 1 }, { 0x34, 61, 1 }, { 0x33, 61, 2 }, { 0x35, 3, 2 } }, accepts(4),
            { { 2, 64 } } },
        ReassemblyCase { "RecoversAfterGarbage",
            { { 0x00, 0, 0 }, { 0xFF, 61, 0 }, { 0x35, 0, 0 }, { 0x34, 200, 0 }, { 0x35, 2, 5 } },
            { false, false, false, false, true }, { { 5, 2 } } }),
    [](const auto& tested) { return tested.param.name; });

TEST(Reassembly, RefusesChunksWhileAMessageWaits)
{
    ChunkReassembler reassembler;
    ASSERT_TRUE(reassembler.accept(chunkBytes({ 0x35, 4, 1 })));
    EXPECT_FALSE(reassembler.accept(chunkBytes({ 0x35, 4, 2 })));
    // The refused chunk must leave the waiting message as it was. Parentheses matter: Bytes(4, 1)
    // is four bytes of value 1, while braces would give the two bytes 4 and 1.
    EXPECT_EQ(*reassembler.takeMessage(), Bytes(4, 1));
    EXPECT_TRUE(reassembler.accept(chunkBytes({ 0x35, 4, 2 })));
}

// The fields must agree: size = 61 * (chunks - 1) + lastLength, with lastLength from 1 to 61, as
// in 132 = 61 * 2 + 10.
struct CutCase {
    std::string name;
    std::size_t size;
    std::size_t chunks;
    std::uint8_t lastLength;
};

class Cutting : public ::testing::TestWithParam<CutCase> { };

TEST_P(Cutting, CutsIntoBeginContinueEnd)
{
    const auto& c = GetParam();
    Bytes message(c.size);
    // The values repeat only every 256 bytes, so neighbouring chunks differ and a swapped or
    // shifted one shows in the final comparison.
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<std::uint8_t>(i * 7 + 3);

    ChunkReassembler reassembler;
    std::vector<ChunkCutter::Header> headers;
    for (std::size_t offset = 0; offset < message.size();) {
        std::array<std::uint8_t, chunk_limits::chunk_size> chunk;
        // A non-zero fill beforehand makes the padding check prove that cut itself writes the
        // zeroes.
        chunk.fill(0xAA);
        const auto header = ChunkCutter::cut(message, offset, chunk);
        headers.push_back(header);
        for (std::size_t i = 2 + header.length; i < chunk.size(); ++i)
            ASSERT_EQ(chunk[i], 0) << "padding at " << i;
        // This must come before the offset moves: a chunk of length 0 is refused and ends the test
        // here, where it would otherwise loop forever.
        ASSERT_TRUE(reassembler.accept(chunk));
        offset += header.length;
    }

    ASSERT_EQ(headers.size(), c.chunks);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // The last chunk is tested for first because a message of one chunk is both first and
        // last, and must be marked as an end.
        const auto expected = i + 1 == headers.size() ? ChunkType::MessageEnd
            : i == 0                                  ? ChunkType::MessageBegin
                                                      : ChunkType::MessageContinue;
        EXPECT_EQ(headers[i].type, expected) << "chunk " << i;
        EXPECT_EQ(headers[i].length, i + 1 == headers.size() ? c.lastLength : 61) << "chunk " << i;
    }
    EXPECT_EQ(*reassembler.takeMessage(), message);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Cutting,
    ::testing::Values(CutCase { "OneByte", 1, 1, 1 }, CutCase { "OneFullChunk", 61, 1, 61 },
        CutCase { "OneByteOver", 62, 2, 1 }, CutCase { "ThreeChunks", 132, 3, 10 },
        CutCase { "Largest", 4000, 66, 35 }),
    [](const auto& tested) { return tested.param.name; });

} // namespace
} // namespace qoru
