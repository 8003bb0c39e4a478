// SPDX-License-Identifier: GPL-3.0-or-later
// Times the editor's lower layers against simulated amplifiers and prints every figure as a ratio to
// its goal (a ratio of at most 1, or below 1 for a strict goal, meets it):
//   1. a full synchronisation (60 presets and the settings) from an amplifier paced like USB full
//      speed, one 64-byte report per millisecond each way, against that pacing's own lower bound for
//      the same reports (every report of the exchange, one after the other, 1 ms each); goal <= 1.05;
//   2. the time from a facade parameter call to the first HID write of that edit, the edits started
//      at random points of the receive cycle; goals: median < 1 ms, 99th percentile < 5 ms;
//   3. the CPU time of each thread of the connected, idle editor over 10 s; goal: all of them together
//      < 0.5 % of one core;
//   4. a 2 s drag of one knob at 60 changes per second against the paced amplifier: the time from the
//      release until the amplifier holds the last value (goal < 50 ms), and the messages sent;
//   5. the start-up of the embedded data, part by part, each run in a fresh process; goal: all parts
//      together < 50 ms.
// Usage: vael_device_bench [--seed N] [--sync-runs N] [--edits N] [--idle-seconds N] [--startup-runs N]
//        vael_device_bench --startup-child   (one start-up measurement; the parent runs it)

#include "StartupParts.h"

#include "Percentile.h"

#include "amp/SimAmp.h"
#include "device/VaelDeviceConnectionManager.h"
#include "hid/SimHidRegistry.h"
#include "link/ChunkType.h"
#include "model/VaelDeviceModelObservable.h"

#include <google/protobuf/text_format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "TalsenMessageVX.pb.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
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
using qoru::vael::interface::VaelDeviceBase;
using qoru::vael::interface::VaelDeviceConnectionManager;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using qoru::bench::percentile;

/// One line of the summary: the figure, its goal and their ratio.
struct Goal {
    std::string name;
    double value = 0.0;
    double goal = 0.0;
    bool strict = false; ///< the goal is "below", not "at most"
    std::string unit;

    double ratio() const { return goal > 0.0 ? value / goal : 0.0; }
    bool met() const { return strict ? value < goal : value <= goal; }
};

std::vector<Goal> goals;

void report(Goal goal)
{
    std::printf("  %-44s %10.3f %-3s goal %s %-7.3g ratio %.3f %s\n", goal.name.c_str(), goal.value,
        goal.unit.c_str(), goal.strict ? "<" : "<=", goal.goal, goal.ratio(), goal.met() ? "met" : "MISSED");
    goals.push_back(std::move(goal));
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

/// Stands between the simulated HID device and the amplifier and notes the time of the first write
/// after arm().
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

// --- 1. Synchronisation ---

void synchronisation(int runs)
{
    std::printf("synchronisation of 60 presets, paced amplifier (%d runs)\n", runs);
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
            std::printf("  run %d did not finish\n", run + 1);
            continue;
        }
        const double bound = static_cast<double>(reports.load()); // 1 ms per report
        const double measured = ms(*elapsed);
        ratios.push_back(measured / bound);
        std::printf("  run %d: %.1f ms measured, %.1f ms bound (%zu reports), ratio %.3f\n", run + 1,
            measured, bound, reports.load(), measured / bound);
        manager.disconnect();
    }
    report({ "synchronisation / pacing bound (median)", ratios.empty() ? 99.0 : median(ratios), 1.05, false,
        "" });
}

// --- 2. Edit path, 3. idle CPU ---

/// The first continuous parameter of the current preset's amp node.
struct Knob {
    std::string talsenId;
    std::string controlId;
};

std::optional<Knob> ampKnob(VaelDeviceBase& facade)
{
    const auto preset = facade.currentSignalChainModel();
    const auto& ampNode = preset.nodeModelChainer().ampNodeModel();
    for (const auto& weak : ampNode.parameters().visible()) {
        const auto parameter = weak.lock();
        if (parameter
            && facade.getParameterType(ampNode.talsenId(), parameter->controlId())
                == qoru::vael::model::kParameterContinuous)
            return Knob { ampNode.talsenId(), parameter->controlId() };
    }
    return std::nullopt;
}

/// Counts the parameter changes the device model publishes (each one ends an edit's round trip).
class ChangeCounter {
public:
    explicit ChangeCounter(qoru::vael::model::VaelDeviceModelObservable& streams)
        : streams_(streams)
    {
        streams_.subscribeParameterChanged(this, [this](const qoru::vael::model::ParameterModelUpdate&) {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        });
    }
    ~ChangeCounter() { streams_.unsubscribe(this); }
    std::size_t count()
    {
        std::lock_guard lock(mutex_);
        return count_;
    }
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return count_ >= count; });
    }

private:
    qoru::vael::model::VaelDeviceModelObservable& streams_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t count_ = 0;
};

/// CPU time (ns) and voluntary context switches of every thread of this process, by thread id.
struct ThreadUse {
    std::uint64_t cpuNs = 0;
    std::uint64_t wakeups = 0;
};

std::map<pid_t, ThreadUse> threadUse()
{
    std::map<pid_t, ThreadUse> use;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
        ThreadUse thread;
        std::ifstream schedstat(entry.path() / "schedstat");
        schedstat >> thread.cpuNs;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                thread.wakeups = std::stoull(line.substr(std::strlen("voluntary_ctxt_switches:")));
        use[tid] = thread;
    }
    return use;
}

std::set<pid_t> threadIds()
{
    std::set<pid_t> ids;
    for (const auto& [tid, use] : threadUse())
        ids.insert(tid);
    return ids;
}

void editPathAndIdle(int edits, int idleSeconds, std::mt19937& random)
{
    std::printf("edit path, unpaced amplifier (%d edits at random points, 0 to 25 ms apart)\n", edits);
    qoru::sim::SimHidRegistry::instance().reset();
    const auto before = threadIds();
    auto amp = std::make_shared<NormalModeAmp>(AmpModel::BrantorVX25);
    auto peer = std::make_shared<TimingPeer>(amp);
    auto device = qoru::sim::SimHidRegistry::instance().attach(
        SimAmp::deviceInfo(AmpModel::BrantorVX25, false), peer);
    amp->bind(device);
    const auto withSimulator = threadIds();

    VaelDeviceConnectionManager manager;
    if (!connectAndSync(manager, listed(manager))) {
        std::printf("  could not connect\n");
        return;
    }
    auto facade = manager.currentVaelDevice().lock();
    const auto knob = facade ? ampKnob(*facade) : std::nullopt;
    if (!knob) {
        std::printf("  no continuous parameter on the amp node\n");
        return;
    }

    std::vector<double> latencies;
    {
        ChangeCounter changes(facade->observable());
        std::uniform_real_distribution<double> pause(0.0, 25.0);
        for (int i = 0; i < edits; ++i) {
            const auto answered = changes.count() + 1;
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause(random)));
            peer->arm();
            const auto start = Clock::now();
            facade->setParameterNormalized(knob->talsenId, "amp", knob->controlId, (i % 100) / 100.0);
            if (const auto written = peer->firstWrite())
                latencies.push_back(ms(*written - start));
            changes.waitFor(answered, 1s);
        }
    }
    report({ "edit to first HID write, median", median(latencies), 1.0, true, "ms" });
    report({ "edit to first HID write, 99th percentile", percentile(latencies, 0.99), 5.0, true, "ms" });

    std::printf("idle CPU of the connected editor over %d s\n", idleSeconds);
    std::this_thread::sleep_for(500ms); // let the last answers settle
    const auto start = threadUse();
    const auto wallStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const auto end = threadUse();
    const double wallNs = std::chrono::duration<double, std::nano>(Clock::now() - wallStart).count();
    double editorPercent = 0.0;
    int connectionThread = 0;
    for (const auto& [tid, use] : end) {
        const auto was = start.find(tid);
        if (was == start.end() || tid == gettid())
            continue;
        const double percent = 100.0 * static_cast<double>(use.cpuNs - was->second.cpuNs) / wallNs;
        const double wakeups = static_cast<double>(use.wakeups - was->second.wakeups) * 1e9 / wallNs;
        std::string role;
        if (before.contains(tid))
            role = "other";
        else if (withSimulator.contains(tid))
            role = "simulated amplifier";
        else {
            // The connection's threads, in the order they start: the device model's, then the
            // session's command and receive threads.
            static const char* const names[] = { "device model", "command", "receive" };
            role = connectionThread < 3 ? names[connectionThread] : "connection";
            ++connectionThread;
            editorPercent += percent;
        }
        std::printf("  thread %d (%s): %.3f %% of a core, %.1f wake-ups per second\n", static_cast<int>(tid),
            role.c_str(), percent, wakeups);
    }
    report({ "idle CPU of the editor's threads", editorPercent, 0.5, true, "%" });
    facade.reset();
    manager.disconnect();
}

// --- 4. Knob drag ---

/// The stored value of `controlId` of the node `nodeId` in a preset document; NaN when absent.
double storedValue(const std::string& document, const std::string& nodeId, const std::string& controlId)
{
    const auto preset = nlohmann::json::parse(document, nullptr, false);
    double found = std::numeric_limits<double>::quiet_NaN();
    const std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& value) {
        if (value.is_object()) {
            if (value.contains("nodeId") && value["nodeId"] == nodeId
                && value.contains("dspUnitParameters")) {
                const auto& parameters = value["dspUnitParameters"];
                if (parameters.contains(controlId) && parameters[controlId].is_number())
                    found = parameters[controlId].get<double>();
            }
            for (const auto& [key, member] : value.items())
                visit(member);
        } else if (value.is_array()) {
            for (const auto& member : value)
                visit(member);
        }
    };
    visit(preset);
    return found;
}

void knobDrag()
{
    std::printf("2 s drag of one knob at 60 changes per second, paced amplifier\n");
    qoru::sim::SimHidRegistry::instance().reset();
    SimAmp::PlugOptions options;
    options.amp.pacedLikeUsbFullSpeed = true;
    options.amp.keepTranscript = false;
    const auto amp = SimAmp::plug(AmpModel::BrantorVX25, options);
    std::atomic<int> parameterMessages { 0 };
    VaelDeviceConnectionManager manager;
    if (!connectAndSync(manager, listed(manager))) {
        std::printf("  could not connect\n");
        return;
    }
    auto facade = manager.currentVaelDevice().lock();
    const auto knob = facade ? ampKnob(*facade) : std::nullopt;
    if (!knob) {
        std::printf("  no continuous parameter on the amp node\n");
        return;
    }
    amp.amp->observeExchange([&](const NormalModeAmp::Exchange& exchange) {
        if (exchange.toAmp && exchange.kind == 34) // SetDspUnitParameter
            ++parameterMessages;
    });

    constexpr int changes = 120;
    constexpr auto interval = std::chrono::microseconds(16667);
    const auto begin = Clock::now();
    double last = 0.0;
    for (int i = 0; i < changes; ++i) {
        std::this_thread::sleep_until(begin + i * interval);
        last = 0.1 + 0.8 * i / (changes - 1);
        facade->setParameterNormalized(knob->talsenId, "amp", knob->controlId, last);
    }
    const auto release = Clock::now();
    const auto definition = facade->currentSignalChainModel()
                                .nodeModelChainer()
                                .ampNodeModel()
                                .parameters()
                                .forId(knob->controlId)
                                .lock();
    const double expected = definition ? definition->convertNormalizedToValueFloat(last) : 0.0;
    std::optional<double> settled;
    while (Clock::now() - release < 5s) {
        const double held = storedValue(amp.amp->currentDocument(), "amp", knob->controlId);
        if (std::abs(held - expected) <= 1e-4 * std::max(1.0, std::abs(expected))) {
            settled = ms(Clock::now() - release);
            break;
        }
        std::this_thread::sleep_for(100us);
    }
    amp.amp->observeExchange(nullptr);
    std::printf("  %d changes made, %d parameter messages sent\n", changes, parameterMessages.load());
    report({ "release until the amplifier holds the value", settled.value_or(5000.0), 50.0, true, "ms" });
    facade.reset();
    manager.disconnect();
}

// --- 5. Start-up of the embedded data ---

void startup(const char* self, int runs)
{
    std::printf("start-up of the embedded data, each run in a fresh process (%d runs)\n", runs);
    std::map<std::string, std::vector<double>> parts;
    std::vector<std::string> order;
    std::vector<double> totals;
    for (int run = 0; run < runs; ++run) {
        const std::string command = std::string("'") + self + "' --startup-child";
        FILE* child = popen(command.c_str(), "r");
        if (!child) {
            std::printf("  could not start a child process\n");
            return;
        }
        char line[512];
        double total = 0.0;
        while (std::fgets(line, sizeof line, child)) {
            char name[256] = {};
            double value = 0.0;
            int counted = 0;
            if (std::sscanf(line, "part %255[^=]= %lf %d", name, &value, &counted) == 3) {
                if (!parts.contains(name))
                    order.emplace_back(name);
                parts[name].push_back(value);
                if (counted)
                    total += value;
            }
        }
        if (pclose(child) != 0)
            std::printf("  run %d: the child process failed\n", run + 1);
        totals.push_back(total);
    }
    for (const auto& name : order)
        std::printf("  %-52s %8.2f ms (median)\n", name.c_str(), median(parts[name]));
    report({ "start-up of the embedded data (median)", median(totals), 50.0, true, "ms" });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0)
        return qoru::bench::runStartupParts();

    spdlog::set_level(spdlog::level::warn);
    unsigned seed = std::random_device {}();
    int syncRuns = 3, edits = 200, idleSeconds = 10, startupRuns = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--sync-runs")
            syncRuns = value;
        else if (option == "--edits")
            edits = value;
        else if (option == "--idle-seconds")
            idleSeconds = value;
        else if (option == "--startup-runs")
            startupRuns = value;
    }
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);

    synchronisation(syncRuns);
    editPathAndIdle(edits, idleSeconds, random);
    knobDrag();
    startup(argv[0], startupRuns);
    qoru::sim::SimHidRegistry::instance().reset();

    std::printf("summary\n");
    bool allMet = true;
    for (const auto& goal : goals) {
        std::printf(
            "  %-44s ratio %.3f %s\n", goal.name.c_str(), goal.ratio(), goal.met() ? "met" : "MISSED");
        allMet = allMet && goal.met();
    }
    return allMet ? 0 : 1;
}
