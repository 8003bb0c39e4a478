// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qoru {

/// Builds the packets of the firmware-update protocol and reads its replies. Pure functions, any
/// thread.
///
/// Wire form: every packet is the buffer handed to hid_write. Byte 0 is the report id 0x00 (the
/// update-mode amplifier has no numbered reports), so the amplifier receives the bytes after it.
///
///   start: 00 02 03 00 00 00 ...
///   data:  00 03 03 <sequence number> <data length> <data bytes> 00 ...
///   end:   00 04 03 00 00 00 ...
///
/// The amplifier answers every packet with one input report of `replySize` bytes; its third byte is
/// the status, 0x00 for accepted.
struct FlashPacket {
    static constexpr std::uint8_t startCommand = 0x02;
    static constexpr std::uint8_t dataCommand = 0x03;
    static constexpr std::uint8_t endCommand = 0x04;
    static constexpr std::uint8_t protocolMarker = 0x03;
    /// Bytes in front of the data of a data packet: report id, command, marker, sequence, length.
    static constexpr std::size_t dataHeaderSize = 5;
    /// The bytes of one reply as hid_read returns them (no report id).
    static constexpr std::size_t replySize = 64;
    /// Index of the status byte within a reply as hid_read returns it.
    static constexpr std::size_t replyStatusIndex = 2;

    /// The start packet: `packetSize` bytes, at least 3.
    static std::vector<std::uint8_t> start(std::size_t packetSize);
    /// The end packet: `packetSize` bytes, at least 3.
    static std::vector<std::uint8_t> end(std::size_t packetSize);
    /// One data packet of `packetSize` bytes carrying `data`. The caller guarantees that
    /// dataHeaderSize + data.size() <= packetSize and data.size() <= 255.
    static std::vector<std::uint8_t> data(
        std::uint8_t sequence, std::span<const std::uint8_t> data, std::size_t packetSize);

    /// True when `received` bytes were read (the whole reply) and the status byte says accepted.
    /// A shorter reply never counts, whatever the bytes around it hold.
    static bool isAccepted(std::span<const std::uint8_t> reply, int received);
};

} // namespace qoru
