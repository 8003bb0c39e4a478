// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hid/RecordingHidPeer.h"
#include "hid/SimHidRegistry.h"
#include "link/LinkClock.h"
#include "link/MakerVendorId.h"
#include "link/VXMessageManager.h"

#include "TalsenMessageVX.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qoru::test {

using Bytes = std::vector<std::uint8_t>;

/// A clock that moves only when told to.
struct FakeClock {
    std::chrono::steady_clock::time_point now { std::chrono::hours(1) };
    void advance(std::chrono::nanoseconds step) { now += step; }
    LinkClock function()
    {
        return [this] { return now; };
    }
};

/// An envelope (responseType set, one LoopbackTest member) whose serialised size is exactly `size`
/// bytes; fails the test when no such envelope exists.
inline std::unique_ptr<TalsenMessageVX> envelopeOfSize(std::size_t size, char fill = 'x')
{
    for (std::size_t data = size > 16 ? size - 16 : 0; data <= size; ++data) {
        auto message = std::make_unique<TalsenMessageVX>();
        message->set_responsetype(UNSOLICITED);
        message->mutable_loopbacktest()->set_data(std::string(data, fill));
        if (message->ByteSizeLong() == size)
            return message;
    }
    ADD_FAILURE() << "no envelope of " << size << " bytes";
    return nullptr;
}

inline Bytes serialise(const TalsenMessageVX& message)
{
    std::string bytes;
    message.SerializePartialToString(&bytes);
    return Bytes(bytes.begin(), bytes.end());
}

/// One input report as the amplifier sends it: report id, chunk type, length, payload, zero padding.
inline Bytes inputReport(std::uint8_t type, std::uint8_t length, const Bytes& payload = {})
{
    Bytes report(64, 0);
    report[1] = type;
    report[2] = length;
    for (std::size_t i = 0; i < payload.size() && i < 61; ++i)
        report[3 + i] = payload[i];
    return report;
}

/// The input reports that carry `message` (chunked as the link chunks its own output).
std::vector<Bytes> reportsFor(const Bytes& message);

/// A simulated amplifier (scripted peer) attached under the maker's vendor id, and a link with a
/// hand-driven clock that has it open.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Polls and steps the link until a message waits or `passes` passes are done.
    bool pumpUntilWaiting(int passes = 200);
    void push(const Bytes& report) { device->pushInputReport(report); }

    FakeClock clock;
    std::shared_ptr<sim::RecordingHidPeer> peer = std::make_shared<sim::RecordingHidPeer>();
    std::shared_ptr<sim::SimHidDevice> device;
    std::unique_ptr<VXMessageManager> link;
};

} // namespace qoru::test
