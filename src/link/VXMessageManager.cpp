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

// With a zero time-out hid_read_timeout returns at once, and its result 0 means that nothing is
// pending. That is what ends the drain loop.
constexpr int drain_timeout_ms = 0;
constexpr std::chrono::milliseconds drain_pause { 1 };
// The longest a wait for input lasts while a message waits to be finished or the handle is failing:
// the pace of the old poll, so a retry or a recovery is not held up.
constexpr std::chrono::milliseconds poll_wait { 1 };
// The count includes the terminator, so getDeviceString yields at most 31 wide characters.
constexpr std::size_t product_string_chars = 32;

/// Wide characters from hidapi are Unicode code points; invalid ones become U+FFFD.
std::string toUtf8(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text) {
        // The cast to unsigned turns a negative wchar_t into a huge number, which the range check
        // below then replaces.
        auto cp = static_cast<std::uint32_t>(*text);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits. The replacement character U+FFFD itself takes
            // this branch and becomes EF BF BD.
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
    , heartbeatInterval(interval)
    , sendChunkPtr(std::make_shared<std::vector<std::uint8_t>>(chunk_limits::chunk_size, 0))
    , receiver(clock)
{
    // Starts the idle time now. Left at zero ticks, the last send would lie at the clock's epoch
    // and the first step could find a heartbeat due at once.
    lastSendTime(link_now(clock));
    // Sender and receiver share the guard that consumeOldMessages also uses, and awaitInput reads
    // its degraded state to shorten its wait.
    sender.useGuard(&calls);
    receiver.useGuard(&calls);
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
    // Zero for both ids matches every HID device, so the loop does the filtering. The library
    // lists interfaces, so one amplifier can appear more than once; duplicates are kept.
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* entry = all; entry; entry = entry->next) {
        // Other makers use the same small product ids: only the maker's vendor id counts.
        if (entry->vendor_id != vendorId)
            continue;
        // The test is for a present value, not a non-zero one: product id 0x32 maps to type 0 and
        // is still listed.
        if (const auto type = device_type_for_product_id(entry->product_id))
            found.push_back({ *type, entry->product_id });
    }
    hid_free_enumeration(all);
    return found;
}

bool VXMessageManager::openDevice(VXDeviceInfo info)
{
    // Both sides are locked because the handle is used by both. Holding them here keeps send steps
    // and reads away until the new handle is fully set up.
    std::scoped_lock lock(writeMutex, readMutex);
    if (device) {
        link_diagnostic("(qoru::VXMessageManager::openDevice()) A device is already open.");
        return false;
    }
    // The cast below would drop the upper bits: 0x10037 would become 0x37 and open a different
    // product.
    if (info.productId < 0 || info.productId > 0xFFFF)
        return false;
    hid_device* opened = hid_open(maker_vendor_id(), static_cast<unsigned short>(info.productId), nullptr);
    if (!opened)
        return false;
    calls.reset();
    lastSendTime(link_now(clock));
    // Stored last because isDeviceOpen reads it without a lock: once it reports true, the guard
    // and the idle time have already been reset.
    device = opened;
    return true;
}

bool VXMessageManager::closeDevice()
{
    // Waits for a read in progress in awaitInput, which holds the read side for its whole wait.
    // After that nobody is using the handle that is about to be closed.
    std::scoped_lock lock(writeMutex, readMutex);
    if (!device)
        return false;
    clearMessageDataLocked();
    hid_close(device);
    device = nullptr;
    return true;
}

bool VXMessageManager::isDeviceOpen() const
{
    return device.load() != nullptr;
}

void VXMessageManager::clearMessageData()
{
    std::scoped_lock lock(writeMutex, readMutex);
    clearMessageDataLocked();
}

// The caller holds both mutexes. They are not recursive, so closeDevice must call this form;
// clearMessageData would lock them a second time.
void VXMessageManager::clearMessageDataLocked()
{
    messageSendQueue.clear();
    sendMessagePtr.reset();
    bytesSent = 0;
    sending = false;
    noteSendStateLocked();
    receiver.clearQueue();
    reassembler.clear();
}

// Call this with writeMutex held after any change to the queue or to sending. awaitInput relies on
// the flag, without that mutex, to decide whether a retry is waiting.
void VXMessageManager::noteSendStateLocked()
{
    sendPending = sending || !messageSendQueue.empty();
}

std::chrono::steady_clock::time_point VXMessageManager::lastSendTime() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastSendTicks.load()));
}

void VXMessageManager::lastSendTime(std::chrono::steady_clock::time_point when)
{
    lastSendTicks = when.time_since_epoch().count();
}

void VXMessageManager::sendDiagnostic(DiagnosticThrottle& throttle, std::string_view text)
{
    if (throttle.allow(link_now(clock)))
        link_diagnostic(text);
}

void VXMessageManager::consumeOldMessages()
{
    std::lock_guard lock(readMutex);
    hid_device* handle = device;
    if (!handle)
        return;
    // Gives reports that are still on their way a moment to arrive, since the reads below do not
    // wait.
    std::this_thread::sleep_for(drain_pause);
    std::array<std::uint8_t, chunk_limits::report_size> scratch {};
    for (;;) {
        const int read = calls.run(
            [&] { return hid_read_timeout(handle, scratch.data(), scratch.size(), drain_timeout_ms); });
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
    std::scoped_lock lock(writeMutex, readMutex);
    hid_device* handle = device;
    if (!handle) {
        link_diagnostic(
            "(qoru::VXMessageManager::getDeviceString()) Tried to get string from non-opened device.");
        return "Device is not open.";
    }
    std::array<wchar_t, product_string_chars> text {};
    if (hid_get_product_string(handle, text.data(), text.size()) != 0)
        return {};
    // A product string that fills the buffer may come without a terminator, and toUtf8 stops only
    // at one.
    text.back() = L'\0';
    return toUtf8(text.data());
}

bool VXMessageManager::encodeAndSend(std::unique_ptr<TalsenMessageVX> message)
{
    std::lock_guard lock(writeMutex);
    return encodeAndSendLocked(std::move(message));
}

// Needs writeMutex held. Only queues the bytes; a send step writes them. The envelope is gone for
// the caller on every path, because a refused one is destroyed with the parameter.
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
    noteSendStateLocked();
    return true;
}

bool VXMessageManager::writeMessage(std::unique_ptr<TalsenMessageVX> message)
{
    std::lock_guard lock(writeMutex);
    // A message whose first chunk is out has already left the queue, so the queue check in
    // encodeAndSendLocked would not notice it.
    if (sending) {
        SPDLOG_ERROR("VXMessageManager::writeMessage refused a message: another one is still being sent");
        return false;
    }
    if (!encodeAndSendLocked(std::move(message)))
        return false;
    // Every chunk in this one hold: no heartbeat and no other message can come between them. A
    // failed write leaves the message to the receive thread's send steps, which finish it.
    while (sendPending && sendStepLocked()) { }
    // The loop tests sendPending before each step, so it stops after the last chunk instead of
    // running an idle step that might add a heartbeat.
    return true;
}

// The write lock is released before the read lock is taken, so the two are never held together
// here. A failed send step skips the receive step.
void VXMessageManager::processMessages()
{
    {
        std::lock_guard lock(writeMutex);
        if (!device) {
            link_diagnostic(
                "(qoru::VXMessageManager::processMessages()) Device is NULL. Returning immediately.");
            return;
        }
        if (!sendStepLocked()) {
            sendDiagnostic(sendingFailedLog, "(qoru::VXMessageManager::processMessages()) Sending failed.");
            return;
        }
    }
    std::lock_guard lock(readMutex);
    if (!receiveNextChunk())
        link_diagnostic("(qoru::VXMessageManager::processMessages()) Receiving failed.");
}

bool VXMessageManager::sendNextChunk()
{
    std::lock_guard lock(writeMutex);
    return sendStepLocked();
}

bool VXMessageManager::sendStepLocked()
{
    const bool sent = sending ? continueMessageSend() : attemptBeginMessageSend();
    noteSendStateLocked();
    return sent;
}

// Cuts the chunk afresh from the message at each call, so a retry at the same offset produces the
// same chunk. type and length are set even when the send fails; callers advance only on true.
bool VXMessageManager::writeChunkAt(std::size_t offset, ChunkType& type, std::uint8_t& length)
{
    const auto header = ChunkCutter::cut(*sendMessagePtr, offset,
        std::span<std::uint8_t, chunk_limits::chunk_size>(sendChunkPtr->data(), chunk_limits::chunk_size));
    type = header.type;
    length = header.length;
    return sender.send(device, sendChunkPtr);
}

// True also covers having nothing to do; false means a message was dropped as empty or too long,
// or its first write failed.
bool VXMessageManager::attemptBeginMessageSend()
{
    if (messageSendQueue.empty()) {
        // The cast rounds down: with a 1 s interval, 999.6 ms of idle time counts as 999 ms and is
        // not yet due. awaitInput rounds its wait up to match.
        const auto idle
            = std::chrono::duration_cast<std::chrono::milliseconds>(link_now(clock) - lastSendTime());
        if (idle < heartbeatInterval)
            return true;
        // The heartbeat takes the normal queue, so the code below writes it within this same step.
        // A refused heartbeat is not reported as a failed send.
        if (!encodeAndSendLocked(TalsenMessageVXHelper::getHeartbeatMessage(ResponseType::UNSOLICITED)))
            return true;
    }

    sendMessagePtr = std::move(messageSendQueue.front());
    messageSendQueue.pop_front();

    const std::size_t n = sendMessagePtr ? sendMessagePtr->size() : 0;
    // Such a message is dropped rather than queued again, since repeating it could not succeed.
    // The upper limit also keeps bytesSent within its 16 bits.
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
        sendDiagnostic(beginFailedLog,
            "(qoru::VXMessageManager::attemptBeginMessageSend()) TalsenHIDSender.send() failed.");
        // The whole message goes again from its first byte at the next step.
        messageSendQueue.push_front(std::move(sendMessagePtr));
        sending = false;
        return false;
    }
    // Counts message bytes, not the size of the chunk buffer, so it is the offset at which the
    // next chunk starts.
    bytesSent = length;
    // Only MessageBegin announces further chunks. Any other type means the whole message fitted
    // into this one, and the next step may begin another.
    sending = type == ChunkType::MessageBegin;
    lastSendTime(link_now(clock));
    return true;
}

bool VXMessageManager::continueMessageSend()
{
    ChunkType type {};
    std::uint8_t length = 0;
    if (!writeChunkAt(bytesSent, type, length)) {
        // Progress is kept: the next step writes this same chunk again.
        sendDiagnostic(continueFailedLog,
            "(qoru::VXMessageManager::continueMessageSend()) TalsenHIDSender.send() failed.");
        return false;
    }
    // If 60 bytes are out and this chunk carried 40, the next one is cut at offset 100. The sum is
    // computed as int, hence the cast back.
    bytesSent = static_cast<std::uint16_t>(bytesSent + length);
    lastSendTime(link_now(clock));
    if (type == ChunkType::MessageEnd) {
        sending = false;
        sendMessagePtr.reset();
        bytesSent = 0;
    }
    return true;
}

// Needs readMutex held. False means that the reassembler rejected a chunk; an empty ring or a
// message still waiting counts as success.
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
    std::lock_guard lock(readMutex);
    receiver.pollAndQueueChunk(device);
}

LinkInput VXMessageManager::awaitInput(std::chrono::milliseconds longest)
{
    std::lock_guard lock(readMutex);
    hid_device* handle = device;
    if (!handle)
        return LinkInput::Error;
    // Noted before reading, so that chunks or a message left from an earlier round are still
    // reported when the read brings nothing new.
    const bool held = receiver.size() > 0 || reassembler.isMessageWaiting();
    if (receiver.full())
        return LinkInput::Reports;

    auto wait = std::chrono::nanoseconds(held ? std::chrono::milliseconds(0) : longest);
    if (sendPending || calls.degraded())
        wait = std::min<std::chrono::nanoseconds>(wait, poll_wait);
    // The heartbeat is written by the send step after this wait, so the wait ends when it falls due.
    wait = std::min<std::chrono::nanoseconds>(wait, lastSendTime() + heartbeatInterval - link_now(clock));
    // Rounding up matters: with 0.4 ms left, rounding down would give a zero wait and the caller
    // would spin until the heartbeat is due. An overdue heartbeat makes the wait negative, which
    // becomes zero.
    const auto waitMs
        = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, std::chrono::nanoseconds(0)));

    // Only the read side is held while this blocks, so another thread can write a message
    // meanwhile.
    const int first = receiver.pollAndQueueChunk(handle, static_cast<int>(waitMs.count()));
    if (first < 0)
        return LinkInput::Error;
    if (first == 0)
        return held ? LinkInput::Reports : LinkInput::Nothing;
    // Whatever else is pending comes along without a wait.
    while (!receiver.full() && receiver.pollAndQueueChunk(handle, 0) > 0) { }
    return LinkInput::Reports;
}

void VXMessageManager::serviceMessages()
{
    {
        // The command thread holds the write side while it writes a message: that traffic postpones
        // the heartbeat anyway, so the step is not needed and the receive thread does not wait.
        std::unique_lock lock(writeMutex, std::try_to_lock);
        if (lock.owns_lock() && device && !sendStepLocked())
            sendDiagnostic(sendingFailedLog, "(qoru::VXMessageManager::processMessages()) Sending failed.");
    }
    std::lock_guard lock(readMutex);
    // Stops at the first complete message and leaves later chunks in the ring; awaitInput then
    // returns without waiting, so they are handled on the next round. A rejected chunk is reported
    // and the loop goes on.
    while (!reassembler.isMessageWaiting() && receiver.size() > 0) {
        if (!receiveNextChunk())
            link_diagnostic("(qoru::VXMessageManager::processMessages()) Receiving failed.");
    }
}

bool VXMessageManager::isMsgWaiting() const
{
    std::lock_guard lock(readMutex);
    return reassembler.isMessageWaiting();
}

std::unique_ptr<TalsenMessageVX> VXMessageManager::retrieveDecodedMessage()
{
    std::lock_guard lock(readMutex);
    if (!device)
        return nullptr;
    if (!reassembler.isMessageWaiting()) {
        link_diagnostic(
            "(qoru::VXMessageManager::retrieveDecodedMessage()) Tried to retrieve a message while "
            "msgWaiting == false.");
        return nullptr;
    }
    // The message leaves the reassembler before it is parsed, so one that does not parse is not
    // tried again.
    auto message = decoder.decodeMessage(reassembler.takeMessage());
    if (!message)
        link_diagnostic(
            "(qoru::VXMessageManager::retrieveDecodedMessage()) Message failed to decode. Dropping "
            "message.");
    return message;
}

} // namespace qoru
