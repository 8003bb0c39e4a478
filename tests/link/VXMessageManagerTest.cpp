// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkTestSupport.h"

#include "link/TalsenMessageVXHelper.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace qoru::test {
namespace {

using namespace std::chrono_literals;

// Drives the message manager against a simulated HID device and checks chunking, heartbeats,
// retries, the receive ring, log limiting and device handling. Outgoing messages are queued or
// written directly, cut into 64-byte reports and compared with what the peer recorded; incoming
// reports are pushed to the device, polled into the ring, reassembled and then retrieved. Time
// comes from a clock the tests advance by hand, so heartbeat and logging limits are hit to the
// millisecond. The last fixture creates its managers inside the tests to cover enumeration,
// opening and destruction.
const Bytes heartbeat_report = [] {
    // The first three bytes are the report id, the chunk type and the payload length of 7; the
    // seven payload bytes follow, and resize() pads with zeros to 64.
    Bytes report { 0x00, 0x35, 0x07, 0x08, 0x00, 0xCA, 0x0C, 0x02, 0x08, 0x01 };
    report.resize(64, 0);
    return report;
}();

// Returns the payload alone, without a report header; the tests pass its length, 7, to
// inputReport() themselves.
Bytes heartbeatBytes()
{
    return serialise(*TalsenMessageVXHelper::getHeartbeatMessage(UNSOLICITED));
}

// Counts occurrences of the text anywhere in the log, not whole lines, so a timestamp or level in
// front of it does not matter.
std::size_t countLines(const std::string& log, const std::string& line)
{
    std::size_t count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

/// Concatenated payloads of written reports, checking report id, length and zero padding on the way.
Bytes payloadOf(const std::vector<Bytes>& reports)
{
    Bytes payload;
    for (const auto& report : reports) {
        // Uses EXPECT because GoogleTest's ASSERT macros only work in functions returning void.
        EXPECT_EQ(report.size(), 64u);
        EXPECT_EQ(report[0], 0x00);
        const std::size_t length = report[2];
        // A report has 64 bytes and a three-byte header, which leaves at most 61 for the payload.
        // A chunk of length 0 is not valid.
        EXPECT_TRUE(length >= 1 && length <= 61);
        EXPECT_TRUE(std::all_of(report.begin() + 3 + length, report.end(), [](auto b) { return b == 0; }));
        payload.insert(payload.end(), report.begin() + 3, report.begin() + 3 + length);
    }
    return payload;
}

using LinkWire = LinkFixture;

// One message size with the expected outcome. For a refused message, reports and lastLength are 0
// and nothing may be written.
struct WireCase {
    std::string name;
    std::size_t size;
    bool accepted;
    std::size_t reports;
    std::uint8_t lastLength;
};

class Chunking : public LinkFixture, public ::testing::WithParamInterface<WireCase> { };

TEST_P(Chunking, WritesOneReportPerChunk)
{
    const auto& c = GetParam();
    auto message = envelopeOfSize(c.size);
    ASSERT_NE(message, nullptr);
    // Serialised first, because the message is moved into the link on the next line.
    const Bytes bytes = serialise(*message);
    EXPECT_EQ(link->encodeAndSend(std::move(message)), c.accepted);
    // One step writes one chunk, so 100 steps cover the 66 of the largest message. The clock
    // stands still, so no heartbeat slips in between.
    for (int i = 0; i < 100; ++i)
        link->processMessages();

    const auto reports = peer->written();
    ASSERT_EQ(reports.size(), c.reports);
    if (!c.accepted)
        return;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // The last report is tested first, so a message that fits one report is marked 0x35 and
        // not 0x33. With three reports the types are 0x33, 0x34, 0x35.
        const std::uint8_t type = i + 1 == reports.size() ? 0x35 : i == 0 ? 0x33 : 0x34;
        EXPECT_EQ(reports[i][1], type) << "report " << i;
        EXPECT_EQ(reports[i][2], i + 1 == reports.size() ? c.lastLength : 61) << "report " << i;
    }
    EXPECT_EQ(payloadOf(reports), bytes);
}

// The sizes sit on the limits: 61 bytes just fill one report and 62 leave one byte for a second.
// 4000 is 65 full chunks, 3965 bytes, plus 35, while 4001 is refused whole.
INSTANTIATE_TEST_SUITE_P(Sizes, Chunking,
    ::testing::Values(WireCase { "OneReport", 61, true, 1, 61 }, WireCase { "TwoReports", 62, true, 2, 1 },
        WireCase { "Largest", 4000, true, 66, 35 }, WireCase { "TooLarge", 4001, false, 0, 0 }),
    [](const auto& tested) { return tested.param.name; });

TEST_F(LinkWire, HeartbeatAfterOneIdleSecondAndTrafficPostponesIt)
{
    // One millisecond short of the limit, so nothing is due yet.
    clock.advance(999ms);
    link->processMessages();
    EXPECT_EQ(peer->writtenCount(), 0u);

    clock.advance(1ms);
    link->processMessages();
    ASSERT_EQ(peer->writtenCount(), 1u);
    EXPECT_EQ(peer->written()[0], heartbeat_report);

    // The request goes out 600 ms after the heartbeat and restarts the idle second. The next
    // heartbeat is therefore due 1600 ms after the last one, not 1000.
    clock.advance(600ms);
    ASSERT_TRUE(link->encodeAndSend(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    link->processMessages();
    ASSERT_EQ(peer->writtenCount(), 2u);
    clock.advance(999ms);
    link->processMessages();
    EXPECT_EQ(peer->writtenCount(), 2u);
    clock.advance(1ms);
    link->processMessages();
    ASSERT_EQ(peer->writtenCount(), 3u);
    EXPECT_EQ(peer->written()[2], heartbeat_report);
}

/// Collects what the default logger writes while it lives.
class LogCapture {
public:
    // The ring buffer keeps the last 64 messages, so a test that logs more than that would get too
    // low a count.
    LogCapture()
        : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64))
    {
        spdlog::default_logger()->sinks().push_back(sink);
    }
    // Removes whichever sink is last, so a sink added while this object lives must be removed
    // before it goes.
    ~LogCapture() { spdlog::default_logger()->sinks().pop_back(); }

    std::size_t errors() const
    {
        // Counts only messages at exactly the error level; warnings and critical messages are left
        // out.
        std::size_t count = 0;
        for (const auto& message : sink->last_raw())
            count += message.level == spdlog::level::err ? 1 : 0;
        return count;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

TEST_F(LinkWire, RefusesWhatItCannotSend)
{
    LogCapture log;
    EXPECT_FALSE(link->encodeAndSend(std::make_unique<TalsenMessageVX>()))
        << "nothing set encodes to nothing";
    EXPECT_FALSE(link->encodeAndSend(nullptr));

    // Fills the single queue slot. The next message is refused until a send step has taken this
    // one.
    ASSERT_TRUE(link->encodeAndSend(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    EXPECT_FALSE(link->encodeAndSend(TalsenMessageVXHelper::getQASlotsRequest(true, UNSOLICITED)))
        << "one message queued and not yet taken";
    link->processMessages();
    EXPECT_TRUE(link->encodeAndSend(TalsenMessageVXHelper::getQASlotsRequest(true, UNSOLICITED)));

    ASSERT_TRUE(link->closeDevice());
    EXPECT_FALSE(link->encodeAndSend(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    // The four are the empty message, the null pointer, the second message while one was queued,
    // and the send after closing.
    EXPECT_EQ(log.errors(), 4u) << "every refusal is logged at error level";
}

struct WriteFailureCase {
    std::string name;
    std::size_t failingWrite; ///< 0 for the first chunk
    int result; ///< what the failing hid_write returns
};

class WriteFailure : public LinkFixture, public ::testing::WithParamInterface<WriteFailureCase> { };

TEST_P(WriteFailure, RetriesWithoutLosingOrRepeatingChunks)
{
    const auto& c = GetParam();
    // 132 bytes make three chunks of 61, 61 and 10, so there is a first, a middle and a last one.
    auto message = envelopeOfSize(132);
    const Bytes bytes = serialise(*message);
    ASSERT_TRUE(link->encodeAndSend(std::move(message)));

    // Sends the chunks before the failing one; with failingWrite 1, the first chunk is already out
    // when the error comes.
    for (std::size_t i = 0; i < c.failingWrite; ++i)
        link->processMessages();
    device->failNextWrites(1, c.result);
    ASSERT_FALSE(link->sendNextChunk());
    // Only a failure of the first chunk leaves the whole message in the queue slot, so only then
    // is this refusal checked.
    if (c.failingWrite == 0) {
        EXPECT_FALSE(link->encodeAndSend(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)))
            << "the failed message is still queued";
    }
    for (int i = 0; i < 10; ++i)
        link->processMessages();

    // The device counts attempts and the peer only successful writes. Three reports and four
    // attempts mean that just the failed chunk was repeated.
    EXPECT_EQ(device->writeCount(), 4u) << "three chunks and one failed write";
    const auto reports = peer->written();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0][1], 0x33);
    EXPECT_EQ(reports[1][1], 0x34);
    EXPECT_EQ(reports[2][1], 0x35);
    EXPECT_EQ(payloadOf(reports), bytes);
}

// A short count such as 10 or 40 is handled like -1: the whole chunk is written again, not just
// its remainder.
INSTANTIATE_TEST_SUITE_P(Chunks, WriteFailure,
    ::testing::Values(WriteFailureCase { "FirstChunkError", 0, -1 },
        WriteFailureCase { "FirstChunkShort", 0, 10 }, WriteFailureCase { "LaterChunkError", 1, -1 },
        WriteFailureCase { "LaterChunkShort", 1, 40 }),
    [](const auto& tested) { return tested.param.name; });

// --- The command thread's own writes and the receive thread's waits ---

using LinkEvents = LinkFixture;

TEST_F(LinkEvents, WriteMessageWritesEveryChunkAtOnce)
{
    auto message = envelopeOfSize(4000);
    const Bytes bytes = serialise(*message);
    // Unlike encodeAndSend(), this writes in the calling thread, so all 66 reports are there
    // before any send step runs.
    ASSERT_TRUE(link->writeMessage(std::move(message)));
    const auto reports = peer->written();
    ASSERT_EQ(reports.size(), 66u) << "no send step was needed";
    EXPECT_EQ(payloadOf(reports), bytes);

    link->processMessages();
    EXPECT_EQ(peer->writtenCount(), 66u) << "nothing left over for the send step";
    EXPECT_TRUE(link->writeMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    EXPECT_FALSE(link->writeMessage(std::make_unique<TalsenMessageVX>())) << "nothing set encodes to nothing";
}

TEST_F(LinkEvents, AFailedWriteIsFinishedByTheSendStepsWithoutLosingOrRepeatingChunks)
{
    auto message = envelopeOfSize(132);
    const Bytes bytes = serialise(*message);
    // The very first chunk fails, so nothing has reached the peer when writeMessage() returns.
    device->failNextWrites(1);
    EXPECT_TRUE(link->writeMessage(std::move(message))) << "taken: the send steps finish it";
    EXPECT_EQ(peer->writtenCount(), 0u);
    EXPECT_FALSE(link->writeMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)))
        << "the failed message is still queued";

    EXPECT_EQ(link->awaitInput(1s), LinkInput::Nothing) << "a message to finish shortens the wait";
    // Two steps write two of the three chunks, which puts the refusal below in the middle of the
    // message.
    link->serviceMessages();
    link->serviceMessages();
    EXPECT_FALSE(link->writeMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)))
        << "refused while the message is still in progress";
    link->serviceMessages();
    ASSERT_EQ(peer->writtenCount(), 3u);
    EXPECT_EQ(payloadOf(peer->written()), bytes);
}

TEST_F(LinkEvents, TheHeartbeatFallsDueAtTheEndOfTheWait)
{
    clock.advance(999ms);
    EXPECT_EQ(link->awaitInput(0ms), LinkInput::Nothing);
    link->serviceMessages();
    EXPECT_EQ(peer->writtenCount(), 0u);

    // Completes the idle second on the test clock, so the wait below has to return for the
    // heartbeat, not for input.
    clock.advance(1ms);
    // Due now: the wait does not block, although it may last ten seconds.
    EXPECT_EQ(link->awaitInput(10s), LinkInput::Nothing);
    link->serviceMessages();
    ASSERT_EQ(peer->writtenCount(), 1u);
    EXPECT_EQ(peer->written()[0], heartbeat_report);

    clock.advance(600ms);
    ASSERT_TRUE(link->writeMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    // By now 1599 ms have passed since the heartbeat but only 999 since the command's write, so a
    // heartbeat here would mean that the write was not counted as traffic.
    clock.advance(999ms);
    link->serviceMessages();
    EXPECT_EQ(peer->writtenCount(), 2u) << "the command's write postponed the heartbeat";
}

TEST_F(LinkEvents, AWaitFillsTheRingAndLeavesTheRestWithTheDevice)
{
    // More reports than the ring holds: 76 are taken and 100 - 76 = 24 remain with the device.
    for (int i = 0; i < 100; ++i)
        push(inputReport(0x35, 7, heartbeatBytes()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(link->awaitInput(1s), LinkInput::Reports);
    EXPECT_EQ(device->pendingInputReports(), 24u) << "76 chunks in the ring, the rest left pending";

    int received = 0;
    // Each round refills the ring without blocking, then processes and retrieves at most one
    // message. The bound of 200 rounds ends the test if messages go missing.
    for (int i = 0; i < 200 && received < 100; ++i) {
        link->awaitInput(0ms);
        link->serviceMessages();
        if (link->isMsgWaiting() && link->retrieveDecodedMessage())
            ++received;
    }
    EXPECT_EQ(received, 100) << "nothing was dropped";
    // A dropped chunk would be logged, so an empty log confirms the count.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(link->awaitInput(0ms), LinkInput::Nothing);
}

TEST_F(LinkEvents, AnUnpluggedDeviceFailsTheWaitAtOnce)
{
    device->unplug();
    testing::internal::CaptureStderr();
    // The limit of ten seconds must not be used up: the error ends the wait, unlike a plain
    // timeout, which gives Nothing.
    EXPECT_EQ(link->awaitInput(10s), LinkInput::Error);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "(qoru::TalsenHIDReceiver::receive()) Error during receive."), 1u);
}

// An unplugged amplifier fails every write of the message that waits: the two lines of a failed send
// step appear once a second, not once per step.
TEST_F(LinkEvents, FailedSendStepsAfterUnplugAreLoggedOncePerSecond)
{
    // Accepted while the device is still plugged in, so there is a message whose writes can fail
    // afterwards.
    ASSERT_TRUE(link->encodeAndSend(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    device->unplug();
    testing::internal::CaptureStderr();
    // The steps run at 0 to 2499 ms and the lines appear at 0, 1000 and 2000 ms, hence three. Both
    // kinds of send step run each millisecond and share the limit.
    for (int i = 0; i < 2500; ++i) {
        link->processMessages();
        link->serviceMessages();
        clock.advance(1ms);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "(qoru::VXMessageManager::processMessages()) Sending failed."), 3u);
    EXPECT_EQ(
        countLines(log, "(qoru::VXMessageManager::attemptBeginMessageSend()) TalsenHIDSender.send() failed."),
        3u);
}

using LinkReceive = LinkFixture;

TEST_F(LinkReceive, ReassemblesAndParsesAMessageOfSeveralReports)
{
    // 300 bytes exceed the 61 that one report carries, so the parts have to be joined again in
    // order.
    auto sent = envelopeOfSize(300, 'q');
    const Bytes bytes = serialise(*sent);
    for (const auto& report : reportsFor(bytes))
        push(report);
    ASSERT_TRUE(pumpUntilWaiting());
    const auto message = link->retrieveDecodedMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->loopbacktest().data(), sent->loopbacktest().data());
    // Retrieving the message clears the waiting flag, which frees the place for the next one.
    EXPECT_FALSE(link->isMsgWaiting());
}

TEST_F(LinkReceive, AWaitingMessageHoldsLaterChunksInTheRing)
{
    push(inputReport(0x35, 7, heartbeatBytes()));
    const Bytes second = serialise(*TalsenMessageVXHelper::getUsbGainStatus(-3.0f, IS_LAST_ACK));
    push(inputReport(0x35, static_cast<std::uint8_t>(second.size()), second));
    link->pollHIDDevice();
    link->pollHIDDevice();
    // Runs more steps than needed on purpose: as long as the first message is not retrieved, the
    // second must neither replace it nor be lost.
    for (int i = 0; i < 5; ++i)
        link->processMessages();

    auto first = link->retrieveDecodedMessage();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->has_heartbeat());
    // A single step is enough now, because the second chunk was already in the ring.
    link->processMessages();
    auto next = link->retrieveDecodedMessage();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->usbgainstatus().valuedb(), -3.0f);
}

TEST_F(LinkReceive, UnparseableMessageIsDroppedAndTheNextOneArrives)
{
    // The required response type is left out, so the bytes arrive intact but cannot be parsed.
    TalsenMessageVX noResponseType;
    noResponseType.mutable_heartbeat()->set_dummyfield(true);
    const Bytes broken = serialise(noResponseType);
    push(inputReport(0x35, static_cast<std::uint8_t>(broken.size()), broken));
    push(inputReport(0x35, 7, heartbeatBytes()));

    // Waiting means that all chunks have arrived, not that they parse; the failure only shows when
    // the message is retrieved.
    ASSERT_TRUE(pumpUntilWaiting());
    EXPECT_EQ(link->retrieveDecodedMessage(), nullptr);
    // The flag must be cleared after a failed parse too, or the broken message would block those
    // behind it.
    EXPECT_FALSE(link->isMsgWaiting());
    ASSERT_TRUE(pumpUntilWaiting());
    const auto message = link->retrieveDecodedMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->has_heartbeat());
}

TEST_F(LinkReceive, FloodPastTheRingIsDroppedAndTheLinkRecovers)
{
    for (int i = 0; i < 80; ++i)
        push(inputReport(0x35, 7, heartbeatBytes()));
    testing::internal::CaptureStderr();
    // Each poll takes one report, and without processing in between nothing leaves the ring. Polls
    // 77 to 80 find it full, which gives the four log lines.
    for (int i = 0; i < 80; ++i)
        link->pollHIDDevice();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log,
                  "(qoru::TalsenHIDReceiver::queueMessage()) Tried to queue a chunk when the queue is full."),
        4u);

    int received = 0;
    for (int i = 0; i < 200; ++i) {
        link->processMessages();
        if (link->isMsgWaiting() && link->retrieveDecodedMessage())
            ++received;
    }
    EXPECT_EQ(received, 76);

    // One more message after the flood shows that the full ring left no lasting damage.
    push(inputReport(0x35, 7, heartbeatBytes()));
    ASSERT_TRUE(pumpUntilWaiting());
    EXPECT_NE(link->retrieveDecodedMessage(), nullptr);
}

TEST_F(LinkReceive, ReadErrorsAfterUnplugAreLoggedOncePerSecond)
{
    device->unplug();
    testing::internal::CaptureStderr();
    // Polls run at 0 to 2499 ms and the line appears at 0, 1000 and 2000 ms, so 2500 failed reads
    // give three lines.
    for (int i = 0; i < 2500; ++i) {
        link->pollHIDDevice();
        clock.advance(1ms);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "(qoru::TalsenHIDReceiver::receive()) Error during receive."), 3u);
}

TEST_F(LinkReceive, DrainingDiscardsPendingReportsButKeepsTheRing)
{
    push(inputReport(0x35, 7, heartbeatBytes()));
    // Moves the first report into the ring, while the five pushed next stay with the device.
    // Draining must tell the two apart.
    link->pollHIDDevice();
    for (int i = 0; i < 5; ++i)
        push(inputReport(0x35, 7, heartbeatBytes()));

    link->consumeOldMessages();
    EXPECT_EQ(device->pendingInputReports(), 0u);
    link->processMessages();
    ASSERT_TRUE(link->isMsgWaiting()) << "the chunk already in the ring survives draining";
    EXPECT_NE(link->retrieveDecodedMessage(), nullptr);

    push(inputReport(0x35, 7, heartbeatBytes()));
    // The first read of the drain fails, which ends it at once instead of retrying: one log line,
    // and the report is still pending.
    device->failNextReads(1);
    testing::internal::CaptureStderr();
    link->consumeOldMessages();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "Read error occurred while consuming old messages."), 1u);
    EXPECT_EQ(device->pendingInputReports(), 1u);
}

TEST_F(LinkReceive, ClosingClearsEverything)
{
    // A first chunk filled with ones, followed by an end chunk. After both polls and one
    // processing step, one is a partial message and the other still lies in the ring.
    push(inputReport(0x33, 61, Bytes(61, 1)));
    push(inputReport(0x35, 7, heartbeatBytes()));
    link->pollHIDDevice();
    link->pollHIDDevice();
    link->processMessages();

    ASSERT_TRUE(link->closeDevice());
    EXPECT_FALSE(link->isDeviceOpen());
    EXPECT_FALSE(link->isMsgWaiting());
    // Closing a device that is not open is harmless and reports false.
    EXPECT_FALSE(link->closeDevice());
    EXPECT_EQ(link->retrieveDecodedMessage(), nullptr);

    // Reopened, the old partial message and ring are gone: a lone end chunk is a whole message.
    ASSERT_TRUE(link->openDevice({ 2, 0x37 }));
    // If the 61 old bytes had survived, this payload would be appended to them and the result
    // would not parse as a heartbeat.
    push(inputReport(0x35, 7, heartbeatBytes()));
    ASSERT_TRUE(pumpUntilWaiting());
    EXPECT_NE(link->retrieveDecodedMessage(), nullptr);
}

// Has no ready-made link, unlike the other fixtures: each test creates its own manager, which is
// destroyed before TearDown() resets the registry.
class LinkDevices : public ::testing::Test {
protected:
    void TearDown() override { sim::SimHidRegistry::instance().reset(); }

    std::shared_ptr<sim::SimHidDevice> attach(std::uint16_t vendor, std::uint16_t product,
        std::shared_ptr<sim::SimHidPeer> peer = nullptr, std::wstring name = L"Amp")
    {
        // Gives each device a peer of its own unless the test wants to inspect one.
        if (!peer)
            peer = std::make_shared<sim::RecordingHidPeer>();
        return sim::SimHidRegistry::instance().attach(
            { vendor, product, std::move(name), L"", L"", "", 0 }, peer);
    }

    void SetUp() override { sim::SimHidRegistry::instance().reset(); }
};

TEST_F(LinkDevices, ListsOnlyKnownProductsOfTheMaker)
{
    const std::uint16_t maker = maker_vendor_id();
    attach(maker, 0x46);
    // XOR with a nonzero value always changes the id, so this is another vendor whatever the
    // maker's id is. Its product id is a known one, which shows that the vendor is checked too.
    attach(static_cast<std::uint16_t>(maker ^ 0x1111), 0x37);
    attach(maker, 0x99);
    attach(maker, 0x33);

    VXMessageManager link;
    const auto devices = link.enumerateDevices();
    // Of four devices, the other vendor's and the unknown product 0x99 are left out. The rest keep
    // the order of attachment, 0x46 before 0x33.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].deviceType, 8);
    EXPECT_EQ(devices[0].productId, 0x46);
    EXPECT_EQ(devices[1].deviceType, 1);
    EXPECT_EQ(devices[1].productId, 0x33);
}

TEST_F(LinkDevices, OpensTheFirstOfTwoAndRefusesASecondOpen)
{
    auto first = std::make_shared<sim::RecordingHidPeer>();
    auto second = std::make_shared<sim::RecordingHidPeer>();
    attach(maker_vendor_id(), 0x36, first);
    attach(maker_vendor_id(), 0x36, second);

    VXMessageManager link;
    ASSERT_TRUE(link.openDevice({ 6, 0x36 }));
    EXPECT_EQ(first->opens(), 1);
    // Both devices have the same ids, so only the peers can show which one was opened.
    EXPECT_EQ(second->opens(), 0);
    EXPECT_FALSE(link.openDevice({ 6, 0x36 }));
    EXPECT_TRUE(link.closeDevice());
    EXPECT_EQ(first->closes(), 1);
}

TEST_F(LinkDevices, OpenFailsForARefusingOrMissingDevice)
{
    auto device = attach(maker_vendor_id(), 0x38);
    // The device is still listed but cannot be opened, whereas the second attempt names a product
    // that was never attached.
    device->refuseOpens(true);
    VXMessageManager link;
    EXPECT_FALSE(link.openDevice({ 4, 0x38 }));
    EXPECT_FALSE(link.openDevice({ 8, 0x46 }));
    EXPECT_FALSE(link.isDeviceOpen());
}

TEST_F(LinkDevices, ProductStringInUtf8)
{
    // Mixes characters that take two, three and four bytes in UTF-8, so a limit counted in bytes
    // would cut the text earlier than one counted in wide characters.
    attach(maker_vendor_id(), 0x37, nullptr,
        L"Brantor VX25 \u00dc\u20ac \U0001F3B8 and a long tail past the buffer");
    VXMessageManager link;
    // Without an open device the caller gets this fixed text, not an empty string.
    EXPECT_EQ(link.getDeviceString(), "Device is not open.");
    ASSERT_TRUE(link.openDevice({ 2, 0x37 }));
    // 31 wide characters fit the 32-character buffer.
    EXPECT_EQ(link.getDeviceString(), "Brantor VX25 \u00dc\u20ac \U0001F3B8 and a long ta");
    link.closeDevice();
}

TEST_F(LinkDevices, DestructionEndsTheHidLibrary)
{
    {
        // The inner scope ends the manager's life before the check. No device was opened, so the
        // exit call does not depend on one.
        VXMessageManager link;
    }
    EXPECT_EQ(sim::SimHidRegistry::instance().exitCalls(), 1);
}

} // namespace
} // namespace qoru::test
