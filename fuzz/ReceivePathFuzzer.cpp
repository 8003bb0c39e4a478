// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary input-report streams through the link's whole receive path: HID read, ring,
// reassembly, decoding. Input layout: a sequence of records, each one length byte (0 to 64) and that
// many report bytes; a length byte above 64 inserts a retrieve of whatever waits.
#include "FuzzSupport.h"
#include "hid/SimHidPeer.h"
#include "hid/SimHidRegistry.h"
#include "link/MakerVendorId.h"
#include "link/VXMessageManager.h"

#include "TalsenMessageVX.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

/// Swallows writes (heartbeats) without keeping them, so long runs grow no memory.
class SilentPeer : public qoru::sim::SimHidPeer {
public:
    int onWrite(qoru::sim::SimHidDevice&, std::span<const std::uint8_t> report) override
    {
        return static_cast<int>(report.size());
    }
};

struct Rig {
    std::shared_ptr<qoru::sim::SimHidDevice> device;
    qoru::VXMessageManager link;

    Rig()
    {
        device = qoru::sim::SimHidRegistry::instance().attach(
            { qoru::maker_vendor_id(), 0x37, L"fuzz", L"", L"", "", 0 }, std::make_shared<SilentPeer>());
        link.openDevice({ 2, 0x37 });
    }
};

void step(qoru::VXMessageManager& link)
{
    link.processMessages();
    if (link.isMsgWaiting())
        link.retrieveDecodedMessage();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_link_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rig* const rig = new Rig();
    auto& link = rig->link;
    link.clearMessageData();
    rig->device->clearInputReports();

    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        if (length > 64) {
            step(link);
            continue;
        }
        const std::size_t n = length < size - at ? length : size - at;
        rig->device->pushInputReport(std::span<const std::uint8_t>(data + at, n));
        at += n;
        link.pollHIDDevice();
        step(link);
    }
    // Drain what is left in the ring, so every chunk of the input went through reassembly.
    for (int i = 0; i < 80; ++i)
        step(link);
    return 0;
}
