// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid/RecordingHidPeer.h"
#include "hid/SimHidRegistry.h"
#include "link/MakerVendorId.h"
#include "link/MessageTransportVX.h"
#include "link/TalsenMessageVXHelper.h"
#include "link/VXMessageManagerWrapper.h"

#include "TalsenMessageVX.pb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace qoru::vael::messaging {
namespace {

// Checks that all transport objects work on one process-wide link, and that the singleton behind
// it is built once even under concurrent first calls. The fixture attaches one simulated
// amplifier, and the tests open it through the link, send and receive through transports, and look
// at the peer for what was written. Since the link outlives each test, the fixture closes it
// before the registry is reset.
class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::SimHidRegistry::instance().reset();
        device = sim::SimHidRegistry::instance().attach(
            { maker_vendor_id(), 0x38, L"Dravik VX25", L"", L"", "", 0 }, peer);
    }
    void TearDown() override
    {
        // The result is ignored because a test may already have closed the device.
        link().closeDevice();
        sim::SimHidRegistry::instance().reset();
    }
    static VXMessageManager& link() { return VXMessageManagerWrapper::instance().vx(); }

    // Built with the fixture object, so it exists before SetUp() hands it to the registry.
    std::shared_ptr<sim::RecordingHidPeer> peer = std::make_shared<sim::RecordingHidPeer>();
    std::shared_ptr<sim::SimHidDevice> device;
};

TEST_F(Transport, TwoTransportsShareTheOneLink)
{
    auto first = std::make_shared<MessageTransportVX>();
    EXPECT_FALSE(first->isDeviceConnected());
    ASSERT_TRUE(link().openDevice({ 4, 0x38 }));
    EXPECT_TRUE(first->isDeviceConnected());

    // A second facade's transport, made after the first is gone, reaches the same open device.
    first.reset();
    auto second = std::make_shared<MessageTransportVX>();
    EXPECT_TRUE(second->isDeviceConnected());
    // Only queues the request; it is written by processMessages() below, which is why the second
    // try is refused.
    EXPECT_TRUE(second->trySendMessage(TalsenMessageVXHelper::getFirmwareVersionRequest(true, UNSOLICITED)));
    EXPECT_FALSE(second->trySendMessage(TalsenMessageVXHelper::getFirmwareVersionRequest(true, UNSOLICITED)))
        << "the first is still queued";
    second->processMessages();
    EXPECT_EQ(peer->writtenCount(), 1u);

    const auto reply = TalsenMessageVXHelper::getFirmwareVersionStatus("1.2.3", IS_LAST_ACK);
    std::string bytes;
    reply->SerializeToString(&bytes);
    // Builds one complete input report by hand: byte 1 marks the last chunk, byte 2 holds the
    // payload length and the payload starts at byte 3. The rest stays zero.
    std::vector<std::uint8_t> report(64, 0);
    report[1] = 0x35;
    report[2] = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), report.begin() + 3);
    device->pushInputReport(report);
    // Polling and processing are separate steps, and the bound of 50 rounds turns a lost message
    // into a failure instead of a hang.
    for (int i = 0; i < 50 && !second->isMessageWaiting(); ++i) {
        second->pollDevice();
        second->processMessages();
    }
    const auto message = second->receiveMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->firmwareversionstatus().version(), "1.2.3");

    auto third = std::make_shared<MessageTransportVX>();
    // Closing through the link is seen by each transport, since none holds a connection state of
    // its own.
    ASSERT_TRUE(link().closeDevice());
    EXPECT_FALSE(second->isDeviceConnected());
    EXPECT_FALSE(third->isDeviceConnected());
}

TEST_F(Transport, SendWithoutDeviceConsumesTheMessageQuietlyAndReceiveGivesNull)
{
    MessageTransportVX transport;
    transport.sendMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED));
    EXPECT_FALSE(transport.trySendMessage(TalsenMessageVXHelper::getUsbGainRequest(true, UNSOLICITED)));
    EXPECT_EQ(transport.receiveMessage(), nullptr);

    ASSERT_TRUE(link().openDevice({ 4, 0x38 }));
    // Capture starts after the open, so the text holds only what the receive call logs. With the
    // device open but nothing waiting, the result is still null, now with a log line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(transport.receiveMessage(), nullptr);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find(
            "(qoru::VXMessageManager::retrieveDecodedMessage()) Tried to retrieve a message while msgWaiting "
            "== false."),
        std::string::npos);
}

struct Counted {
    Counted() { ++constructed; }
    static inline std::atomic<int> constructed { 0 };
};

TEST(SingletonInstance, FirstCallsFromManyThreadsGetOneObject)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so elements never move and each thread writes only its own
    // slot without a lock.
    std::vector<const Counted*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &qoru::Singleton<Counted>::instance(); });
    for (auto& thread : threads)
        thread.join();
    // One address shows that all threads got the same object; the constructor count also rules out
    // a second one that was built and thrown away.
    EXPECT_EQ(std::set<const Counted*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(Counted::constructed.load(), 1);
}

} // namespace
} // namespace qoru::vael::messaging
