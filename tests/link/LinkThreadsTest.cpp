// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkTestSupport.h"

#include "hid/SimHidPeer.h"
#include "link/ChunkReassembler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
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

// The command thread queues while the receive thread drives every write and read, as in a
// connected facade; run under TSan this shows the link's one mutex is enough.
TEST(LinkThreads, CommandAndReceiveThreadsShareTheLink)
{
    sim::SimHidRegistry::instance().reset();
    sim::SimHidRegistry::instance().attach(
        { maker_vendor_id(), 0x46, L"Brantor VX40s", L"", L"", "", 0 }, std::make_shared<EchoPeer>());
    VXMessageManager link;
    ASSERT_TRUE(link.openDevice({ 8, 0x46 }));

    std::mutex mutex;
    std::condition_variable echoed;
    std::vector<std::string> received;
    std::atomic<bool> stop { false };

    std::thread receiveThread([&] {
        while (!stop) {
            link.pollHIDDevice();
            link.processMessages();
            if (!link.isMsgWaiting())
                continue;
            auto message = link.retrieveDecodedMessage();
            if (message && message->has_loopbacktest()) {
                std::lock_guard lock(mutex);
                received.push_back(message->loopbacktest().data());
                echoed.notify_all();
            }
        }
    });

    const std::size_t sizes[] = { 10, 61, 62, 500, 3990 };
    constexpr std::size_t rounds = 15;
    for (std::size_t i = 0; i < rounds; ++i) {
        auto message = envelopeOfSize(sizes[i % std::size(sizes)], static_cast<char>('a' + i));
        const std::string data = message->loopbacktest().data();
        ASSERT_TRUE(link.encodeAndSend(std::move(message)));
        std::unique_lock lock(mutex);
        ASSERT_TRUE(echoed.wait_for(lock, std::chrono::seconds(10), [&] { return received.size() == i + 1; }))
            << "round " << i;
        EXPECT_EQ(received.back(), data);
    }

    stop = true;
    receiveThread.join();
    EXPECT_TRUE(link.closeDevice());
    sim::SimHidRegistry::instance().reset();
}

} // namespace
} // namespace qoru::test
