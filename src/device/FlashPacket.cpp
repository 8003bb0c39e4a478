// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/FlashPacket.h"

#include <algorithm>

namespace qoru {

namespace {

// Lays out the flasher's outgoing packets and judges the replies. Start and end packets differ
// only in their command byte; the floor of three bytes keeps the writes to indexes 1 and 2 inside
// the buffer.
std::vector<std::uint8_t> command(std::uint8_t code, std::size_t packetSize)
{
    std::vector<std::uint8_t> packet(std::max<std::size_t>(packetSize, 3), 0x00);
    packet[1] = code;
    packet[2] = FlashPacket::protocolMarker;
    return packet;
}

} // namespace

std::vector<std::uint8_t> FlashPacket::start(std::size_t packetSize)
{
    return command(startCommand, packetSize);
}

std::vector<std::uint8_t> FlashPacket::end(std::size_t packetSize)
{
    return command(endCommand, packetSize);
}

std::vector<std::uint8_t> FlashPacket::data(
    std::uint8_t sequence, std::span<const std::uint8_t> data, std::size_t packetSize)
{
    // Sized for whichever is larger, so the copy below always fits; unused bytes stay zero.
    std::vector<std::uint8_t> packet(std::max(packetSize, dataHeaderSize + data.size()), 0x00);
    packet[1] = dataCommand;
    packet[2] = protocolMarker;
    packet[3] = sequence;
    packet[4] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), packet.begin() + dataHeaderSize);
    return packet;
}

bool FlashPacket::isAccepted(std::span<const std::uint8_t> reply, int received)
{
    // A timeout (0) or a read error (-1) fails the count comparison before the status byte is
    // looked at.
    return received == static_cast<int>(replySize) && reply.size() > replyStatusIndex
        && reply[replyStatusIndex] == 0x00;
}

} // namespace qoru
