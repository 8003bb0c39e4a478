// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ChunkReassembler.h"

#include "link/LinkDiagnostic.h"

#include <algorithm>
#include <string>

namespace qoru {

// Collects chunk payloads in one buffer until an end chunk completes the message, which then
// blocks further chunks until takeMessage() or clear() is called. accept() checks type and sizes
// before it allocates or copies, so a rejected chunk never writes to the buffer. `receiveBuffer`
// being null means no message has started, and `bytesReceived` is the position of the next write.
bool ChunkReassembler::accept(std::span<const std::uint8_t> chunk)
{
    if (msgWaiting || chunk.size() < chunk_limits::chunk_size)
        return false;

    const std::uint8_t type = chunk[0];
    const std::uint8_t length = chunk[1];

    if (type != static_cast<std::uint8_t>(ChunkType::MessageBegin)
        && type != static_cast<std::uint8_t>(ChunkType::MessageContinue)
        && type != static_cast<std::uint8_t>(ChunkType::MessageEnd)) {
        drop();
        link_diagnostic(
            "(qoru::VXMessageManager::receiveNextChunk()) Received message's type is not valid. (type = "
            + std::to_string(type) + ", size = " + std::to_string(length) + " Returning false.");
        return false;
    }
    // A new start while a message is under way means the old one lost its end: keep the new one.
    if (type == static_cast<std::uint8_t>(ChunkType::MessageBegin) && receiveBuffer) {
        // Resets the count to 0 and frees the buffer, then falls through, so this same chunk
        // allocates a fresh one below.
        drop();
        link_diagnostic(
            "(qoru::VXMessageManager::receiveNextChunk()) New message began before the previous one "
            "ended. Dropping the partial message.");
    }
    // The sum is computed as int and cannot wrap. After 65 full chunks (3965 bytes) an end of 35
    // bytes just fits, while another 61 would make 4026 and drop the message.
    if (bytesReceived + length > chunk_limits::max_message) {
        drop();
        link_diagnostic(
            "(qoru::VXMessageManager::receiveNextChunk()) Received message is too large. Returning false.");
        return false;
    }
    if (length > chunk_limits::max_payload) {
        drop();
        link_diagnostic(
            "(qoru::VXMessageManager::receiveNextChunk()) Payload size too large. Dropping message.", true);
        return false;
    }
    if (length == 0) {
        drop();
        link_diagnostic(
            "(qoru::VXMessageManager::receiveNextChunk()) Payload is empty. Dropping message.", true);
        return false;
    }

    if (!receiveBuffer) {
        if (type == static_cast<std::uint8_t>(ChunkType::MessageEnd)) {
            receiveBuffer = std::make_unique<std::vector<std::uint8_t>>(length);
        } else if (type == static_cast<std::uint8_t>(ChunkType::MessageBegin)) {
            // The final size is unknown at the start, so the buffer gets the maximum; with the
            // limit check above, each later copy stays inside it.
            receiveBuffer = std::make_unique<std::vector<std::uint8_t>>(chunk_limits::max_message);
        } else {
            link_diagnostic(
                "(qoru::VXMessageManager::receiveNextChunk()) No buffer allocated, but received a "
                "MessageContinue. Returning false.");
            return false;
        }
    }

    std::copy_n(chunk.begin() + 2, length, receiveBuffer->begin() + bytesReceived);
    bytesReceived = static_cast<std::uint16_t>(bytesReceived + length);

    if (type == static_cast<std::uint8_t>(ChunkType::MessageEnd)) {
        // Cuts the buffer to the bytes received, which must happen before the count is zeroed.
        receiveBuffer->resize(bytesReceived);
        bytesReceived = 0;
        msgWaiting = true;
    }
    return true;
}

std::unique_ptr<std::vector<std::uint8_t>> ChunkReassembler::takeMessage()
{
    if (!msgWaiting)
        return nullptr;
    msgWaiting = false;
    bytesReceived = 0;
    // The move leaves `receiveBuffer` null, so the next chunk is treated as the start of a
    // message.
    return std::move(receiveBuffer);
}

void ChunkReassembler::clear()
{
    drop();
    msgWaiting = false;
}

// Leaves `msgWaiting` alone: accept() gets here only while it is false, and clear() resets it
// itself.
void ChunkReassembler::drop()
{
    receiveBuffer.reset();
    bytesReceived = 0;
}

} // namespace qoru
