// SPDX-License-Identifier: GPL-3.0-or-later
// Times the device layer against simulated amplifiers and prints the figures:
//   1. a full synchronisation (60 presets and the settings) from an amplifier paced like USB full
//      speed, one 64-byte report per millisecond each way, against that pacing's own lower bound for
//      the same reports (every report of the exchange, one after the other, 1 ms each); target
//      ratio within 1.15;
//   2. the time from a facade parameter call to the first HID write of that edit, unpaced; target
//      median under 1 ms;
//   3. the CPU time the connected, idle editor core uses per second; target under 1 % of one core.
// Usage: vael_device_bench [sync runs, default 3] [edits, default 200] [idle seconds, default 3]

#include "amp/SimAmp.h"
#include "device/VaelDeviceConnectionManager.h"
#include "hid/SimHidRegistry.h"
#include "link/ChunkType.h"

#include <google/protobuf/text_format.h>
#include <spdlog/spdlog.h>

#include "TalsenMessageVX.pb.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using qoru::sim::AmpModel;
using qoru::sim::NormalModeAmp;
using qoru::sim::SimAmp;
using qoru::vael::interface::DeviceInfo;
using qoru::vael::interface::ModalState;
using qoru::vael::interface::VaelDeviceConnectionManager;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Reports needed for one message: the link cuts it into chunks of at most 61 payload bytes.
std::size_t reportsFor(const std::string& text)
{
    TalsenMessageVX message;
    if (!google::protobuf::TextFormat::ParseFromString(text, &message))
        return 1;
    const auto size = message.ByteSizeLong();
    const auto payload = qoru::chunk_limits::max_payload;
    return std::max<std::size_t>(1, (size + payload - 1) / payload);
}

/// Stands between the simulated HID device and the amplifier and notes the time of every write.
class TimingPeer : public qoru::sim::SimHidPeer {
public:
    explicit TimingPeer(std::shared_ptr<NormalModeAmp> amp)
        : amp_(std::move(amp))
    {
    }
    bool onOpen(qoru::sim::SimHidDevice& device) override { return amp_->onOpen(device); }
    void onClose(qoru::sim::SimHidDevice& device) override { amp_->onClose(device); }
    int onWrite(qoru::sim::SimHidDevice& device, std::span<const std::uint8_t> report) override
    {
        {
            std::lock_guard lock(mutex_);
            if (armed_) {
                armed_ = false;
                firstWrite_ = Clock::now();
                written_.notify_all();
            }
        }
        return amp_->onWrite(device, report);
    }
    void arm()
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    /// The time of the first write after arm(), waiting at most 1 s.
    std::optional<Clock::time_point> firstWrite()
    {
        std::unique_lock lock(mutex_);
        if (!written_.wait_for(lock, 1s, [this] { return !armed_; }))
            return std::nullopt;
        return firstWrite_;
    }

private:
    std::shared_ptr<NormalModeAmp> amp_;
    std::mutex mutex_;
    std::condition_variable written_;
    bool armed_ = false;
    Clock::time_point firstWrite_;
};

/// Connects the manager to the listed amplifier and waits for the synchronisation's end, which the
/// device model publishes when the amplifier acknowledges SYNC_END. Returns the time taken.
std::optional<Clock::duration> connectAndSync(VaelDeviceConnectionManager& manager, const DeviceInfo& info)
{
    std::mutex mutex;
    std::condition_variable done;
    bool synced = false;
    int token = 0;
    manager.observable().subscribeSetupSubscriptions(&token, [&](bool) {
        if (auto facade = manager.currentVaelDevice().lock()) {
            facade->observable().subscribeModalState(&token, [&](const ModalState& state) {
                if (!state.begin && state.type == ModalState::Type::SyncEnd) {
                    std::lock_guard lock(mutex);
                    synced = true;
                    done.notify_all();
                }
            });
        }
    });
    const auto start = Clock::now();
    manager.connect(info);
    std::unique_lock lock(mutex);
    const bool ok = done.wait_for(lock, 60s, [&] { return synced; });
    const auto elapsed = Clock::now() - start;
    lock.unlock();
    manager.observable().unsubscribe(&token);
    if (auto facade = manager.currentVaelDevice().lock())
        facade->observable().unsubscribe(&token);
    if (!ok)
        return std::nullopt;
    return elapsed;
}

DeviceInfo listed(VaelDeviceConnectionManager& manager)
{
    const auto devices = manager.enumerateDevices();
    return devices.empty() ? DeviceInfo {} : devices.front();
}

bool synchronisation(int runs)
{
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        qoru::sim::SimHidRegistry::instance().reset();
        SimAmp::PlugOptions options;
        options.amp.presets = qoru::sim::PresetFill::Factory;
        options.amp.pacedLikeUsbFullSpeed = true;
        options.amp.keepTranscript = false;
        const auto amp = SimAmp::plug(AmpModel::BrantorVX25, options);
        std::atomic<std::size_t> reports { 0 };
        amp.amp->observeExchange([&](const NormalModeAmp::Exchange& exchange) {
            if (exchange.kind != 201) // heartbeats are not part of the synchronisation
                reports += reportsFor(exchange.text);
        });
        VaelDeviceConnectionManager manager;
        const auto elapsed = connectAndSync(manager, listed(manager));
        amp.amp->observeExchange(nullptr);
        if (!elapsed) {
            std::printf("synchronisation: did not finish\n");
            return false;
        }
        const double bound = static_cast<double>(reports.load()); // 1 ms per report
        const double measured = ms(*elapsed);
        ratios.push_back(measured / bound);
        std::printf("synchronisation run %d: %.1f ms measured, %.1f ms bound (%zu reports), ratio %.3f\n",
            run + 1, measured, bound, reports.load(), measured / bound);
        manager.disconnect();
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf("synchronisation: median ratio %.3f (target <= 1.15) %s\n", median,
        median <= 1.15 ? "met" : "MISSED");
    return true;
}

void editPathAndIdle(int edits, int idleSeconds)
{
    qoru::sim::SimHidRegistry::instance().reset();
    auto amp = std::make_shared<NormalModeAmp>(AmpModel::BrantorVX25);
    auto peer = std::make_shared<TimingPeer>(amp);
    auto device = qoru::sim::SimHidRegistry::instance().attach(
        SimAmp::deviceInfo(AmpModel::BrantorVX25, false), peer);
    amp->bind(device);

    VaelDeviceConnectionManager manager;
    if (!connectAndSync(manager, listed(manager))) {
        std::printf("edit path: could not connect\n");
        return;
    }
    auto facade = manager.currentVaelDevice().lock();
    const auto preset = facade->currentSignalChainModel();
    const auto& ampNode = preset.nodeModelChainer().ampNodeModel();
    std::string controlId;
    for (const auto& weak : ampNode.parameters().visible()) {
        const auto parameter = weak.lock();
        if (parameter
            && facade->getParameterType(ampNode.talsenId(), parameter->controlId())
                == qoru::vael::model::kParameterContinuous) {
            controlId = parameter->controlId();
            break;
        }
    }
    if (controlId.empty()) {
        std::printf("edit path: no continuous parameter on the amp node\n");
        return;
    }

    std::vector<double> latencies;
    for (int i = 0; i < edits; ++i) {
        const auto before = amp->receivedKinds().size();
        peer->arm();
        const auto start = Clock::now();
        facade->setParameterNormalized(ampNode.talsenId(), "amp", controlId, (i % 100) / 100.0);
        const auto written = peer->firstWrite();
        if (written)
            latencies.push_back(ms(*written - start));
        amp->waitForReceived(before + 1, 1s);
        std::this_thread::sleep_for(2ms); // lets the acknowledgement come back before the next edit
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        const double median = latencies[latencies.size() / 2];
        std::printf(
            "edit path: %zu edits, median %.3f ms, 90th percentile %.3f ms (target median < 1 ms) %s\n",
            latencies.size(), median, latencies[latencies.size() * 9 / 10], median < 1.0 ? "met" : "MISSED");
    }

    std::this_thread::sleep_for(500ms); // let the last answers settle
    timespec cpuStart {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    const auto wallStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    timespec cpuEnd {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpu = (cpuEnd.tv_sec - cpuStart.tv_sec) + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double percent = 100.0 * cpu / wall;
    std::printf("idle: %.1f ms CPU per second connected (%.2f %% of one core, simulated amplifier included; "
                "target < 1 %%) %s\n",
        1000.0 * cpu / wall, percent, percent < 1.0 ? "met" : "MISSED");
    facade.reset();
    manager.disconnect();
}

} // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::warn);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int edits = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int idle = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const bool ok = synchronisation(runs);
    editPathAndIdle(edits, idle);
    qoru::sim::SimHidRegistry::instance().reset();
    return ok ? 0 : 1;
}
