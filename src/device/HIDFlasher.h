// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/FlashDeviceInfo.h"
#include "device_types/DeviceSpecificModel.h"

#include <hidapi.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qoru {

/// Writes a firmware image into an amplifier started in firmware-update mode, directly over HID
/// (it shares nothing with the amplifier link). It finds the first HID device of the maker, checks
/// that it is in firmware-update mode and is the model the image is for, opens it, and sends a start
/// packet, the image cut into data packets and an end packet, reading one reply after each (packet
/// formats in FlashPacket.h).
///
/// Errors: every failure is an exception whose message begins with "HIDFlasher::" and the
/// operation; std::invalid_argument for bad arguments or settings, FlashStopped for a requested
/// stop, std::runtime_error otherwise. A flash call that returns normally wrote and finished the
/// whole image. Nothing is logged and nothing is retried; progress already reported stays.
///
/// Threads: one object serves one update at a time on one thread; the flash calls block that thread
/// (up to the start time-out for the start reply and the packet time-out for each other reply) and
/// call `progressCallback` on it. Only requestStop() may be called from another thread.
class HIDFlasher {
public:
    using Model = vael::interface::DeviceSpecificModel;

    static constexpr std::chrono::milliseconds defaultStartReplyTimeout { 20000 };
    static constexpr std::chrono::milliseconds defaultPacketReplyTimeout { 1000 };
    /// Header size set when the device search meets the maker's other product line.
    static constexpr std::size_t otherLineHeaderSize = 512;
    static constexpr std::size_t md5Size = 16;

    /// `startReplyTimeout` bounds the wait for the start packet's reply, `packetReplyTimeout` that
    /// for each data packet's and the end packet's.
    explicit HIDFlasher(std::chrono::milliseconds startReplyTimeout = defaultStartReplyTimeout,
        std::chrono::milliseconds packetReplyTimeout = defaultPacketReplyTimeout);
    virtual ~HIDFlasher();

    HIDFlasher(const HIDFlasher&) = delete;
    HIDFlasher& operator=(const HIDFlasher&) = delete;

    /// Called with 0.0 once the start packet is acknowledged, then after each data packet is
    /// written with the fraction of data packets written so far, ending at 1.0. Nothing is called
    /// while it is empty.
    std::function<void(float)> progressCallback;

    /// Reads the whole file at `path` and flashes it into an amplifier of `model` (either of the
    /// model's two values). Throws "HIDFlasher::flashFromFile Can't load file! \"<path>\"" when the
    /// file cannot be opened or is no regular file, "HIDFlasher::flashFromFile Can't load binary to
    /// memory." when it is empty or cannot be read whole, and whatever flashPayload throws.
    void flashFromFile(const std::string& path, Model model);

    /// Flashes `dataSize` bytes at `data`. Throws std::invalid_argument when `data` is null or
    /// `dataSize` is 0.
    void flashFromData(const std::uint8_t* data, std::size_t dataSize, Model model);

    /// Flashes the image embedded in the program for `model`; `image` is what the program carries
    /// for it, empty in a build without firmware images, which throws "HIDFlasher::flashBundled ..."
    /// naming the model before any device is touched.
    void flashBundled(std::span<const std::uint8_t> image, Model model);

    /// The whole update. Before the first packet it refuses (each with its own message): no device
    /// of the maker, a first device not in firmware-update mode, a device of another model than
    /// `model`, an image no longer than its skipped prefix (MD5 and header), settings whose data
    /// packet would not fit the packet size, and a device that cannot be opened. Then a start, data
    /// or end packet not written or not acknowledged throws the step's message, after the device is
    /// closed.
    void flashPayload(const std::vector<std::uint8_t>& image, Model model);

    /// Asks a running or the next update to stop. Honoured only between packets (before the start
    /// packet and before each data packet, never between a packet and its reply); once every data
    /// packet is written the end packet is still sent, because the image is then complete. The
    /// update then throws FlashStopped. Any thread.
    void requestStop();

    /// The device search: the first HID device with the maker's vendor id, in the HID library's
    /// order. Meeting the other product line's product string sets the header size to 512 for the
    /// rest of this object's life.
    FlashDeviceInfo updateDevicePID();
    /// Runs the device search; true when it found any device of the maker, whatever its mode.
    bool foundDevice();

    // Settings.
    void hasMD5(bool value) { hasMD5_ = value; }
    bool hasMD5() const { return hasMD5_; }
    void headerSizeInBytes(std::size_t value) { headerSizeInBytes_ = value; }
    std::size_t headerSizeInBytes() const { return headerSizeInBytes_; }
    /// Bytes handed to every hid_write, report id included.
    void maxPacketSize(std::size_t value) { maxPacketSize_ = value; }
    std::size_t maxPacketSize() const { return maxPacketSize_; }
    /// Image bytes per data packet: 1 to 255, and at most maxPacketSize() - 5.
    void maxUpdateDataSize(std::size_t value) { maxUpdateDataSize_ = value; }
    std::size_t maxUpdateDataSize() const { return maxUpdateDataSize_; }

    /// Calls progressCallback with `value` when it is set.
    void updateProgress(float value);

    // The steps of flashPayload, on an open device; each is true when its packet (or every chunk's
    // packet) was written whole and acknowledged.
    bool sendStartMessage(hid_device* device);
    /// Stops at the first failure; throws FlashStopped when a stop was requested between packets.
    bool sendChunkMessages(hid_device* device, const std::vector<std::vector<std::uint8_t>>& chunks);
    bool sendEndMessage(hid_device* device);

    /// Clears the reply buffer, reads one reply with the time-out and tests it (see
    /// FlashPacket::isAccepted). `what` names the packet for the reader of the code only.
    bool verifyAcknowledgement(hid_device* device, int timeoutMs, const char* what);
    /// Zeroes bytes 1 to 65 of the reply buffer (byte 0 is never written).
    void clearReadBuffer();

    /// Appends zero bytes until `bytes` has `length` bytes; a longer vector is left alone.
    static void padVecToLength(std::vector<std::uint8_t>& bytes, std::size_t length);
    static void appendByteArray(std::vector<std::uint8_t>& target, const std::vector<std::uint8_t>& source);

private:
    bool writePacket(hid_device* device, const std::vector<std::uint8_t>& packet);
    void throwIfStopRequested(std::size_t packetsWritten, std::size_t totalPackets);
    static int toMs(std::chrono::milliseconds timeout);

    bool hasMD5_ = false;
    std::size_t headerSizeInBytes_ = 0;
    std::size_t maxPacketSize_ = 56;
    std::size_t maxUpdateDataSize_ = 32;
    std::array<std::uint8_t, 66> replyBuffer_ {};

    const std::chrono::milliseconds startReplyTimeout_;
    const std::chrono::milliseconds packetReplyTimeout_;
    std::atomic<bool> stopRequested_ { false };
};

} // namespace qoru
