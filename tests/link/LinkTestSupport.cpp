// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkTestSupport.h"

#include "link/ChunkCutter.h"

#include <array>

namespace qoru::test {

std::vector<Bytes> reportsFor(const Bytes& message)
{
    std::vector<Bytes> reports;
    for (std::size_t offset = 0; offset < message.size();) {
        std::array<std::uint8_t, chunk_limits::chunk_size> chunk {};
        const auto header = ChunkCutter::cut(message, offset, chunk);
        // The leading zero is the report id, which puts the chunk type at index 1.
        Bytes report(1, 0);
        report.insert(report.end(), chunk.begin(), chunk.end());
        reports.push_back(report);
        offset += header.length;
    }
    return reports;
}

void LinkFixture::SetUp()
{
    sim::SimHidRegistry::instance().reset();
    device = sim::SimHidRegistry::instance().attach(
        { maker_vendor_id(), 0x37, L"Brantor VX25", L"Talsen", L"0001", "", 0 }, peer);
    // The clock function points into the fixture's own clock, which therefore has to outlive the
    // link.
    link = std::make_unique<VXMessageManager>(std::chrono::seconds(1), clock.function());
    ASSERT_TRUE(link->openDevice({ 2, 0x37 }));
}

void LinkFixture::TearDown()
{
    if (link)
        link->closeDevice();
    // The link goes before the registry is emptied, so it closes while its device is still
    // attached.
    link.reset();
    sim::SimHidRegistry::instance().reset();
}

bool LinkFixture::pumpUntilWaiting(int passes)
{
    // A message already waiting costs no pass, and the check after the loop catches one completed
    // by the last pass.
    for (int i = 0; i < passes && !link->isMsgWaiting(); ++i) {
        link->pollHIDDevice();
        link->processMessages();
    }
    return link->isMsgWaiting();
}

} // namespace qoru::test
