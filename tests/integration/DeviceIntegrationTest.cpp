// SPDX-License-Identifier: GPL-3.0-or-later
// One or two simulated amplifiers on the simulated HID bus, driven through the connection manager
// and the VX facade with the real session threads, link and translator.

#include "../base/LogCapture.h"
#include "amp/SimAmp.h"
#include "amp/SimPresetBank.h"
#include "base/Compress.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device/VaelDeviceVX.h"
#include "hid/SimHidRegistry.h"
#include "link/VXMessageManagerWrapper.h"
#include "link/events/UsbGainRequestedEvent.h"
#include "model/EmbeddedDeviceData.h"
#include "model/NodeModelFactory.h"
#include "model/ParameterModel.h"
#include "model/ParameterModelList.h"
#include "model/ZELTCache.h"
#include "support/Deadlines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qoru::sim::AmpModel;
using qoru::sim::NormalModeAmp;
using qoru::sim::PresetFill;
using qoru::sim::SimAmp;
using qoru::test::deadline;
using qoru::test::eventually;
using qoru::vael::interface::AmpIndex;
using qoru::vael::interface::BackupRestoreState;
using qoru::vael::interface::DeviceInfo;
using qoru::vael::interface::DeviceSpecificModel;
using qoru::vael::interface::FirmwareCompatibility;
using qoru::vael::interface::ModalState;
using qoru::vael::interface::VaelDeviceBase;
using qoru::vael::interface::VaelDeviceConnectionManager;
using qoru::vael::model::SignalChainModel;
namespace fs = std::filesystem;

constexpr int kFirmwareRequest = 102;
constexpr int kReadSlot = 105;
constexpr int kModalStatus = 113;
constexpr int kWriteSlot = 55;
constexpr int kLoadSlot = 33;
constexpr int kSetParameter = 34;
constexpr int kUnsupported = 200;

DeviceSpecificModel specificModelOf(AmpModel model)
{
    switch (model) {
    case AmpModel::BrantorVX25:
        return DeviceSpecificModel::BrantorVX25;
    case AmpModel::BrantorVX40s:
        return DeviceSpecificModel::BrantorVX40s;
    case AmpModel::BrantorVX50:
        return DeviceSpecificModel::BrantorVX50;
    case AmpModel::DravikVX25:
        return DeviceSpecificModel::DravikVX25;
    }
    return DeviceSpecificModel::Unrecognized;
}

/// Writes `bytes` into the named pipe once a reader has opened it (waiting for one with eventually's
/// deadline, not for ever), then closes it; false when no reader came or a write failed.
bool handOverThroughPipe(const std::string& pipe, const std::string& bytes)
{
    int fd = -1;
    // Opening the writing end without blocking fails until a reader has the pipe open.
    if (!eventually([&] { return (fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }))
        return false;
    bool written = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return written;
}

std::size_t countOf(const std::vector<int>& kinds, int kind)
{
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
}

/// How many modal statuses with `context` (its name, such as "RESTORE_END") the amplifier received.
std::size_t receivedContexts(const NormalModeAmp& amp, const std::string& context)
{
    const auto exchanges = amp.transcript();
    return static_cast<std::size_t>(
        std::count_if(exchanges.begin(), exchanges.end(), [&](const auto& exchange) {
            return exchange.toAmp && exchange.kind == kModalStatus
                && exchange.text.find(context) != std::string::npos;
        }));
}

/// Every publication of the manager's streams, in order, as "started", "setup", "connected:<name>",
/// "disconnected:<name>", "error:<name>".
class ConnectionLog {
public:
    explicit ConnectionLog(VaelDeviceConnectionManager& manager)
        : manager_(manager)
    {
        auto& streams = manager.observable();
        streams.subscribeConnectionStarted(this, [this](bool) { add("started"); });
        streams.subscribeSetupSubscriptions(this, [this](bool) { add("setup"); });
        streams.subscribeOnConnection(
            this, [this](const DeviceInfo& info) { add("connected:" + info.name); });
        streams.subscribeOnDisconnection(
            this, [this](const DeviceInfo& info) { add("disconnected:" + info.name); });
        streams.subscribeOnError(this, [this](const DeviceInfo& info) { add("error:" + info.name); });
    }
    ~ConnectionLog() { manager_.observable().unsubscribe(this); }

    std::vector<std::string> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t count(const std::string& entry) const
    {
        const auto all = entries();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), entry));
    }

private:
    void add(std::string entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }

    VaelDeviceConnectionManager& manager_;
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

/// The restore and backup states one facade publishes.
class BackupStates {
public:
    explicit BackupStates(const std::shared_ptr<VaelDeviceBase>& facade)
        : facade_(facade)
    {
        facade->observable().subscribeBackupRestoreState(this, [this](const BackupRestoreState& state) {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        });
    }
    ~BackupStates()
    {
        if (auto facade = facade_.lock())
            facade->observable().unsubscribe(this);
    }
    std::vector<BackupRestoreState> states() const
    {
        std::lock_guard lock(mutex_);
        return states_;
    }
    /// Waits for the final state (the second one) and returns it.
    BackupRestoreState final(std::chrono::milliseconds timeout = deadline(20s)) const
    {
        EXPECT_TRUE(eventually([this] { return states().size() >= 2; }, timeout));
        const auto all = states();
        return all.size() >= 2 ? all[1] : BackupRestoreState { -1, -1, "no final state" };
    }

private:
    std::weak_ptr<VaelDeviceBase> facade_;
    mutable std::mutex mutex_;
    std::vector<BackupRestoreState> states_;
};

/// What the manager's current facade publishes on ModalState and FirmwareCompatibility, in order, as
/// "modal:<begin>:<type>" and "verdict:<value>" (the initial Unchecked left out). Like the
/// application's view models it subscribes to each new facade inside SetupSubscriptions, so it
/// misses nothing of a handshake.
class FacadeLog {
public:
    explicit FacadeLog(VaelDeviceConnectionManager& manager)
        : manager_(manager)
    {
        manager.observable().subscribeSetupSubscriptions(this, [this](bool) { follow(); });
    }
    ~FacadeLog()
    {
        manager_.observable().unsubscribe(this);
        std::lock_guard lock(mutex_);
        for (const auto& weak : followed_) {
            if (auto facade = weak.lock())
                facade->observable().unsubscribe(this);
        }
    }

    std::vector<std::string> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    /// The entry that follows the first `entry`; empty when there is none (yet).
    std::string after(const std::string& entry) const
    {
        const auto all = entries();
        const auto found = std::find(all.begin(), all.end(), entry);
        return found == all.end() || found + 1 == all.end() ? std::string() : *(found + 1);
    }

private:
    void follow()
    {
        const auto facade = manager_.currentVaelDevice().lock();
        {
            std::lock_guard lock(mutex_);
            followed_.push_back(facade);
        }
        facade->observable().subscribeModalState(this, [this](const ModalState& modal) {
            add("modal:" + std::to_string(int(modal.begin)) + ":" + std::to_string(int(modal.type)));
        });
        facade->observable().subscribeFirmwareCompatibility(this, [this](FirmwareCompatibility verdict) {
            if (verdict != FirmwareCompatibility::Unchecked)
                add("verdict:" + std::to_string(int(verdict)));
        });
    }
    void add(std::string entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }

    VaelDeviceConnectionManager& manager_;
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<VaelDeviceBase>> followed_;
    std::vector<std::string> entries_;
};

class DeviceEndToEnd : public testing::Test {
protected:
    DeviceEndToEnd()
    {
        // Long enough that a loaded run never times out by accident; fixtures that need shorter
        // ones set them in their constructors.
        managerOptions.ackTimeout = deadline(1500ms);
        managerOptions.restoreTimeout = deadline(5s);
    }

    void SetUp() override { manager = std::make_unique<VaelDeviceConnectionManager>(managerOptions); }
    void TearDown() override
    {
        log.reset();
        manager.reset();
        qoru::sim::SimHidRegistry::instance().reset();
        if (!folder.empty())
            fs::remove_all(folder);
    }

    SimAmp::Plugged<NormalModeAmp> plug(AmpModel model, PresetFill fill = PresetFill::Empty,
        std::string firmware = NormalModeAmp::defaultFirmwareVersion)
    {
        SimAmp::PlugOptions plugOptions;
        plugOptions.amp.presets = fill;
        plugOptions.amp.firmwareVersion = std::move(firmware);
        return SimAmp::plug(model, plugOptions);
    }

    DeviceInfo listed(AmpModel model)
    {
        for (const auto& info : manager->enumerateDevices()) {
            if (info.model == specificModelOf(model))
                return info;
        }
        ADD_FAILURE() << "not listed";
        return {};
    }

    std::shared_ptr<VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }

    /// Connects and waits until the amplifier has answered the whole synchronisation and the device
    /// model has applied it (the link can now run ahead of the model's thread): every slot, the
    /// amplifier's current preset and the end of the synchronisation.
    void connectAndSync(AmpModel model, const SimAmp::Plugged<NormalModeAmp>& amp)
    {
        if (!log)
            log = std::make_unique<ConnectionLog>(*manager);
        const FacadeLog published(*manager);
        const auto info = listed(model);
        const auto connectedBefore = log->count("connected:" + info.name);
        manager->connect(info);
        ASSERT_TRUE(eventually([&] { return log->count("connected:" + info.name) > connectedBefore; }));
        const auto device = facade();
        const SignalChainModel current(
            nlohmann::json::parse(amp.amp->currentDocument()), device->deviceFamily());
        ASSERT_TRUE(eventually([&] {
            return !amp.amp->inPhase(::SYNC_BEGIN) && countOf(amp.amp->receivedKinds(), kReadSlot) >= 60
                && device->model()->presetListModel().size() == 60
                && device->model()->currentSignalChainModel().isEqual(current, true);
        }));
        // The model applies the reports in order, so the end of the synchronisation comes last.
        ASSERT_TRUE(eventually([&] {
            const auto entries = published.entries();
            return std::find(entries.begin(), entries.end(), "modal:0:1") != entries.end();
        }));
    }

    /// Backs the current facade's amplifier up into `path` and expects success.
    void backupTo(const std::string& path)
    {
        BackupStates backup(facade());
        facade()->backup(path);
        const auto done = backup.final();
        ASSERT_EQ(done.status, BackupRestoreState::Succeeded) << done.message;
    }

    std::string tempFile(const std::string& name)
    {
        if (folder.empty()) {
            folder = fs::temp_directory_path()
                / ("vael-it-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())
                    + "-" + std::to_string(::getpid()));
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        return (folder / name).string();
    }

    VaelDeviceConnectionManager::Options managerOptions;
    std::unique_ptr<VaelDeviceConnectionManager> manager;
    std::unique_ptr<ConnectionLog> log;
    fs::path folder;
};

// --- Connect and synchronise, each model ---

class ConnectEachModel : public DeviceEndToEnd, public testing::WithParamInterface<AmpModel> { };

TEST_P(ConnectEachModel, ListsConnectsAndSynchronisesEverySlotAndSetting)
{
    const auto amp = plug(GetParam(), PresetFill::Factory);
    const auto& identity = qoru::sim::AmpIdentity::of(GetParam());
    const auto devices = manager->enumerateDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0],
        (DeviceInfo { specificModelOf(GetParam()), std::string(identity.name), identity.normalProductId }));
    EXPECT_TRUE(manager->enumerateFirmwareUpdateDevices().empty());

    connectAndSync(GetParam(), amp);
    EXPECT_EQ(log->entries(),
        (std::vector<std::string> {
            "setup", "started", "setup", "connected:" + std::string(identity.name) }));
    EXPECT_TRUE(manager->isConnected());

    // The requests in order: firmware, 60 slots, current preset, audition, gain, quick access, status.
    const auto kinds = amp.amp->receivedKinds();
    std::vector<int> requests;
    std::copy_if(
        kinds.begin(), kinds.end(), std::back_inserter(requests), [](int kind) { return kind != 201; });
    std::vector<int> expected { kModalStatus, kFirmwareRequest };
    expected.insert(expected.end(), 60, kReadSlot);
    expected.insert(expected.end(), { 104, 62, 106, 108, 202, kModalStatus });
    EXPECT_EQ(requests, expected);

    const auto device = facade();
    const auto presets = device->model()->presetListModel();
    for (int slot = 0; slot < 60; ++slot) {
        const SignalChainModel fromAmp(
            nlohmann::json::parse(amp.amp->presetDocument(slot)), device->deviceFamily());
        EXPECT_TRUE(presets.signalChainModel(AmpIndex(slot)).isEqual(fromAmp, true)) << "slot " << slot;
    }
    EXPECT_TRUE(eventually(
        [&] { return device->model()->globalSettingsModel().qaSlots().size() == amp.amp->qaSlotCount(); }));
    EXPECT_EQ(static_cast<std::size_t>(device->qaSlotsCount()), amp.amp->qaSlotCount());

    manager->disconnect();
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(log->entries().back(), "disconnected:" + std::string(identity.name));
    // The facade and the device stay known after the disconnection.
    EXPECT_EQ(manager->currentDevice().model, specificModelOf(GetParam()));
    EXPECT_TRUE(manager->currentVaelDevice().lock());
}

INSTANTIATE_TEST_SUITE_P(Models, ConnectEachModel,
    testing::Values(
        AmpModel::BrantorVX25, AmpModel::BrantorVX40s, AmpModel::BrantorVX50, AmpModel::DravikVX25),
    [](const auto& param) {
        std::string name(qoru::sim::AmpIdentity::of(param.param).name);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// --- Firmware range ---

struct FirmwareCase {
    const char* name;
    AmpModel model;
    const char* version;
    FirmwareCompatibility verdict;
};

class FirmwareRange : public DeviceEndToEnd, public testing::WithParamInterface<FirmwareCase> { };

TEST_P(FirmwareRange, OnlyACompatibleAmplifierIsConnectedAndRead)
{
    const auto& c = GetParam();
    const auto amp = plug(c.model, PresetFill::Empty, c.version);
    log = std::make_unique<ConnectionLog>(*manager);
    const FacadeLog published(*manager);
    manager->connect(listed(c.model));
    const auto device = facade();
    // The verdict, and what the facade publishes next in the same call.
    const auto verdictAndNext = [&] {
        const auto entries = published.entries();
        const auto verdict = std::find_if(entries.begin(), entries.end(),
            [](const std::string& entry) { return entry.rfind("verdict:", 0) == 0; });
        if (verdict == entries.end() || verdict + 1 == entries.end())
            return std::vector<std::string> {};
        return std::vector<std::string> { *verdict, *(verdict + 1) };
    };
    ASSERT_TRUE(eventually([&] { return !verdictAndNext().empty(); }));
    const bool compatible = c.verdict == FirmwareCompatibility::Compatible;
    // A bad verdict ends the synchronisation on the ModalState stream at once; a good one begins it.
    EXPECT_EQ(verdictAndNext(),
        (std::vector<std::string> {
            "verdict:" + std::to_string(int(c.verdict)), compatible ? "modal:1:0" : "modal:0:1" }));
    EXPECT_EQ(device->firmwareVersion(), qoru::Version(c.version));
    EXPECT_TRUE(eventually(
        [&] { return compatible == (log->count("connected:" + listed(c.model).name) == 1); }, deadline(2s)));
    // A bad verdict sends nothing more: no slot is read.
    if (!compatible) {
        // Commands go out in queue order: once a later request has arrived, a wrongly queued slot read
        // would have arrived before it.
        device->requestIsAmpTalking();
        ASSERT_TRUE(eventually([&] { return countOf(amp.amp->receivedKinds(), 202) == 1; }));
        EXPECT_EQ(countOf(amp.amp->receivedKinds(), kReadSlot), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirmwareRange,
    testing::Values(
        FirmwareCase { "VX25_Lowest", AmpModel::BrantorVX25, "2.1.4", FirmwareCompatibility::Compatible },
        FirmwareCase {
            "VX25_BelowRange", AmpModel::BrantorVX25, "2.1.3", FirmwareCompatibility::FirmwareTooOld },
        FirmwareCase { "VX25_Highest", AmpModel::BrantorVX25, "2.1.999", FirmwareCompatibility::Compatible },
        FirmwareCase { "VX25_BuildAboveRange", AmpModel::BrantorVX25, "2.1.999.1",
            FirmwareCompatibility::FirmwareTooNew },
        FirmwareCase {
            "VX25_AboveRange", AmpModel::BrantorVX25, "2.2.0", FirmwareCompatibility::FirmwareTooNew },
        FirmwareCase {
            "VX40s_OldLineInside", AmpModel::BrantorVX40s, "1.0.7", FirmwareCompatibility::Compatible },
        FirmwareCase {
            "VX40s_OldLineBelow", AmpModel::BrantorVX40s, "1.0.3", FirmwareCompatibility::FirmwareTooOld },
        FirmwareCase {
            "VX40s_MajorZero", AmpModel::BrantorVX40s, "0.9.9", FirmwareCompatibility::FirmwareTooOld },
        FirmwareCase {
            "VX40s_NewLineLowest", AmpModel::BrantorVX40s, "2.0.0", FirmwareCompatibility::Compatible },
        FirmwareCase {
            "VX50_MajorOne", AmpModel::BrantorVX50, "1.9.0", FirmwareCompatibility::FirmwareTooOld },
        FirmwareCase {
            "Dravik_MajorThree", AmpModel::DravikVX25, "3.0.0", FirmwareCompatibility::FirmwareTooNew }),
    [](const auto& param) { return std::string(param.param.name); });

// --- Edits both ways ---

TEST_F(DeviceEndToEnd, AnEditReachesTheAmplifierAndAKnobOnTheAmplifierReachesTheModel)
{
    const auto amp = plug(AmpModel::BrantorVX25);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto device = facade();
    const auto preset = device->currentSignalChainModel();
    const auto& ampNode = preset.nodeModelChainer().ampNodeModel();
    std::string controlId;
    for (const auto& weak : ampNode.parameters().visible()) {
        const auto parameter = weak.lock();
        if (parameter
            && device->getParameterType(ampNode.talsenId(), parameter->controlId())
                == qoru::vael::model::kParameterContinuous) {
            controlId = parameter->controlId();
            break;
        }
    }
    ASSERT_FALSE(controlId.empty());

    const auto before = amp.amp->currentDocument();
    const auto setsBefore = countOf(amp.amp->receivedKinds(), kSetParameter);
    device->setParameterNormalized(ampNode.talsenId(), "amp", controlId, 0.125);
    ASSERT_TRUE(
        eventually([&] { return countOf(amp.amp->receivedKinds(), kSetParameter) == setsBefore + 1; }));
    EXPECT_TRUE(eventually([&] { return amp.amp->currentDocument() != before; }));

    std::mutex mutex;
    std::vector<std::string> moved;
    device->observable().subscribeParameterChanged(
        &moved, [&](const qoru::vael::model::ParameterModelUpdate& update) {
            std::lock_guard lock(mutex);
            if (update.updateControl)
                moved.push_back(update.parameter->nodeId() + "/" + update.parameter->controlId());
        });
    ASSERT_TRUE(amp.amp->turnKnob("amp", controlId, 3.0f));
    EXPECT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return std::find(moved.begin(), moved.end(), "amp/" + controlId) != moved.end();
    }));
    device->observable().unsubscribe(&moved);
}

TEST_F(DeviceEndToEnd, ANewPresetIsTheEmptyPresetRenamedWrittenAndLoaded)
{
    const auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    facade()->newPreset(AmpIndex(5), "Glass Bell");
    ASSERT_TRUE(eventually(
        [&] { return amp.amp->currentSlot() == 5 && facade()->currentAmpIndex() == AmpIndex(5); }));

    auto written = nlohmann::json::parse(amp.amp->presetDocument(5));
    auto empty
        = nlohmann::json::parse(qoru::vael::model::SignalChainModel::emptyBrantorVX().serializeToString());
    EXPECT_NE(written["info"]["displayName"], empty["info"]["displayName"]);
    EXPECT_EQ(SignalChainModel(written, qoru::vael::interface::Device::BrantorVX)
                  .presetInfo()
                  .ampName()
                  .substr(0, 10),
        "Glass Bell");
    // Everything but the name is the empty preset's.
    written["info"].erase("displayName");
    empty["info"].erase("displayName");
    EXPECT_EQ(written, empty);
}

// --- Backup and restore ---

TEST_F(DeviceEndToEnd, BackupThenRestoreIntoASecondAmplifierCopiesEveryPreset)
{
    const auto first = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    const auto second = plug(AmpModel::BrantorVX50, PresetFill::Empty);
    connectAndSync(AmpModel::BrantorVX25, first);
    facade()->qaSlots({ AmpIndex(0), AmpIndex(59) });
    ASSERT_TRUE(eventually([&] { return first.amp->qaSlots() == std::vector<int> { 0, 59 }; }));
    ASSERT_TRUE(eventually([&] {
        return facade()->model()->globalSettingsModel().qaSlots().size() == 2
            && facade()->model()->globalSettingsModel().qaSlots()[1].index == 59;
    }));

    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    // The file: one zlib stream of compact sorted JSON with the three members.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    qoru::decompress(file, text);
    const auto body = text.str();
    EXPECT_EQ(body.rfind("{\"family\":\"brantor-vx\",\"presets\":[", 0), 0u);
    const auto document = nlohmann::json::parse(body);
    EXPECT_EQ(document.size(), 3u);
    EXPECT_EQ(document["presets"].size(), 60u);
    EXPECT_EQ(document["settings"]["qa_slots"], nlohmann::json({ 1, 60 }));
    EXPECT_EQ(document.dump(), body);

    // Restore into another amplifier of the same family.
    connectAndSync(AmpModel::BrantorVX50, second);
    {
        BackupStates restore(facade());
        facade()->restore(path);
        const auto done = restore.final();
        ASSERT_EQ(done.status, BackupRestoreState::Succeeded) << done.message;
    }
    for (int slot = 0; slot < 60; ++slot) {
        const SignalChainModel original(
            nlohmann::json::parse(first.amp->presetDocument(slot)), qoru::vael::interface::Device::BrantorVX);
        const SignalChainModel copy(nlohmann::json::parse(second.amp->presetDocument(slot)),
            qoru::vael::interface::Device::BrantorVX);
        EXPECT_TRUE(copy.isEqual(original, true)) << "slot " << slot;
        // Bypassed effects stay bypassed: the stored presets' switch states travel too.
        EXPECT_EQ(qoru::sim::SimPresetBank::bypassStatesOf(second.amp->presetDocument(slot)),
            qoru::sim::SimPresetBank::bypassStatesOf(first.amp->presetDocument(slot)))
            << "slot " << slot;
    }
    // Factory slot 0 has its stomp bypassed; so does the file.
    ASSERT_EQ(qoru::sim::SimPresetBank::bypassStatesOf(first.amp->presetDocument(0)).at("stomp"), true);
    EXPECT_EQ(qoru::sim::SimPresetBank::bypassStatesOf(document["presets"][0].dump()).at("stomp"), true);
    // Its other six quick-access positions take their own position as slot.
    EXPECT_EQ(second.amp->qaSlots(), (std::vector<int> { 0, 59, 2, 3, 4, 5, 6, 7 }));
}

TEST_F(DeviceEndToEnd, ABrokenBackupIsRefusedWithNothingWritten)
{
    const auto amp = plug(AmpModel::DravikVX25);
    connectAndSync(AmpModel::DravikVX25, amp);
    struct Broken {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::ostringstream wrongFamily;
    {
        std::istringstream json(
            R"({"family":"brantor-vx","presets":[],"settings":{"qa_slots":[],"usb_gain":0}})");
        qoru::compress(json, wrongFamily);
    }
    const std::vector<Broken> files {
        { "plain text", "this is no backup", "zlib error" },
        { "other family", wrongFamily.str(), "Product Family does not match. Cannot restore this backup." },
    };
    for (const auto& broken : files) {
        SCOPED_TRACE(broken.name);
        const auto path = tempFile("broken.backup");
        std::ofstream(path, std::ios::binary) << broken.bytes;
        BackupStates restore(facade());
        facade()->restore(path);
        const auto done = restore.final();
        EXPECT_EQ(done.status, BackupRestoreState::Failed);
        EXPECT_THAT(done.message, testing::HasSubstr(broken.message));
    }
    BackupStates missing(facade());
    facade()->restore(tempFile("none.backup"));
    EXPECT_THAT(missing.final().message, testing::HasSubstr("could not open"));
    // Every failed restore still ends the amplifier's restore mode.
    EXPECT_TRUE(eventually([&] { return receivedContexts(*amp.amp, "RESTORE_END") == 3; }));
    EXPECT_EQ(receivedContexts(*amp.amp, "RESTORE_BEGIN"), 3u);
    EXPECT_FALSE(amp.amp->inPhase(::RESTORE_BEGIN));
    EXPECT_EQ(countOf(amp.amp->receivedKinds(), kWriteSlot), 0u);
    EXPECT_EQ(countOf(amp.amp->receivedKinds(), 116), 0u);
}

TEST_F(DeviceEndToEnd, ARestoreWithARefusedWriteReportsFailure)
{
    const auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    // The amplifier refuses one of the restore's writes and takes the others.
    amp.amp->refuseNext(kWriteSlot, ::INVALID_PARAM);
    BackupStates restore(facade());
    facade()->restore(path);
    const auto done = restore.final();
    EXPECT_EQ(done.status, BackupRestoreState::Failed);
    EXPECT_EQ(
        done.message, "The amplifier refused 1 of the restore's writes; its presets may be incomplete.");
    EXPECT_EQ(countOf(amp.amp->receivedKinds(), kWriteSlot), 60u);
}

// Refusals that answer none of the restore's writes say nothing about the restored presets: another
// sender's refused command, a report the amplifier sends on its own, and a refused reload of the
// current slot after the writes.
TEST_F(DeviceEndToEnd, OtherRefusalsDuringARestoreDoNotFailIt)
{
    const auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    std::ostringstream backup;
    backup << std::ifstream(path, std::ios::binary).rdbuf();
    // The restore reads the backup through a pipe, so it waits at the file until the test hands the
    // backup over: the restore's commands stay at fixed points however the threads are scheduled.
    const auto pipe = tempFile("amp.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // The first write holds the editor's writing thread until the amplifier has sent a report of its
    // own after that write's answer, so the report arrives amid the restore's writes. The amplifier
    // records what it sends before its observer hears of it, so the report does not wait for the hold.
    std::atomic<bool> firstWrite { false };
    amp.amp->observeExchange([&firstWrite, sim = amp.amp.get()](const NormalModeAmp::Exchange& exchange) {
        if (!exchange.toAmp || exchange.kind != kWriteSlot || firstWrite.exchange(true))
            return;
        eventually([sim] {
            const auto sent = sim->transcript();
            return std::any_of(sent.begin(), sent.end(), [](const NormalModeAmp::Exchange& report) {
                return !report.toAmp && report.responseType == ::UNSOLICITED && report.kind == kUnsupported;
            });
        });
    });
    std::atomic<int> refusals { 0 };
    facade()->observable().subscribeUnsupportedMessage(&refusals, [&](int) { ++refusals; });
    BackupStates restore(facade());
    facade()->restore(pipe);
    // No such slot: refused. It goes out after the restore's beginning and before its writes.
    const auto loads = countOf(amp.amp->receivedKinds(), kLoadSlot);
    facade()->loadPreset(AmpIndex(99));
    EXPECT_TRUE(eventually([&] { return countOf(amp.amp->receivedKinds(), kLoadSlot) > loads; }));
    // So the next load is the reload after the writes.
    amp.amp->refuseNext(kLoadSlot);
    EXPECT_TRUE(handOverThroughPipe(pipe, backup.str()));
    EXPECT_TRUE(eventually([&] { return firstWrite.load(); }));
    amp.amp->reportUnsupported(::INVALID_PARAM);
    const auto done = restore.final();
    amp.amp->observeExchange(nullptr);
    facade()->observable().unsubscribe(&refusals);
    EXPECT_EQ(refusals.load(), 3);
    EXPECT_EQ(done.status, BackupRestoreState::Succeeded) << done.message;
}

// The loaded slot is loaded as the restore writes it: a restore cut short after that write leaves the
// amplifier playing what the slot now stores, not (as clean) what it held before.
TEST_F(DeviceEndToEnd, ARestoreCutShortLeavesTheLoadedSlotPlayingWhatItStores)
{
    auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    const auto empty = qoru::sim::SimPresetBank::emptyPreset(AmpModel::BrantorVX25);
    facade()->clearPreset(AmpIndex(0));
    ASSERT_TRUE(eventually([&] { return amp.amp->currentDocument() == empty; }));

    amp.amp->setAnswerDelay(20ms);
    BackupStates restore(facade());
    facade()->restore(path);
    ASSERT_TRUE(eventually([&] { return countOf(amp.amp->receivedKinds(), kWriteSlot) >= 3; }));
    amp.unplug();
    manager->disconnect();
    EXPECT_EQ(restore.final().status, BackupRestoreState::Failed);
    EXPECT_NE(amp.amp->presetDocument(0), empty);
    EXPECT_EQ(amp.amp->currentSlot(), 0);
    EXPECT_EQ(amp.amp->currentDocument(), amp.amp->presetDocument(0));
    EXPECT_FALSE(amp.amp->isDirty());
    // The restore mode it was left in ends with the next connection.
    EXPECT_TRUE(amp.amp->inPhase(::RESTORE_BEGIN));
    amp.amp->setAnswerDelay(0ms);
    SimAmp::plugAgain(amp);
    connectAndSync(AmpModel::BrantorVX25, amp);
    EXPECT_FALSE(amp.amp->inPhase(::RESTORE_BEGIN));
}

// A connection that replaces the facade while a restore runs: the restore thread keeps its facade
// alive, reports the disconnection and lets it go afterwards.
TEST_F(DeviceEndToEnd, AConnectDuringARestoreLeavesTheRestoreItsFacade)
{
    const auto first = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    const auto second = plug(AmpModel::BrantorVX50);
    connectAndSync(AmpModel::BrantorVX25, first);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    first.amp->setAnswerDelay(20ms); // keeps the restore busy while the second amplifier connects
    std::weak_ptr<VaelDeviceBase> restoring = facade();
    auto restore = std::make_unique<BackupStates>(facade());
    facade()->restore(path);
    manager->connect(listed(AmpModel::BrantorVX50));
    EXPECT_NE(facade().get(), restoring.lock().get());
    const auto done = restore->final();
    EXPECT_EQ(done.status, BackupRestoreState::Failed);
    EXPECT_EQ(done.message, "Amplifier disconnected during restore.");
    restore.reset();
    EXPECT_TRUE(eventually([&] { return restoring.expired(); }));
}

// A restore that waits for its acknowledgement less long than a slowed amplifier takes to answer.
class ShortRestoreWait : public DeviceEndToEnd {
protected:
    ShortRestoreWait() { managerOptions.restoreTimeout = 100ms; }
};

TEST_F(ShortRestoreWait, AnUnacknowledgedRestoreReportsTheTimeOut)
{
    const auto amp = plug(AmpModel::DravikVX25, PresetFill::Factory);
    connectAndSync(AmpModel::DravikVX25, amp);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    amp.amp->setAnswerDelay(20ms); // 62 commands before the acknowledgement: well past 100 ms
    BackupStates restore(facade());
    facade()->restore(path);
    const auto done = restore.final();
    EXPECT_EQ(done.status, BackupRestoreState::Failed);
    EXPECT_EQ(done.message, "Amplifer timed out acknowledging restore.");
}

// --- Resynchronisation and the tuner ---

TEST_F(DeviceEndToEnd, AResyncReadsTheAmplifierAgainAndReportsTheConnectionAgain)
{
    const auto amp = plug(AmpModel::BrantorVX40s, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX40s, amp);
    const auto firmwareRequests = countOf(amp.amp->receivedKinds(), kFirmwareRequest);
    facade()->resync();
    ASSERT_TRUE(eventually([&] { return log->count("connected:Brantor VX40s") == 2; }));
    EXPECT_TRUE(eventually([&] {
        return countOf(amp.amp->receivedKinds(), kReadSlot) == 120 && !amp.amp->inPhase(::SYNC_BEGIN)
            && facade()->model()->presetListModel().size() == 60;
    }));
    EXPECT_EQ(countOf(amp.amp->receivedKinds(), kFirmwareRequest), firmwareRequests + 1);
    EXPECT_EQ(receivedContexts(*amp.amp, "SYNC_BEGIN"), 2u);
    EXPECT_EQ(log->count("disconnected:Brantor VX40s"), 0u);
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(DeviceEndToEnd, TheTunerIsSwitchedOnAndOffAndTheModelFollows)
{
    const auto amp = plug(AmpModel::BrantorVX50);
    const FacadeLog published(*manager);
    connectAndSync(AmpModel::BrantorVX50, amp);
    facade()->enableTuner(true);
    ASSERT_TRUE(eventually([&] { return amp.amp->isTunerOn(); }));
    facade()->enableTuner(false);
    ASSERT_TRUE(eventually([&] { return !amp.amp->isTunerOn(); }));
    EXPECT_EQ(receivedContexts(*amp.amp, "TUNER_ENABLE"), 1u);
    EXPECT_EQ(receivedContexts(*amp.amp, "TUNER_DISABLE"), 1u);
    // The amplifier's acknowledgements reach the ModalState stream: on (begin, 6), then off (end, 7).
    EXPECT_TRUE(eventually([&] { return published.after("modal:1:6") == "modal:0:7"; }));
}

// --- Keep-alive ---

// A short acknowledgement time-out, so the twelve time-outs to a disconnection pass quickly.
class KeepAlive : public DeviceEndToEnd {
protected:
    KeepAlive() { managerOptions.ackTimeout = deadline(250ms); }
};

TEST_F(KeepAlive, ASilentAmplifierGetsElevenNewHandshakesThenIsDisconnected)
{
    const auto amp = plug(AmpModel::BrantorVX40s);
    connectAndSync(AmpModel::BrantorVX40s, amp);
    const auto handshakesBefore = countOf(amp.amp->receivedKinds(), kModalStatus);
    amp.amp->staySilent(true);
    facade()->requestIsAmpTalking();
    ASSERT_TRUE(eventually([&] { return log->count("disconnected:Brantor VX40s") == 1; }, deadline(30s)));
    EXPECT_FALSE(manager->isConnected());
    // Each new handshake starts with SYNC_BEGIN; the first time-out was the status request's.
    EXPECT_EQ(countOf(amp.amp->receivedKinds(), kModalStatus) - handshakesBefore, 11u);
}

TEST_F(KeepAlive, ANewConnectionStartsTheKeepAliveCountAfresh)
{
    const auto first = plug(AmpModel::BrantorVX25);
    const auto second = plug(AmpModel::DravikVX25);
    connectAndSync(AmpModel::BrantorVX25, first);
    const auto before = countOf(first.amp->receivedKinds(), kModalStatus);
    first.amp->staySilent(true);
    facade()->requestIsAmpTalking();
    ASSERT_TRUE(eventually(
        [&] { return countOf(first.amp->receivedKinds(), kModalStatus) >= before + 5; }, deadline(20s)));

    connectAndSync(AmpModel::DravikVX25, second);
    const auto handshakes = countOf(second.amp->receivedKinds(), kModalStatus);
    second.amp->staySilent(true);
    facade()->requestIsAmpTalking();
    ASSERT_TRUE(eventually([&] { return log->count("disconnected:Dravik VX25") == 1; }, deadline(30s)));
    EXPECT_EQ(countOf(second.amp->receivedKinds(), kModalStatus) - handshakes, 11u);
}

// A retry whose handshake gets through: the amplifier is reported connected again, and the answer
// to that handshake's connection-status request resets the count.
TEST_F(KeepAlive, ARetryThatGetsThroughReconnectsAndResetsTheCount)
{
    const auto amp = plug(AmpModel::BrantorVX25);
    const FacadeLog published(*manager);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto handshakes = receivedContexts(*amp.amp, "SYNC_BEGIN");
    amp.amp->staySilent(true);
    facade()->requestIsAmpTalking();
    ASSERT_TRUE(eventually(
        [&] { return receivedContexts(*amp.amp, "SYNC_BEGIN") >= handshakes + 5; }, deadline(20s)));
    amp.amp->staySilent(false);
    ASSERT_TRUE(eventually([&] { return log->count("connected:Brantor VX25") == 2; }, deadline(20s)));
    // The model has applied that synchronisation up to its end, the talking report included.
    ASSERT_TRUE(eventually([&] {
        const auto entries = published.entries();
        return std::count(entries.begin(), entries.end(), "modal:0:1") == 2;
    }));
    EXPECT_EQ(log->count("disconnected:Brantor VX25"), 0u);

    const auto before = receivedContexts(*amp.amp, "SYNC_BEGIN");
    amp.amp->staySilent(true);
    facade()->requestIsAmpTalking();
    ASSERT_TRUE(eventually([&] { return log->count("disconnected:Brantor VX25") == 1; }, deadline(30s)));
    EXPECT_EQ(receivedContexts(*amp.amp, "SYNC_BEGIN") - before, 11u);
}

// Every busy phase begun gets its end. A paste into an amplifier that stops answering at its begin:
// the time-out drops the paste's queued commands, and the retry's handshake begins with the end the
// amplifier still waits for (this one takes commands while it answers none).
TEST_F(KeepAlive, ABusyPhaseCutShortByATimeOutIsEndedByTheNextHandshake)
{
    const auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    amp.amp->staySilent(true);
    facade()->saveNewPresets({ { AmpIndex(3), amp.amp->presetDocument(7) } });
    ASSERT_TRUE(eventually([&] { return receivedContexts(*amp.amp, "VAEL_BUSY_BEGIN") == 1; }));
    EXPECT_TRUE(eventually([&] { return receivedContexts(*amp.amp, "VAEL_BUSY_END") >= 1; }, deadline(5s)));
    EXPECT_FALSE(amp.amp->inPhase(::VAEL_BUSY_BEGIN));
    amp.amp->staySilent(false);
    ASSERT_TRUE(eventually([&] { return log->count("connected:Brantor VX25") == 2; }, deadline(20s)));
    EXPECT_TRUE(eventually([&] { return !facade()->hasOpenPhase(); }));
    EXPECT_FALSE(amp.amp->inPhase(::VAEL_BUSY_BEGIN));
}

// The same with the cable pulled before any retry could end it: the next connection to the amplifier
// ends it first.
TEST_F(KeepAlive, ABusyPhaseLeftOpenByAPulledCableIsEndedByTheNextConnection)
{
    auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    amp.amp->staySilent(true);
    // Pulled as the busy begin arrives, before any retry could bring its end.
    amp.amp->observeExchange([device = amp.device](const NormalModeAmp::Exchange& exchange) {
        if (exchange.toAmp && exchange.kind == kModalStatus
            && exchange.text.find("VAEL_BUSY_BEGIN") != std::string::npos)
            qoru::sim::SimHidRegistry::instance().detach(device);
    });
    facade()->saveNewPresets({ { AmpIndex(3), amp.amp->presetDocument(7) } });
    ASSERT_TRUE(eventually([&] { return log->count("disconnected:Brantor VX25") == 1; }, deadline(30s)));
    amp.amp->observeExchange({});
    EXPECT_TRUE(amp.amp->inPhase(::VAEL_BUSY_BEGIN));

    SimAmp::plugAgain(amp);
    amp.amp->staySilent(false);
    const auto endsBefore = receivedContexts(*amp.amp, "VAEL_BUSY_END");
    connectAndSync(AmpModel::BrantorVX25, amp);
    EXPECT_FALSE(amp.amp->inPhase(::VAEL_BUSY_BEGIN));
    EXPECT_EQ(receivedContexts(*amp.amp, "VAEL_BUSY_END"), endsBefore + 1);
    EXPECT_FALSE(facade()->hasOpenPhase());
}

// A restore whose commands an amplifier stops answering is a failed restore: the writes queued after
// the unanswered one were dropped, whatever end of the restore mode the retry brings.
TEST_F(KeepAlive, ARestoreCutShortByATimeOutFails)
{
    const auto amp = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    connectAndSync(AmpModel::BrantorVX25, amp);
    const auto path = tempFile("amp.backup");
    ASSERT_NO_FATAL_FAILURE(backupTo(path));
    // The end of the backup acknowledged first, so the silence meets the restore's first command.
    ASSERT_TRUE(eventually([&] { return !facade()->hasOpenPhase(); }));
    BackupStates restore(facade());
    amp.amp->staySilent(true);
    facade()->restore(path);
    ASSERT_TRUE(eventually([&] { return receivedContexts(*amp.amp, "RESTORE_BEGIN") == 1; }));
    amp.amp->staySilent(false);
    const auto done = restore.final();
    EXPECT_EQ(done.status, BackupRestoreState::Failed);
    EXPECT_EQ(done.message, "Amplifier stopped answering during restore.");
    EXPECT_TRUE(eventually([&] { return !amp.amp->inPhase(::RESTORE_BEGIN); }, deadline(10s)));
}

// --- Failures to open and to close ---

// Captures the log from before the manager exists, so no thread of it logs while the logger changes.
class ConnectionFailures : public DeviceEndToEnd {
protected:
    bool logged(const std::string& line) const
    {
        const auto lines = logs.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    qoru::testing::LogCapture logs;
};

TEST_F(ConnectionFailures, AnAmplifierThatCannotBeOpenedGivesAnErrorForItAndNoStart)
{
    const auto amp = plug(AmpModel::BrantorVX25);
    log = std::make_unique<ConnectionLog>(*manager);
    // Not held: a facade kept alive past its replacement would go on servicing the link.
    const std::weak_ptr<VaelDeviceBase> placeholder = facade();
    amp.device->refuseOpens(true);
    manager->connect(listed(AmpModel::BrantorVX25));
    EXPECT_EQ(log->entries(), (std::vector<std::string> { "setup", "error:Brantor VX25" }));
    EXPECT_TRUE(logged("error *** VaelDeviceConnectionManager::open device failed"));
    EXPECT_FALSE(logged("trace *** VaelDeviceConnectionManager::open device"));
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(manager->currentDevice(), DeviceInfo {});
    EXPECT_EQ(facade(), placeholder.lock());

    // Once it opens, the opening is logged at trace level and the amplifier connects.
    amp.device->refuseOpens(false);
    manager->connect(listed(AmpModel::BrantorVX25));
    EXPECT_TRUE(logged("trace *** VaelDeviceConnectionManager::open device"));
    EXPECT_TRUE(eventually([&] { return log->count("connected:Brantor VX25") == 1; }));
}

struct CloseCase {
    const char* name;
    bool switchAmplifiers; ///< close by connecting another amplifier instead of disconnecting
    const char* line;
};

class FailedClose : public ConnectionFailures, public testing::WithParamInterface<CloseCase> { };

TEST_P(FailedClose, GivesAnErrorForTheOpenAmplifierAndTellsItsFacadeNothing)
{
    const auto first = plug(AmpModel::BrantorVX25, PresetFill::Factory);
    const auto second = plug(AmpModel::DravikVX25);
    connectAndSync(AmpModel::BrantorVX25, first);
    const auto device = facade();
    // The link is closed behind the manager's back while it prepares to close, so its close fails.
    device->observable().subscribeAmpDisconnecting(
        this, [](bool) { qoru::vael::messaging::VXMessageManagerWrapper::instance().vx().closeDevice(); });
    const auto before = log->entries().size();
    if (GetParam().switchAmplifiers)
        manager->connect(listed(AmpModel::DravikVX25));
    else
        manager->disconnect();
    device->observable().unsubscribe(this);

    const auto entries = log->entries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
        std::vector<std::string> { "error:Brantor VX25" });
    EXPECT_TRUE(logged(GetParam().line));
    EXPECT_EQ(facade(), device);
    EXPECT_EQ(manager->currentDevice().name, "Brantor VX25");
    EXPECT_TRUE(second.amp->receivedKinds().empty()); // never opened
    // No disconnection reached the device model: an event queued now finds every slot still read.
    device->model()->sendMessage(
        qoru::vael::events::EventPtr(new qoru::vael::events::UsbGainRequestedEvent(-7.5f)));
    ASSERT_TRUE(eventually([&] { return device->model()->globalSettingsModel().usbGain() == -7.5f; }));
    EXPECT_EQ(device->model()->presetListModel().size(), 60u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedClose,
    testing::Values(
        CloseCase { "Disconnect", false, "error *** VaelDeviceManager::disconnect failed to close!" },
        CloseCase { "ConnectAnother", true, "error *** VaelDeviceConnectionManager::closing device failed" }),
    [](const auto& param) { return std::string(param.param.name); });

// --- Typed values, every parameter of both families ---

/// The parameter ids of a unit's visible parameters, in the order the views show them.
std::vector<std::string> visibleControls(const std::string& talsenId, qoru::vael::interface::Device family)
{
    const auto node = qoru::vael::model::NodeModelFactory::instance().create(talsenId, family, "probe");
    std::vector<std::string> ids;
    for (const auto& weak : node.parameters().visible())
        if (const auto parameter = weak.lock())
            ids.push_back(parameter->controlId());
    return ids;
}

std::string numberText(double value)
{
    std::ostringstream text;
    text << std::setprecision(9) << value;
    return text.str();
}

/// What a typed text must give: no position, a position at either end of the travel, any place on
/// the travel, or the same position as another text.
struct TypedCase {
    enum class Expect { Refused, Start, End, OnTheTravel, SameAs };
    std::string label;
    std::string text;
    Expect expect;
    std::string sameAs;
};

/// A number read as `kind` reads it: off the scale [low, high] on its nearer end, on it anywhere.
TypedCase numberCase(const std::string& label, const std::string& text, double read, double low, double high)
{
    using Expect = TypedCase::Expect;
    return { label, text, read <= low ? Expect::Start : (read >= high ? Expect::End : Expect::OnTheTravel),
        {} };
}

/// The typed texts tried on `parameter`: numbers below, on and above its scale, at both its ends, -0,
/// very large and very small ones, "nan" and "inf", with its units and with others, nothing and
/// letters; for a list, its items and a word that is none.
std::vector<TypedCase> typedCases(const qoru::vael::model::ParameterModelBase& parameter)
{
    using Expect = TypedCase::Expect;
    using qoru::vael::model::ParameterModel;
    std::vector<TypedCase> cases { { "nothing", "", Expect::Refused, {} },
        { "letters", "loud", Expect::Refused, {} }, { "not a number", "nan", Expect::Refused, {} } };
    const auto numbers = [&](double low, double high, bool integral) {
        const double span = high - low;
        const double middle = integral ? std::trunc(low + span / 2) : low + span / 2;
        const auto read = [&](const std::string& text) {
            return integral ? static_cast<double>(std::stoi(text)) : static_cast<double>(std::stof(text));
        };
        for (const auto& [label, text] :
            std::vector<std::pair<std::string, std::string>> { { "below the scale", numberText(low - span) },
                { "minus one", "-1" }, { "minus 500", "-500" }, { "the low end", numberText(low) },
                { "the high end", numberText(high) }, { "above the scale", numberText(high + span) },
                { "very large", "1e30" }, { "very large negative", "-1e30" }, { "very small", "1e-30" } })
            cases.push_back(numberCase(label, text, read(text), low, high));
        const std::string units = parameter.displayUnits().empty() ? "dB" : parameter.displayUnits();
        cases.push_back({ "minus zero", "-0", Expect::SameAs, "0" });
        cases.push_back(
            { "with its units", numberText(middle) + " " + units, Expect::SameAs, numberText(middle) });
        cases.push_back(
            { "with other units", numberText(middle) + "Hz", Expect::SameAs, numberText(middle) });
        cases.push_back(numberCase("the middle", numberText(middle), middle, low, high));
        if (!integral) {
            cases.push_back({ "infinity", "inf", Expect::Refused, {} });
            cases.push_back({ "minus infinity", "-inf", Expect::Refused, {} });
        }
    };
    switch (parameter.type()) {
    case qoru::vael::model::kParameterContinuous: {
        const auto& numeric = dynamic_cast<const ParameterModel<float>&>(parameter);
        numbers(numeric.minDisplayValue(), numeric.maxDisplayValue(), false);
        break;
    }
    case qoru::vael::model::kParameterDiscrete: {
        const auto& numeric = dynamic_cast<const ParameterModel<int>&>(parameter);
        numbers(numeric.minDisplayValue(), numeric.maxDisplayValue(), true);
        break;
    }
    case qoru::vael::model::kParameterList: {
        const auto& list = dynamic_cast<const qoru::vael::model::ParameterModelList&>(parameter);
        for (const auto& item : list.displayValues()) {
            cases.push_back({ "an item", item, Expect::OnTheTravel, {} });
            std::string lower = item;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            cases.push_back(
                { "an item in other case, with blanks", " " + lower + " ", Expect::SameAs, item });
        }
        cases.push_back({ "no item", "maybe", Expect::Refused, {} });
        cases.push_back({ "a number", "-1", Expect::Refused, {} });
        break;
    }
    case qoru::vael::model::kParameterListBool:
        cases.push_back({ "true", "true", Expect::OnTheTravel, {} });
        cases.push_back({ "false, shouted, with blanks", " FALSE ", Expect::SameAs, "false" });
        cases.push_back({ "a number", "-1", Expect::Refused, {} });
        break;
    default:
        ADD_FAILURE() << parameter.controlId() << " is a visible parameter of no kind";
    }
    return cases;
}

/// The node of the amplifier's current preset whose slot offers `talsenId`; the first node for a
/// unit no slot offers.
std::string nodeFor(const VaelDeviceBase& device, const nlohmann::json& preset, const std::string& talsenId)
{
    const auto& nodes = preset.at("audioGraph").at("nodes");
    for (const auto& node : nodes) {
        const auto nodeId = node.at("nodeId").get<std::string>();
        for (const auto& item : device.availableNodeTypesForReplacement(nodeId))
            if (item.talsenId() == talsenId)
                return nodeId;
    }
    return nodes.at(0).at("nodeId").get<std::string>();
}

const nlohmann::json* nodeIn(const nlohmann::json& preset, const std::string& nodeId)
{
    for (const auto& node : preset.at("audioGraph").at("nodes"))
        if (node.at("nodeId") == nodeId)
            return &node;
    return nullptr;
}

/// Whether `held` is a value `definition` can hold: a number inside its range, one of its items, a
/// truth value.
testing::AssertionResult holds(
    const qoru::vael::model::ParameterModelBase& definition, const nlohmann::json& held)
{
    using qoru::vael::model::ParameterModel;
    switch (definition.type()) {
    case qoru::vael::model::kParameterContinuous: {
        const auto& numeric = dynamic_cast<const ParameterModel<float>&>(definition);
        if (held.is_number() && held.get<float>() >= numeric.minValue()
            && held.get<float>() <= numeric.maxValue())
            return testing::AssertionSuccess();
        break;
    }
    case qoru::vael::model::kParameterDiscrete: {
        const auto& numeric = dynamic_cast<const ParameterModel<int>&>(definition);
        if (held.is_number_integer() && held.get<int>() >= numeric.minValue()
            && held.get<int>() <= numeric.maxValue())
            return testing::AssertionSuccess();
        break;
    }
    case qoru::vael::model::kParameterList: {
        const auto& items = dynamic_cast<const qoru::vael::model::ParameterModelList&>(definition).values();
        if (held.is_string() && std::find(items.begin(), items.end(), held.get<std::string>()) != items.end())
            return testing::AssertionSuccess();
        break;
    }
    case qoru::vael::model::kParameterListBool:
        if (held.is_boolean())
            return testing::AssertionSuccess();
        break;
    default:
        break;
    }
    return testing::AssertionFailure() << held.dump() << " is no value of " << definition.controlId();
}

class TypedEntryEachFamily : public DeviceEndToEnd, public testing::WithParamInterface<AmpModel> { };

// Every visible parameter of every unit the family defines takes every typed text of its table: the
// facade refuses it or gives a place on the knob's travel (the ends for numbers off the scale), and
// that place, sent, is a value the amplifier holds.
TEST_P(TypedEntryEachFamily, EveryParameterTakesAnyTypedTextAsAValueTheAmplifierHolds)
{
    using Expect = TypedCase::Expect;
    const auto amp = plug(GetParam(), PresetFill::Factory);
    connectAndSync(GetParam(), amp);
    const auto device = facade();
    const auto family = device->deviceFamily();
    const bool dravik = family == qoru::vael::interface::Device::DravikVX;
    const int unitCount = dravik ? qoru::zelt::vx::dravik::kDspUnitDataDravikVXCount
                                 : qoru::zelt::vx::brantor::kDspUnitDataBrantorVXCount;
    const char* const* units = dravik ? qoru::zelt::vx::dravik::DspUnitDataDravikVXList
                                      : qoru::zelt::vx::brantor::DspUnitDataBrantorVXList;

    for (int u = 0; u < unitCount; ++u) {
        const std::string talsenId = qoru::vael::model::ZELTCache::talsenIdOf(units[u]);
        const auto controls = visibleControls(talsenId, family);
        if (controls.empty())
            continue;
        const std::string nodeId
            = nodeFor(*device, nlohmann::json::parse(amp.amp->currentDocument()), talsenId);
        device->replaceNode(talsenId, nodeId);
        ASSERT_TRUE(eventually([&] {
            const auto preset = nlohmann::json::parse(amp.amp->currentDocument());
            const auto* node = nodeIn(preset, nodeId);
            return node != nullptr && node->at("TalsenId") == talsenId;
        })) << talsenId
            << " on " << nodeId;

        for (const auto& controlId : controls) {
            const auto definition = qoru::vael::model::NodeModelFactory::instance()
                                        .parameter(talsenId, controlId, family)
                                        .lock();
            ASSERT_TRUE(definition) << talsenId << " " << controlId;
            std::vector<double> sent;
            for (const TypedCase& c : typedCases(*definition)) {
                SCOPED_TRACE(talsenId + " " + controlId + ", " + c.label + ": \"" + c.text + "\"");
                const auto position = device->parameterEntryToNormalized(talsenId, controlId, c.text);
                if (c.expect == Expect::Refused) {
                    EXPECT_EQ(position, std::nullopt);
                    continue;
                }
                ASSERT_TRUE(position.has_value());
                ASSERT_TRUE(*position >= 0.0 && *position <= 1.0) << *position;
                if (c.expect == Expect::Start) {
                    EXPECT_NEAR(*position, 0.0, 1e-6);
                } else if (c.expect == Expect::End) {
                    EXPECT_NEAR(*position, 1.0, 1e-6);
                } else if (c.expect == Expect::SameAs) {
                    EXPECT_EQ(position, device->parameterEntryToNormalized(talsenId, controlId, c.sameAs));
                }
                if (std::find(sent.begin(), sent.end(), *position) != sent.end())
                    continue;
                sent.push_back(*position);

                const auto setsBefore = countOf(amp.amp->receivedKinds(), kSetParameter);
                device->setParameterNormalized(talsenId, nodeId, controlId, *position);
                ASSERT_TRUE(eventually(
                    [&] { return countOf(amp.amp->receivedKinds(), kSetParameter) > setsBefore; }));
                const auto preset = nlohmann::json::parse(amp.amp->currentDocument());
                const auto* node = nodeIn(preset, nodeId);
                ASSERT_NE(node, nullptr);
                ASSERT_TRUE(node->at("dspUnitParameters").contains(controlId));
                EXPECT_TRUE(holds(*definition, node->at("dspUnitParameters").at(controlId)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedEntryEachFamily,
    testing::Values(AmpModel::BrantorVX50, AmpModel::DravikVX25),
    [](const auto& param) { return param.param == AmpModel::DravikVX25 ? "Dravik" : "Brantor"; });

// --- Unplugging and several amplifiers ---

TEST_F(KeepAlive, UnpluggedDuringTheSynchronisationEndsWithoutHanging)
{
    const auto amp = plug(AmpModel::BrantorVX50, PresetFill::Factory);
    log = std::make_unique<ConnectionLog>(*manager);
    amp.amp->setAnswerDelay(2ms);
    manager->connect(listed(AmpModel::BrantorVX50));
    ASSERT_TRUE(eventually([&] { return countOf(amp.amp->receivedKinds(), kReadSlot) >= 10; }));
    amp.unplug();
    // The amplifier is gone: the keep-alive gives up and closes the device.
    EXPECT_TRUE(eventually([&] { return !manager->isConnected(); }, deadline(30s)));
    EXPECT_TRUE(manager->enumerateDevices().empty());
    manager->disconnect(); // nothing left to close: publishes nothing more
    const auto entries = log->entries();
    EXPECT_THAT(
        entries.back(), testing::AnyOf(testing::StartsWith("disconnected:"), testing::StartsWith("error:")));
}

TEST_F(DeviceEndToEnd, TwoAmplifiersAreListedAndEitherCanBeConnected)
{
    const auto guitar = plug(AmpModel::BrantorVX25);
    const auto bass = plug(AmpModel::DravikVX25);
    const auto devices = manager->enumerateDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "Brantor VX25");
    EXPECT_EQ(devices[1].name, "Dravik VX25");

    connectAndSync(AmpModel::DravikVX25, bass);
    EXPECT_EQ(facade()->deviceFamily(), qoru::vael::interface::Device::DravikVX);
    connectAndSync(AmpModel::BrantorVX25, guitar);
    EXPECT_EQ(facade()->deviceFamily(), qoru::vael::interface::Device::BrantorVX);
    // Switching closes the first amplifier without a disconnection report.
    EXPECT_EQ(log->count("disconnected:Dravik VX25"), 0u);
    EXPECT_EQ(manager->currentDevice().name, "Brantor VX25");
}

TEST_F(DeviceEndToEnd, UpdateModeAndUnknownAmplifiersAreNeverConnected)
{
    SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    log = std::make_unique<ConnectionLog>(*manager);
    EXPECT_TRUE(manager->enumerateDevices().empty());
    const auto updates = manager->enumerateFirmwareUpdateDevices();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0],
        (DeviceInfo { DeviceSpecificModel::BrantorVX25Update, "Update Firmware Brantor VX25", 0x33 }));
    manager->connect(updates[0]);
    manager->connect(DeviceInfo {});
    EXPECT_EQ(log->entries(), std::vector<std::string> { "setup" });
    EXPECT_FALSE(manager->isConnected());
    // The placeholder facade is there from the start.
    EXPECT_EQ(facade()->deviceModel(), DeviceSpecificModel::BrantorVX25);
}

} // namespace
