// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/HIDFlasher.h"

#include "device/FlashModel.h"
#include "device/FlashPacket.h"
#include "device/FlashStopped.h"
#include "device/OtherLineProduct.h"
#include "link/MakerVendorId.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace qoru {

namespace {

// Writes a firmware image to an attached amplifier over HID, one acknowledged packet at a time.
// The file, data and bundled entry points all end in flashPayload, which checks settings, image
// and attached device before opening it, then sends the start packet, the data packets and the end
// packet in that order. Replies share one buffer, so a flasher can run only one update at a time.
// The sending helpers return false on failure and flashPayload turns that into an exception, while
// a requested stop throws directly.
struct DeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using OpenDevice = std::unique_ptr<hid_device, DeviceCloser>;

// Frees the whole linked list, including the strings its entries point to, so anything needed
// later must be copied out first.
struct EnumerationFree {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

// Copies at most 254 characters, which leaves the last zero of the fill as terminator however long
// the source is. A null source gives an empty string.
void copyWide(const wchar_t* source, std::array<wchar_t, FlashDeviceInfo::stringCapacity>& target)
{
    target.fill(L'\0');
    if (source)
        std::wcsncpy(target.data(), source, target.size() - 1);
}

std::string modelText(HIDFlasher::Model model)
{
    return std::string(FlashModel::name(model));
}

} // namespace

HIDFlasher::HIDFlasher(
    std::chrono::milliseconds startReplyTimeout, std::chrono::milliseconds packetReplyTimeout)
    : startReplyTimeout_(startReplyTimeout)
    , packetReplyTimeout_(packetReplyTimeout)
{
}

HIDFlasher::~HIDFlasher() = default;

void HIDFlasher::flashFromFile(const std::string& path, Model model)
{
    const auto cantLoadFile = [&path] {
        return std::runtime_error("HIDFlasher::flashFromFile Can't load file! \"" + path + "\"");
    };
    // A directory or device node opens for reading on Linux but has no size to read; refuse it as
    // unloadable rather than asking for an absurd buffer.
    std::error_code error;
    // The error_code overload does not throw, so a missing or unreachable path ends in the same
    // message as a directory.
    if (!std::filesystem::is_regular_file(path, error))
        throw cantLoadFile();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw cantLoadFile();
    file.seekg(0, std::ios::end);
    // tellg gives -1 on failure, so the test for size <= 0 covers an unreadable size as well as an
    // empty file.
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size <= 0)
        throw std::runtime_error("HIDFlasher::flashFromFile Can't load binary to memory.");
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(image.data()), size);
    // A file that shrank while being read would flash a cut image: only a whole read counts.
    if (file.gcount() != size)
        throw std::runtime_error("HIDFlasher::flashFromFile Can't load binary to memory.");
    file.close();
    flashPayload(image, model);
}

void HIDFlasher::flashFromData(const std::uint8_t* data, std::size_t dataSize, Model model)
{
    if (!data || dataSize == 0)
        throw std::invalid_argument("HIDFlasher::flashFromData data and/or dataSize is incorrect");
    flashPayload(std::vector<std::uint8_t>(data, data + dataSize), model);
}

void HIDFlasher::flashBundled(std::span<const std::uint8_t> image, Model model)
{
    // Tested here because flashFromData would reject an empty image with a message that names
    // neither the model nor the way out.
    if (image.empty())
        throw std::runtime_error("HIDFlasher::flashBundled This build carries no firmware image for the "
            + modelText(model) + "; update it from a firmware file instead.");
    flashFromData(image.data(), image.size(), model);
}

void HIDFlasher::flashPayload(const std::vector<std::uint8_t>& image, Model model)
{
    // A stop asked for during this update must not outlive it.
    struct StopReset {
        // Cleared on every exit, by return or by exception. Nothing clears it on entry, so a stop
        // requested just before the update starts still counts.
        std::atomic<bool>& flag;
        ~StopReset() { flag = false; }
    } stopReset { stopRequested_ };

    // Both sides of the later comparison are normal-mode values, so the caller may name the model
    // by either of its values.
    const auto expected = FlashModel::normalise(model);
    if (!expected)
        throw std::invalid_argument("HIDFlasher::flashPayload No amplifier model named for the image");
    // A data packet that does not fit the packet would be cut and the amplifier sent a corrupt
    // image; its length must also fit its one length byte.
    if (maxUpdateDataSize_ == 0 || maxUpdateDataSize_ > 0xFF
        || FlashPacket::dataHeaderSize + maxUpdateDataSize_ > maxPacketSize_)
        throw std::invalid_argument("HIDFlasher::flashPayload Data size " + std::to_string(maxUpdateDataSize_)
            + " does not fit packets of " + std::to_string(maxPacketSize_) + " bytes");

    clearReadBuffer();
    // Must run before the prefix is computed, because the search can change headerSizeInBytes_.
    const FlashDeviceInfo info = updateDevicePID();
    if (info.productId == FlashDeviceInfo::notFound)
        throw std::runtime_error("HIDFlasher::flashPayload No Talsen product found in attached HID devices.");
    const auto found = FlashModel::forUpdateProductId(info.productId);
    if (!found)
        throw std::runtime_error("HIDFlasher::flashPayload Device Not In Flash Mode");
    if (*found != *expected)
        throw std::runtime_error("HIDFlasher::flashPayload The attached amplifier is a " + modelText(*found)
            + ", not the " + modelText(*expected) + " this image is for; nothing was written.");

    // The prefix is skipped, not sent: the payload starts after the optional MD5 and the header.
    // An image no longer than the prefix is refused, so there is at least one chunk.
    const std::size_t prefix = (hasMD5_ ? md5Size : 0) + headerSizeInBytes_;
    if (image.size() <= prefix)
        throw std::invalid_argument("HIDFlasher::flashPayload Image of " + std::to_string(image.size())
            + " bytes holds nothing after its " + std::to_string(prefix) + "-byte prefix");

    // The null serial number opens the first device with these ids. The handle is closed on every
    // way out of this method.
    OpenDevice device(hid_open(info.vendorId, info.productId, nullptr));
    if (!device)
        throw std::runtime_error("HIDFlasher::flashPayload Failed to open device!");
    hid_set_nonblocking(device.get(), 1);

    std::vector<std::uint8_t> payload(image.begin() + static_cast<std::ptrdiff_t>(prefix), image.end());
    // Integer ceiling: the same length as rounding the double quotient up, without its precision limit.
    const std::size_t chunkCount = (payload.size() + maxUpdateDataSize_ - 1) / maxUpdateDataSize_;
    // The last chunk is filled with zeros, so each data packet carries the same length. With a
    // data size of 56, for example, 130 payload bytes give (130 + 55) / 56 = 3 chunks and are
    // padded to 168 bytes.
    padVecToLength(payload, chunkCount * maxUpdateDataSize_);
    std::vector<std::vector<std::uint8_t>> chunks;
    chunks.reserve(chunkCount);
    for (std::size_t offset = 0; offset < payload.size(); offset += maxUpdateDataSize_)
        chunks.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(offset),
            payload.begin() + static_cast<std::ptrdiff_t>(offset + maxUpdateDataSize_));

    // Last chance to stop before anything is sent to the amplifier.
    throwIfStopRequested(0, chunks.size());
    if (!sendStartMessage(device.get()))
        throw std::runtime_error("HIDFlasher::flashPayload Failed to send start message!");
    // Progress starts only once the amplifier has accepted the start packet.
    updateProgress(0.0f);
    if (!sendChunkMessages(device.get(), chunks))
        throw std::runtime_error("HIDFlasher::flashPayload Failed to send chunk messages!");
    if (!sendEndMessage(device.get()))
        throw std::runtime_error("HIDFlasher::flashPayload Failed to send end message!");
}

void HIDFlasher::requestStop()
{
    // Only sets the flag; the update notices it before its next data packet. A request that
    // arrives after the last data packet has gone out no longer stops it, and the end packet is
    // still sent.
    stopRequested_ = true;
}

FlashDeviceInfo HIDFlasher::updateDevicePID()
{
    FlashDeviceInfo info;
    // Product id 0 matches every product of this vendor, so amplifiers in normal mode are listed
    // too and are told apart later by their id.
    const std::unique_ptr<hid_device_info, EnumerationFree> list(hid_enumerate(maker_vendor_id(), 0));
    if (!list)
        return info;
    // Only the first device listed counts, so that the flasher never picks among several.
    const hid_device_info& first = *list;
    // The string pointer can be null when the device reports none, so it is tested before the
    // comparison.
    if (first.product_string && other_line_product_string() == first.product_string)
        headerSizeInBytes_ = otherLineHeaderSize;
    info.productId = first.product_id;
    info.vendorId = first.vendor_id;
    copyWide(first.manufacturer_string, info.manufacturerString);
    copyWide(first.serial_number, info.serialNumber);
    copyWide(first.product_string, info.productString);
    return info;
}

bool HIDFlasher::foundDevice()
{
    return updateDevicePID().productId != FlashDeviceInfo::notFound;
}

void HIDFlasher::updateProgress(float value)
{
    if (progressCallback)
        progressCallback(value);
}

bool HIDFlasher::sendStartMessage(hid_device* device)
{
    // The reply is awaited only if the whole packet was written. The start packet has its own
    // timeout, separate from the one for data and end packets.
    return writePacket(device, FlashPacket::start(maxPacketSize_))
        && verifyAcknowledgement(device, toMs(startReplyTimeout_), "start");
}

bool HIDFlasher::sendChunkMessages(hid_device* device, const std::vector<std::vector<std::uint8_t>>& chunks)
{
    std::uint8_t sequence = 0;
    std::size_t written = 0;
    for (const auto& chunk : chunks) {
        // Between two packets is the only place a stop may land: the amplifier has answered the
        // last packet and waits for the next.
        throwIfStopRequested(written, chunks.size());
        if (!writePacket(device, FlashPacket::data(sequence, chunk, maxPacketSize_)))
            return false;
        ++sequence; // wraps from 255 to 0
        ++written;
        // Reported after the write and before the reply: the first of four chunks gives 0.25, and
        // 1.0 comes before the last reply and the end packet, so it does not mean the update has
        // succeeded.
        updateProgress(static_cast<float>(written) / static_cast<float>(chunks.size()));
        clearReadBuffer();
        if (!verifyAcknowledgement(device, toMs(packetReplyTimeout_), "data"))
            return false;
    }
    return true;
}

bool HIDFlasher::sendEndMessage(hid_device* device)
{
    return writePacket(device, FlashPacket::end(maxPacketSize_))
        && verifyAcknowledgement(device, toMs(packetReplyTimeout_), "end");
}

bool HIDFlasher::verifyAcknowledgement(hid_device* device, int timeoutMs, const char* what)
{
    (void)what;
    // The cleared status byte equals the accepted value 0x00, so a read that times out must be
    // recognized by its byte count, which isAccepted checks.
    clearReadBuffer();
    // Reading starts at buffer index 1, so the status, index 2 of the reply, lands at index 3 of
    // the buffer. The subspan below applies the same shift.
    const int received = hid_read_timeout(device, replyBuffer_.data() + 1, FlashPacket::replySize, timeoutMs);
    return FlashPacket::isAccepted(std::span(replyBuffer_).subspan(1, FlashPacket::replySize), received);
}

void HIDFlasher::clearReadBuffer()
{
    std::fill(replyBuffer_.begin() + 1, replyBuffer_.end(), std::uint8_t { 0 });
}

void HIDFlasher::padVecToLength(std::vector<std::uint8_t>& bytes, std::size_t length)
{
    // Only ever lengthens; bytes already at or beyond the length stay as they are.
    if (bytes.size() < length)
        bytes.resize(length, 0x00);
}

void HIDFlasher::appendByteArray(std::vector<std::uint8_t>& target, const std::vector<std::uint8_t>& source)
{
    target.insert(target.end(), source.begin(), source.end());
}

// hid_write returns -1 on error, which never equals a packet size, so one comparison covers both
// failures.
bool HIDFlasher::writePacket(hid_device* device, const std::vector<std::uint8_t>& packet)
{
    // A short write leaves part of the packet unsent, which is no more written than a failed one.
    return hid_write(device, packet.data(), packet.size()) == static_cast<int>(packet.size());
}

void HIDFlasher::throwIfStopRequested(std::size_t packetsWritten, std::size_t totalPackets)
{
    if (stopRequested_)
        throw FlashStopped(packetsWritten, totalPackets);
}

int HIDFlasher::toMs(std::chrono::milliseconds timeout)
{
    // hid_read_timeout waits without limit on -1, so negative timeouts become 0, and the upper
    // bound keeps the cast within int. For example, -5 ms gives 0.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 0x7FFFFFFF));
}

} // namespace qoru
