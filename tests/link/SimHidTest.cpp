// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid/RecordingHidPeer.h"
#include "hid/SimHidRegistry.h"

#include <hidapi.h>

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace qoru::sim {
namespace {

// Checks the simulated HID registry through the real hidapi calls, so tests built on it can rely
// on its read, write, unplug and enumeration behaviour. Each test attaches devices to the
// process-wide registry, opens them with hid_open or hid_open_path and compares the hidapi results
// with what the device object or its peer recorded. Because the registry is shared, it is reset
// both before and after each test.
class SimHid : public ::testing::Test {
protected:
    void SetUp() override { SimHidRegistry::instance().reset(); }
    void TearDown() override { SimHidRegistry::instance().reset(); }
};

TEST_F(SimHid, ReadReturnsQueuedReportsCutToTheBufferAndTimesOutEmpty)
{
    auto device = SimHidRegistry::instance().attach({ 0x1234, 0x37, L"p", L"m", L"s", "", 0 }, nullptr);
    hid_device* handle = hid_open(0x1234, 0x37, nullptr);
    ASSERT_NE(handle, nullptr);

    const std::array<std::uint8_t, 4> report { 1, 2, 3, 4 };
    device->pushInputReport(report);
    std::array<unsigned char, 2> small {};
    // The four-byte report meets a two-byte buffer: two bytes are returned, and the read below
    // shows that bytes 3 and 4 are not kept for later.
    EXPECT_EQ(hid_read_timeout(handle, small.data(), small.size(), 0), 2);
    EXPECT_EQ(small[1], 2);
    EXPECT_EQ(hid_read_timeout(handle, small.data(), small.size(), 2), 0);
    EXPECT_GE(device->lastReadWait(), std::chrono::milliseconds(2));

    // An empty report reads as no bytes, leaves the buffer alone and is gone afterwards.
    device->pushInputReport({});
    EXPECT_EQ(hid_read_timeout(handle, small.data(), small.size(), 0), 0);
    EXPECT_EQ(small[1], 2);
    // A return of 0 also means a timeout, so only the empty queue shows that the report was really
    // consumed.
    EXPECT_EQ(device->pendingInputReports(), 0u);
    hid_close(handle);
}

TEST_F(SimHid, UnplugWakesABlockedReaderAndFailsTheHandle)
{
    auto device = SimHidRegistry::instance().attach({ 0x1234, 0x37, L"p", L"", L"", "", 0 }, nullptr);
    hid_device* handle = hid_open(0x1234, 0x37, nullptr);
    ASSERT_NE(handle, nullptr);

    // Starts at 0 so that -1 can only come from the reader; join() makes the plain int readable
    // here without a lock.
    int result = 0;
    std::thread reader([&] {
        std::array<unsigned char, 64> buffer {};
        result = hid_read(handle, buffer.data(), buffer.size());
    });
    // Detaching must wait until a read has been counted, otherwise the test would not exercise the
    // wake-up.
    while (device->readCount() == 0)
        std::this_thread::yield();
    SimHidRegistry::instance().detach(device);
    reader.join();
    EXPECT_EQ(result, -1);

    const std::array<unsigned char, 64> out {};
    EXPECT_EQ(hid_write(handle, out.data(), out.size()), -1);
    EXPECT_EQ(hid_enumerate(0, 0), nullptr);
    EXPECT_EQ(hid_open(0x1234, 0x37, nullptr), nullptr);
    hid_close(handle);
}

TEST_F(SimHid, EnumerationFiltersAndOpenByPathReachesThePeer)
{
    auto peer = std::make_shared<RecordingHidPeer>();
    SimHidRegistry::instance().attach({ 0x1111, 0x01, L"a", L"", L"", "", 0 }, nullptr);
    auto device = SimHidRegistry::instance().attach({ 0x2222, 0x02, L"b", L"", L"", "", 0 }, peer);

    // Product id 0 matches any product, so only the vendor id filters out the first device.
    hid_device_info* list = hid_enumerate(0x2222, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->product_id, 0x02);
    EXPECT_EQ(list->next, nullptr);
    // The path belongs to the list, so it has to be used before the list is freed.
    hid_device* handle = hid_open_path(list->path);
    hid_free_enumeration(list);
    ASSERT_NE(handle, nullptr);

    const std::array<unsigned char, 3> out { 0, 7, 9 };
    EXPECT_EQ(hid_write(handle, out.data(), out.size()), 3);
    // The next write reports one byte instead of three and never reaches the peer, whose count
    // therefore stays at 1.
    device->failNextWrites(1, 1);
    EXPECT_EQ(hid_write(handle, out.data(), out.size()), 1);
    ASSERT_EQ(peer->writtenCount(), 1u);
    EXPECT_EQ(peer->written()[0][1], 7);
    hid_close(handle);
    EXPECT_EQ(peer->closes(), 1);
}

} // namespace
} // namespace qoru::sim
