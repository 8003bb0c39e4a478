// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkTestSupport.h"

#include "hid/SimHidPeer.h"
#include "link/ChunkReassembler.h"
#include "link/ChunkType.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qoru::test {
namespace {

/// A peer that reassembles what the link writes and sends every whole message straight back.
class EchoPeer : public sim::SimHidPeer {
public:
    int onWrite(sim::SimHidDevice& device, std::span<const std::uint8_t> report) override
    {
        if (report.size() == 64 && reassembler.accept(report.subspan(1))) {
            if (auto message = reassembler.takeMessage())
                for (const auto& reply : reportsFor(*message))
                    device.pushInputReport(reply);
        }
        return static_cast<int>(report.size());
    }

private:
    ChunkReassembler reassembler; // only the writing (receive) thread touches it
};

/// Sends `rounds` loopback messages of varied sizes with `send` on this thread while a second thread
/// repeats `pass` (one receive pass over the link) and collects the echoes: each must come back whole
/// before the next is sent. `afterRound`, when given, runs after each echo with the round's index;
/// `other`, when given, gets every other message received (null for one that did not parse).
void echoRounds(VXMessageManager& link, std::size_t rounds,
    const std::function<bool(std::unique_ptr<TalsenMessageVX>)>& send, const std::function<void()>& pass,
    const std::function<void(std::size_t)>& afterRound = {},
    const std::function<void(const TalsenMessageVX*)>& other = {})
{
    std::mutex mutex;
    std::condition_variable echoed;
    std::vector<std::string> received;
    std::atomic<bool> stop { false };

    std::thread receiveThread([&] {
        while (!stop) {
            pass();
            if (!link.isMsgWaiting())
                continue;
            auto message = link.retrieveDecodedMessage();
            if (message && message->has_loopbacktest()) {
                std::lock_guard lock(mutex);
                received.push_back(message->loopbacktest().data());
                echoed.notify_all();
            } else if (other) {
                other(message.get());
            }
        }
    });

    const std::size_t sizes[] = { 10, 61, 62, 500, 3990 };
    for (std::size_t i = 0; i < rounds; ++i) {
        auto message = envelopeOfSize(sizes[i % std::size(sizes)], static_cast<char>('a' + i));
        const std::string data = message->loopbacktest().data();
        EXPECT_TRUE(send(std::move(message)));
        std::unique_lock lock(mutex);
        if (!echoed.wait_for(
                lock, deadline(std::chrono::seconds(10)), [&] { return received.size() == i + 1; })) {
            ADD_FAILURE() << "no echo in round " << i;
            break;
        }
        EXPECT_EQ(received.back(), data);
        lock.unlock();
        if (afterRound)
            afterRound(i);
    }

    stop = true;
    receiveThread.join();
}

// The command thread queues while the receive thread drives every write and read, as in a
// connected facade; run under TSan this shows the link's locks are enough.
TEST(LinkThreads, CommandAndReceiveThreadsShareTheLink)
{
    sim::SimHidRegistry::instance().reset();
    sim::SimHidRegistry::instance().attach(
        { maker_vendor_id(), 0x46, L"Brantor VX40s", L"", L"", "", 0 }, std::make_shared<EchoPeer>());
    VXMessageManager link;
    ASSERT_TRUE(link.openDevice({ 8, 0x46 }));

    echoRounds(
        link, 15, [&](auto message) { return link.encodeAndSend(std::move(message)); },
        [&] {
            link.pollHIDDevice();
            link.processMessages();
        });

    EXPECT_TRUE(link.closeDevice());
    sim::SimHidRegistry::instance().reset();
}

/// Counts the whole messages it reassembles from what the link writes, and echoes the loopback
/// tests; a heartbeat written between the chunks of a message would corrupt that message.
class CheckingEchoPeer : public sim::SimHidPeer {
public:
    int onWrite(sim::SimHidDevice& device, std::span<const std::uint8_t> report) override
    {
        std::lock_guard lock(mutex);
        if (report.size() != 64 || !reassembler.accept(report.subspan(1)))
            ++broken;
        else if (auto bytes = reassembler.takeMessage()) {
            TalsenMessageVX message;
            if (!message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())))
                ++broken;
            else if (message.has_heartbeat()) {
                ++heartbeats;
                heartbeat.notify_all();
            } else
                for (const auto& reply : reportsFor(*bytes))
                    device.pushInputReport(reply);
        }
        return static_cast<int>(report.size());
    }

    /// Waits until more than `seen` heartbeats have arrived; false when none came within `patience`.
    bool waitForHeartbeatAfter(int seen, std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex);
        return heartbeat.wait_for(lock, patience, [&] { return heartbeats > seen; });
    }

    std::mutex mutex;
    std::condition_variable heartbeat;
    ChunkReassembler reassembler;
    int heartbeats = 0;
    int broken = 0;
};

// The command thread writes its messages itself while the receive thread waits for input and sends
// a heartbeat whenever one falls due (every millisecond here): no heartbeat ever lands between the
// chunks of a message, and every echo arrives. Traffic postpones the heartbeat, so every few rounds
// the sender waits for the next one: the following message then starts while a heartbeat is soon due
// again, whatever the machine's speed.
TEST(LinkThreads, CommandWritesAndHeartbeatsNeverInterleave)
{
    sim::SimHidRegistry::instance().reset();
    const auto peer = std::make_shared<CheckingEchoPeer>();
    sim::SimHidRegistry::instance().attach(
        { maker_vendor_id(), 0x46, L"Brantor VX40s", L"", L"", "", 0 }, peer);
    VXMessageManager link(std::chrono::milliseconds(1));
    ASSERT_TRUE(link.openDevice({ 8, 0x46 }));

    echoRounds(
        link, 25, [&](auto message) { return link.writeMessage(std::move(message)); },
        [&] {
            link.awaitInput(std::chrono::milliseconds(20));
            link.serviceMessages();
        },
        [&](std::size_t round) {
            if (round % 3 != 2)
                return;
            int seen = 0;
            {
                std::lock_guard lock(peer->mutex);
                seen = peer->heartbeats;
            }
            EXPECT_TRUE(peer->waitForHeartbeatAfter(seen, std::chrono::seconds(10)))
                << "no heartbeat while the link was idle after round " << round;
        });

    EXPECT_TRUE(link.closeDevice());
    std::lock_guard lock(peer->mutex);
    EXPECT_EQ(peer->broken, 0);
    EXPECT_GT(peer->heartbeats, 0) << "the receive thread's heartbeats ran alongside";
    sim::SimHidRegistry::instance().reset();
}

/// Echoes the loopback tests it reassembles from what the link writes. At the first chunk of each
/// message of several chunks, it sends a preset of several reports of its own and holds the writing
/// thread until the receiving side has that preset (at most 10 s), so the preset arrives while the
/// link is in the middle of writing a message.
class InterruptingEchoPeer : public sim::SimHidPeer {
public:
    int onWrite(sim::SimHidDevice& device, std::span<const std::uint8_t> report) override
    {
        if (report.size() != 64 || !reassembler.accept(report.subspan(1))) {
            ++broken;
        } else if (auto bytes = reassembler.takeMessage()) {
            for (const auto& reply : reportsFor(*bytes))
                device.pushInputReport(reply);
        } else if (report[1] == static_cast<std::uint8_t>(ChunkType::MessageBegin)) {
            ++interrupted;
            const int before = ownReceived;
            for (const auto& own : reportsFor(serialise(ownReport())))
                device.pushInputReport(own);
            if (eventually([&] { return ownReceived > before; }))
                ++heldUntilReceived;
        }
        return static_cast<int>(report.size());
    }

    static TalsenMessageVX ownReport()
    {
        TalsenMessageVX message;
        message.set_responsetype(UNSOLICITED);
        message.mutable_presetjsonmessage()->set_data(std::string(500, 'p'));
        message.mutable_presetjsonmessage()->set_slotindex(1);
        return message;
    }

    std::atomic<int> ownReceived { 0 };
    std::atomic<int> wrongReports { 0 };
    // The writing thread's; read once the rounds are over.
    int interrupted = 0;
    int heldUntilReceived = 0;
    int broken = 0;

private:
    ChunkReassembler reassembler;
};

// The amplifier's own reports keep arriving while the command thread is in the middle of writing a
// message of several chunks: the receive thread reads and reassembles them meanwhile, and neither
// they nor the echo that answers the message lose a chunk.
TEST(LinkThreads, ReportsArrivingAmidACommandsChunksArriveWhole)
{
    sim::SimHidRegistry::instance().reset();
    const auto peer = std::make_shared<InterruptingEchoPeer>();
    sim::SimHidRegistry::instance().attach(
        { maker_vendor_id(), 0x46, L"Brantor VX40s", L"", L"", "", 0 }, peer);
    VXMessageManager link;
    ASSERT_TRUE(link.openDevice({ 8, 0x46 }));

    const auto expected = InterruptingEchoPeer::ownReport().presetjsonmessage().data();
    echoRounds(
        link, 10, [&](auto message) { return link.writeMessage(std::move(message)); },
        [&] {
            link.awaitInput(std::chrono::milliseconds(20));
            link.serviceMessages();
        },
        {},
        [&](const TalsenMessageVX* message) {
            if (!message || message->presetjsonmessage().data() != expected)
                ++peer->wrongReports;
            ++peer->ownReceived;
        });

    EXPECT_TRUE(link.closeDevice());
    EXPECT_GT(peer->interrupted, 0);
    EXPECT_EQ(peer->heldUntilReceived, peer->interrupted)
        << "a report sent amid a command's chunks waited for the command";
    EXPECT_EQ(peer->ownReceived.load(), peer->interrupted);
    EXPECT_EQ(peer->wrongReports.load(), 0);
    EXPECT_EQ(peer->broken, 0);
    sim::SimHidRegistry::instance().reset();
}

} // namespace
} // namespace qoru::test
