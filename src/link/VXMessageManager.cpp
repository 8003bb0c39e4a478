// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/VXMessageManager.h"

#include "link/ChunkCutter.h"
#include "link/LinkDiagnostic.h"
#include "link/MakerVendorId.h"
#include "link/TalsenMessageVXHelper.h"

#include "TalsenMessageVX.pb.h"

#include <hidapi.h>
#include <spdlog/spdlog.h>

#include <array>
#include <thread>

namespace qoru {

namespace {

constexpr int drain_timeout_ms = 0;
constexpr std::chrono::milliseconds drain_pause { 1 };
constexpr std::size_t product_string_chars = 32;

/// Wide characters from hidapi are Unicode code points; invalid ones become U+FFFD.
std::string toUtf8(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text) {
        auto cp = static_cast<std::uint32_t>(*text);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace

VXMessageManager::VXMessageManager(std::chrono::nanoseconds interval, LinkClock linkClock)
    : clock(std::move(linkClock))
    , lastSendTime(link_now(clock))
    , heartbeatInterval(interval)
    , sendChunkPtr(std::make_shared<std::vector<std::uint8_t>>(chunk_limits::chunk_size, 0))
    , receiver(clock)
{
    hid_init();
}

VXMessageManager::~VXMessageManager()
{
    hid_exit();
}

std::vector<VXDeviceInfo> VXMessageManager::enumerateDevices() const
{
    std::vector<VXDeviceInfo> found;
    const std::uint16_t vendorId = maker_vendor_id();
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* entry = all; entry; entry = entry->next) {
        // Other makers use the same small product ids: only the maker's vendor id counts.
        if (entry->vendor_id != vendorId)
            continue;
        if (const auto type = device_type_for_product_id(entry->product_id))
            found.push_back({ *type, entry->product_id });
    }
    hid_free_enumeration(all);
    return found;
}

bool VXMessageManager::openDevice(VXDeviceInfo info)
{
    std::lock_guard lock(linkMutex);
    if (device) {
        link_diagnostic("(qoru::VXMessageManager::openDevice()) A device is already open.");
        return false;
    }
    if (info.productId < 0 || info.productId > 0xFFFF)
        return false;
    device = hid_open(maker_vendor_id(), static_cast<unsigned short>(info.productId), nullptr);
    if (!device)
        return false;
    lastSendTime = link_now(clock);
    return true;
}

bool VXMessageManager::closeDevice()
{
    std::lock_guard lock(linkMutex);
    if (!device)
        return false;
    clearMessageDataLocked();
    hid_close(device);
    device = nullptr;
    return true;
}

bool VXMessageManager::isDeviceOpen() const
{
    std::lock_guard lock(linkMutex);
    return device != nullptr;
}

void VXMessageManager::clearMessageData()
{
    std::lock_guard lock(linkMutex);
    clearMessageDataLocked();
}

void VXMessageManager::clearMessageDataLocked()
{
    messageSendQueue.clear();
    sendMessagePtr.reset();
    bytesSent = 0;
    sending = false;
    receiver.clearQueue();
    reassembler.clear();
}

void VXMessageManager::consumeOldMessages()
{
    std::lock_guard lock(linkMutex);
    if (!device)
        return;
    std::this_thread::sleep_for(drain_pause);
    std::array<std::uint8_t, chunk_limits::report_size> scratch {};
    for (;;) {
        const int read = hid_read_timeout(device, scratch.data(), scratch.size(), drain_timeout_ms);
        if (read == 0)
            return;
        if (read < 0) {
            link_diagnostic(
                "(qoru::VXMessageManager::consumeOldMessages()) Read error occurred while consuming old "
                "messages.");
            return;
        }
    }
}

std::string VXMessageManager::getDeviceString() const
{
    std::lock_guard lock(linkMutex);
    if (!device) {
        link_diagnostic(
            "(qoru::VXMessageManager::getDeviceString()) Tried to get string from non-opened device.");
        return "Device is not open.";
    }
    std::array<wchar_t, product_string_chars> text {};
    if (hid_get_product_string(device, text.data(), text.size()) != 0)
        return {};
    text.back() = L'\0';
    return toUtf8(text.data());
}

bool VXMessageManager::encodeAndSend(std::unique_ptr<TalsenMessageVX> message)
{
    std::lock_guard lock(linkMutex);
    return encodeAndSendLocked(std::move(message));
}

bool VXMessageManager::encodeAndSendLocked(std::unique_ptr<TalsenMessageVX> message)
{
    if (!device) {
        SPDLOG_ERROR("VXMessageManager::encodeAndSend refused a message: no device is open");
        return false;
    }
    if (!messageSendQueue.empty()) {
        SPDLOG_ERROR("VXMessageManager::encodeAndSend refused a message: another one is still queued");
        return false;
    }
    auto bytes = encoder.encodeMessage(std::move(message));
    if (!bytes || bytes->empty()) {
        SPDLOG_ERROR("VXMessageManager::encodeAndSend refused a message: it could not be encoded");
        return false;
    }
    messageSendQueue.push_back(std::move(bytes));
    return true;
}

void VXMessageManager::processMessages()
{
    std::lock_guard lock(linkMutex);
    if (!device) {
        link_diagnostic("(qoru::VXMessageManager::processMessages()) Device is NULL. Returning immediately.");
        return;
    }
    if (!sendStepLocked()) {
        link_diagnostic("(qoru::VXMessageManager::processMessages()) Sending failed.");
        return;
    }
    if (!receiveNextChunk())
        link_diagnostic("(qoru::VXMessageManager::processMessages()) Receiving failed.");
}

bool VXMessageManager::sendNextChunk()
{
    std::lock_guard lock(linkMutex);
    return sendStepLocked();
}

bool VXMessageManager::sendStepLocked()
{
    return sending ? continueMessageSend() : attemptBeginMessageSend();
}

bool VXMessageManager::writeChunkAt(std::size_t offset, ChunkType& type, std::uint8_t& length)
{
    const auto header = ChunkCutter::cut(*sendMessagePtr, offset,
        std::span<std::uint8_t, chunk_limits::chunk_size>(sendChunkPtr->data(), chunk_limits::chunk_size));
    type = header.type;
    length = header.length;
    return sender.send(device, sendChunkPtr);
}

bool VXMessageManager::attemptBeginMessageSend()
{
    if (messageSendQueue.empty()) {
        const auto idle
            = std::chrono::duration_cast<std::chrono::milliseconds>(link_now(clock) - lastSendTime);
        if (idle < heartbeatInterval)
            return true;
        if (!encodeAndSendLocked(TalsenMessageVXHelper::getHeartbeatMessage(ResponseType::UNSOLICITED)))
            return true;
    }

    sendMessagePtr = std::move(messageSendQueue.front());
    messageSendQueue.pop_front();

    const std::size_t n = sendMessagePtr ? sendMessagePtr->size() : 0;
    if (n == 0 || n > chunk_limits::max_message) {
        link_diagnostic(
            "(qoru::VXMessageManager::attemptBeginMessageSend()) Tried to send too large of a message.");
        sendMessagePtr.reset();
        return false;
    }

    bytesSent = 0;
    ChunkType type {};
    std::uint8_t length = 0;
    if (!writeChunkAt(0, type, length)) {
        link_diagnostic("(qoru::VXMessageManager::attemptBeginMessageSend()) TalsenHIDSender.send() failed.");
        // The whole message goes again from its first byte at the next step.
        messageSendQueue.push_front(std::move(sendMessagePtr));
        sending = false;
        return false;
    }
    bytesSent = length;
    sending = type == ChunkType::MessageBegin;
    lastSendTime = link_now(clock);
    return true;
}

bool VXMessageManager::continueMessageSend()
{
    ChunkType type {};
    std::uint8_t length = 0;
    if (!writeChunkAt(bytesSent, type, length)) {
        // Progress is kept: the next step writes this same chunk again.
        link_diagnostic("(qoru::VXMessageManager::continueMessageSend()) TalsenHIDSender.send() failed.");
        return false;
    }
    bytesSent = static_cast<std::uint16_t>(bytesSent + length);
    lastSendTime = link_now(clock);
    if (type == ChunkType::MessageEnd) {
        sending = false;
        sendMessagePtr.reset();
        bytesSent = 0;
    }
    return true;
}

bool VXMessageManager::receiveNextChunk()
{
    // Chunks stay in the ring until the waiting message has been retrieved.
    if (reassembler.isMessageWaiting())
        return true;
    const auto chunk = receiver.receive();
    if (!chunk)
        return true;
    return reassembler.accept(*chunk);
}

void VXMessageManager::pollHIDDevice()
{
    std::lock_guard lock(linkMutex);
    receiver.pollAndQueueChunk(device);
}

bool VXMessageManager::isMsgWaiting() const
{
    std::lock_guard lock(linkMutex);
    return reassembler.isMessageWaiting();
}

std::unique_ptr<TalsenMessageVX> VXMessageManager::retrieveDecodedMessage()
{
    std::lock_guard lock(linkMutex);
    if (!device)
        return nullptr;
    if (!reassembler.isMessageWaiting()) {
        link_diagnostic(
            "(qoru::VXMessageManager::retrieveDecodedMessage()) Tried to retrieve a message while "
            "msgWaiting == false.");
        return nullptr;
    }
    auto message = decoder.decodeMessage(reassembler.takeMessage());
    if (!message)
        link_diagnostic(
            "(qoru::VXMessageManager::retrieveDecodedMessage()) Message failed to decode. Dropping "
            "message.");
    return message;
}

} // namespace qoru
