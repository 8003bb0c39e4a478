// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware model on the real connection manager and device state, with simulated amplifiers in
// normal and firmware-update mode and audio input names set by the test.
#include "app/Firmware.h"

#include "AmpBench.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "app/App.h"
#include "app/TalsenConnect.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/signal/ScopedConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::Device;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::pump_posted;
using testing::pump_until;
using Compatible = Firmware::Compatible;

// The audio input names, counting how often they are asked for.
class CountedAudioNames final : public platform::AudioDeviceNames {
public:
    std::vector<std::string> inputDeviceNames() const override
    {
        ++reads;
        return names.inputDeviceNames();
    }
    platform::FixedAudioDeviceNames names;
    mutable std::atomic<int> reads { 0 };
};

// A browser that is never asked for: these tests sign nobody in.
class NoBrowser final : public BrowserLauncher {
public:
    bool open(const std::string&) override { return false; }
};

// Every prompt the model raised.
struct Prompts {
    int firmwareIsOld = 0;
    int appIsOld = 0;
    std::vector<Device> unsupported;
    int confirmUpdate = 0;
    int tooMany = 0;
    std::vector<std::string> imageMissing;
    std::vector<Compatible> compatible;
};

// Invented images, one per model, looked up by the names the model asks for.
const std::map<std::string, std::string>& test_images()
{
    static const std::map<std::string, std::string> images {
        { "brantorvx_2_1_4_bin", "image of the Brantor VX25" },
        { "brantorvx40s_1_0_7_bin", "image of the Brantor VX40s" },
        { "brantorvx50_2_1_4_bin", "image of the Brantor VX50" },
        { "dravikvx_2_1_4_bin", "image of the Dravik VX25" },
    };
    return images;
}

ResourceTable test_image_table()
{
    static const std::array<const char*, 0> names {};
    return { std::span<const char* const>(names), [](const char* name, int& size) -> const char* {
                const auto found = test_images().find(name);
                if (found == test_images().end()) {
                    size = 0;
                    return nullptr;
                }
                size = static_cast<int>(found->second.size());
                return found->second.data();
            } };
}

class FirmwareModel : public testing::AmpBench {
protected:
    void SetUp() override
    {
        AmpBench::SetUp();
        TalsenConnect::Desktop desktop;
        desktop.keychain = std::make_shared<keychain::MemoryKeychainBackend>();
        desktop.browser = std::make_unique<NoBrowser>();
        account = std::make_unique<TalsenConnect>(std::move(desktop));
        start();
    }

    void TearDown() override
    {
        connections.clear();
        firmware.reset();
        account.reset();
        AmpBench::TearDown();
    }

    void build(ResourceTable images = ResourceTable::embedded())
    {
        connections.clear();
        firmware = std::make_unique<Firmware>(
            App::version(), *deviceState, *manager, *account, audio, std::move(images));
        auto* p = &prompts;
        connections.push_back(firmware->firmwareIsOld.connect([p] { ++p->firmwareIsOld; }));
        connections.push_back(firmware->appIsOld.connect([p] { ++p->appIsOld; }));
        connections.push_back(
            firmware->ampUnsupported.connect([p](Device d) { p->unsupported.push_back(d); }));
        connections.push_back(firmware->confirmUpdateFirmware.connect([p] { ++p->confirmUpdate; }));
        connections.push_back(firmware->tooManyFirmwareDevices.connect([p] { ++p->tooMany; }));
        connections.push_back(firmware->bundledImageMissing.connect(
            [p](std::string text) { p->imageMissing.push_back(text); }));
        connections.push_back(
            firmware->compatible.connect([p](const Compatible& c) { p->compatible.push_back(c); }));
    }

    // Plugs amplifiers in firmware-update mode and waits until the device state lists them all.
    std::vector<sim::SimAmp::Plugged<sim::FirmwareUpdateAmp>> plugUpdateMode(
        const std::vector<AmpModel>& models)
    {
        std::vector<sim::SimAmp::Plugged<sim::FirmwareUpdateAmp>> plugged;
        for (const auto model : models)
            plugged.push_back(usb.plugFirmwareUpdate(model));
        EXPECT_TRUE(pump_until([&] { return deviceState->firmwareDevices.value().size() == models.size(); }));
        return plugged;
    }

    std::unique_ptr<TalsenConnect> account;
    CountedAudioNames audio;
    std::unique_ptr<Firmware> firmware;
    Prompts prompts;
    std::vector<ScopedConnection> connections;
};

// --- Amplifiers seen only as audio devices ---

struct AudioCase {
    const char* name;
    std::vector<std::string> inputs;
    bool found;
    int firmwareIsOld;
    std::vector<Device> unsupported;
};

void PrintTo(const AudioCase& tested, std::ostream* out)
{
    *out << tested.name;
}

class AudioNames : public FirmwareModel, public ::testing::WithParamInterface<AudioCase> { };

TEST_P(AudioNames, TellTheSituation)
{
    const auto& row = GetParam();
    build();
    pump_posted();
    prompts = Prompts {};
    audio.names.setNames(row.inputs);
    EXPECT_EQ(firmware->checkForOldDevices(), row.found);
    // Posted: nothing has reached the listeners yet.
    EXPECT_EQ(prompts.firmwareIsOld, 0);
    EXPECT_TRUE(prompts.unsupported.empty());
    pump_posted();
    EXPECT_EQ(prompts.firmwareIsOld, row.firmwareIsOld);
    EXPECT_EQ(prompts.unsupported, row.unsupported);
    EXPECT_EQ(firmware->compatible.value(), row.firmwareIsOld ? Compatible::firmwareTooOld : Compatible::ok);
    EXPECT_EQ(prompts.appIsOld, 0);
}

INSTANTIATE_TEST_SUITE_P(Firmware, AudioNames,
    ::testing::Values(AudioCase { "NoAmplifier", { "HDA Intel PCH, ALC295 Analog" }, false, 0, {} },
        AudioCase { "Streaming",
            { "HDA Intel PCH, ALC295 Analog", "Talsen VX USB Audio Streaming, USB Audio" }, true, 1, {} },
        AudioCase { "OlderGuitarSeries", { "Talsen Brantor-PW USB Audio, USB Audio" }, true, 0,
            { Device::BrantorPW } },
        AudioCase { "OlderGuitarSeriesX", { "Talsen Brantor-PWX USB Audio, USB Audio" }, true, 0,
            { Device::BrantorPW } },
        AudioCase {
            "OlderBassSeries", { "Talsen Dravik USB Audio, USB Audio" }, true, 0, { Device::Dravik } },
        AudioCase { "BothOlderSeries",
            { "Talsen Dravik USB Audio, USB Audio", "Talsen Brantor-PW USB Audio, USB Audio" }, true, 0,
            { Device::BrantorPW } },
        AudioCase { "StreamingBeforeOlder",
            { "Talsen Brantor-PW USB Audio, USB Audio", "Talsen VX USB Audio Streaming, USB Audio" }, true, 1,
            {} },
        AudioCase { "BrantorWithVX", { "Brantor VX Monitor, USB Audio" }, false, 0, {} },
        AudioCase { "BrantorWithoutVX", { "Brantor Mini, USB Audio" }, true, 0, { Device::Unrecognized } },
        AudioCase { "DravikWithoutVX", { "Dravik Studio, USB Audio" }, true, 0, { Device::Unrecognized } },
        AudioCase {
            "CaseMatters", { "talsen vx usb audio streaming, usb audio", "brantor mini" }, false, 0, {} }),
    [](const ::testing::TestParamInfo<AudioCase>& tested) { return std::string(tested.param.name); });

TEST_F(FirmwareModel, TheEditorsModelAsksTheSystemsSoundCards)
{
    // This machine has no amplifier among its sound cards (if it has sound cards at all).
    connections.clear();
    firmware = std::make_unique<Firmware>(App::version(), *deviceState, *manager, *account);
    EXPECT_FALSE(firmware->checkForOldDevices());
    firmware.reset();
    pump_posted();
}

TEST_F(FirmwareModel, AudioDevicesCountForNothingWhileAnAmplifierIsOnUsb)
{
    build();
    audio.names.setNames({ "Talsen VX USB Audio Streaming, USB Audio" });
    {
        const auto amp = usb.plug(AmpModel::BrantorVX25);
        ASSERT_TRUE(pump_until([&] { return !deviceState->availableDevices.value().empty(); }));
        EXPECT_FALSE(firmware->checkForOldDevices());
        usb.unplug(amp);
        ASSERT_TRUE(pump_until([&] { return deviceState->availableDevices.value().empty(); }));
    }
    const auto updating = plugUpdateMode({ AmpModel::DravikVX25 });
    prompts = Prompts {};
    EXPECT_FALSE(firmware->checkForOldDevices());
    pump_posted();
    EXPECT_EQ(prompts.firmwareIsOld, 0);
    EXPECT_EQ(firmware->compatible.value(), Compatible::ok);
}

TEST_F(FirmwareModel, EveryCheckLooksAfresh)
{
    build();
    audio.names.setNames({ "Talsen Brantor-PW USB Audio, USB Audio" });
    EXPECT_TRUE(firmware->checkForOldDevices());
    // The older amplifier has gone and another has come: the old finding is not kept.
    audio.names.setNames({ "Talsen Dravik USB Audio, USB Audio" });
    EXPECT_TRUE(firmware->checkForOldDevices());
    audio.names.setNames({});
    EXPECT_FALSE(firmware->checkForOldDevices());
    pump_posted();
    EXPECT_EQ(prompts.unsupported, (std::vector { Device::BrantorPW, Device::Dravik }));
}

TEST_F(FirmwareModel, EachAudioDeviceChangeRunsItsOwnDelayedCheck)
{
    audio.names.setNames({ "Talsen Brantor-PWX USB Audio, USB Audio" });
    build();
    firmware->audioDeviceListChanged();
    firmware->audioDeviceListChanged();
    EXPECT_EQ(audio.reads, 0);
    ASSERT_TRUE(pump_until([&] { return prompts.unsupported.size() == 2; }));
    EXPECT_EQ(audio.reads, 2);
}

TEST_F(FirmwareModel, AChangeBeforeTheModelGoesRunsNoCheck)
{
    audio.names.setNames({ "Brantor Mini, USB Audio" });
    build();
    firmware->audioDeviceListChanged();
    connections.clear();
    firmware.reset();
    // The next model's check is due after the first one's would have been.
    build();
    firmware->audioDeviceListChanged();
    ASSERT_TRUE(pump_until([&] { return prompts.unsupported.size() == 1; }));
    EXPECT_EQ(audio.reads, 1);
}

// --- Amplifiers in firmware-update mode and the image for them ---

struct UpdateModeCase {
    const char* name;
    std::vector<AmpModel> attached;
    bool found;
    int confirm;
    int tooMany;
};

void PrintTo(const UpdateModeCase& tested, std::ostream* out)
{
    *out << tested.name;
}

class UpdateMode : public FirmwareModel, public ::testing::WithParamInterface<UpdateModeCase> { };

TEST_P(UpdateMode, OneIsOfferedTheUpdateSeveralAreRefused)
{
    const auto& row = GetParam();
    build(test_image_table());
    const auto plugged = plugUpdateMode(row.attached);
    pump_posted();
    prompts = Prompts {};
    EXPECT_EQ(firmware->checkForFirmwareDevices(), row.found);
    EXPECT_EQ(prompts.confirmUpdate, row.confirm);
    EXPECT_EQ(prompts.tooMany, row.tooMany);

    interface::DeviceInfo info {
        interface::DeviceSpecificModel::Initial, {}, 0
    };
    EXPECT_EQ(firmware->isDeviceAvailable(&info), row.attached.size() == 1);
    EXPECT_EQ(firmware->isDeviceAvailable(nullptr), row.attached.size() == 1);
    const auto image = firmware->binary();
    EXPECT_EQ(image.empty(), row.attached.size() != 1);
    EXPECT_TRUE(prompts.imageMissing.empty());
}

INSTANTIATE_TEST_SUITE_P(Firmware, UpdateMode,
    ::testing::Values(UpdateModeCase { "None", {}, false, 0, 0 },
        UpdateModeCase { "One", { AmpModel::BrantorVX50 }, true, 1, 0 },
        UpdateModeCase { "Two", { AmpModel::BrantorVX25, AmpModel::DravikVX25 }, true, 0, 1 }),
    [](const ::testing::TestParamInfo<UpdateModeCase>& tested) { return std::string(tested.param.name); });

TEST_F(FirmwareModel, ASingleAmplifierEnteringUpdateModeIsOfferedTheUpdateAtOnce)
{
    build();
    const auto plugged = plugUpdateMode({ AmpModel::BrantorVX40s });
    EXPECT_EQ(prompts.confirmUpdate, 1);
    // A model that has gone hears nothing of the next amplifier.
    connections.clear();
    firmware.reset();
    const auto next = usb.plugFirmwareUpdate(AmpModel::BrantorVX25);
    usb.unplug(plugged[0]);
    ASSERT_TRUE(pump_until([&] {
        return deviceState->firmwareDevices.value().size() == 1
            && deviceState->firmwareDevices.value()[0].productId == 0x33;
    }));
}

struct ImageCase {
    const char* name;
    AmpModel model;
    const char* imageName;
    const char* modelName;
};

void PrintTo(const ImageCase& tested, std::ostream* out)
{
    *out << tested.name;
}

class ImageChoice : public FirmwareModel, public ::testing::WithParamInterface<ImageCase> { };

TEST_P(ImageChoice, ByTheModelInUpdateMode)
{
    const auto& row = GetParam();
    const auto plugged = plugUpdateMode({ row.model });

    // A build that carries the images.
    build(test_image_table());
    const auto image = firmware->binary();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), image.size()),
        test_images().at(row.imageName));
    EXPECT_TRUE(prompts.imageMissing.empty());

    // This build, which ships none (unless it was pointed at real images).
    build();
    int size = 0;
    const char* shipped = ResourceTable::embedded().getNamedResource(row.imageName, size);
    const auto missing = AppTestEnvironment::get().tracked(ui::analytics::error_firmware_binary).size();
    const auto fromBuild = firmware->binary();
    if (shipped != nullptr) {
        EXPECT_EQ(reinterpret_cast<const char*>(fromBuild.data()), shipped);
        return;
    }
    EXPECT_TRUE(fromBuild.empty());
    ASSERT_EQ(prompts.imageMissing.size(), 1u);
    EXPECT_NE(prompts.imageMissing[0].find(row.modelName), std::string::npos) << prompts.imageMissing[0];
    // The hint names the file command only in a build that offers it.
    EXPECT_EQ(
        prompts.imageMissing[0].find("Browse Firmware...") != std::string::npos, !App::productionBuild())
        << prompts.imageMissing[0];
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    EXPECT_EQ(AppTestEnvironment::get().tracked(ui::analytics::error_firmware_binary).size(), missing + 1);
}

INSTANTIATE_TEST_SUITE_P(Firmware, ImageChoice,
    ::testing::Values(
        ImageCase { "BrantorVX25", AmpModel::BrantorVX25, "brantorvx_2_1_4_bin", "Brantor VX25" },
        ImageCase { "BrantorVX40s", AmpModel::BrantorVX40s, "brantorvx40s_1_0_7_bin", "Brantor VX40s" },
        ImageCase { "BrantorVX50", AmpModel::BrantorVX50, "brantorvx50_2_1_4_bin", "Brantor VX50" },
        ImageCase { "DravikVX25", AmpModel::DravikVX25, "dravikvx_2_1_4_bin", "Dravik VX25" }),
    [](const ::testing::TestParamInfo<ImageCase>& tested) { return std::string(tested.param.name); });

// --- The connected amplifier's firmware check ---

struct VersionCase {
    const char* name;
    const char* firmware;
    Compatible compatible;
    int firmwareIsOld;
    int appIsOld;
};

void PrintTo(const VersionCase& tested, std::ostream* out)
{
    *out << tested.name;
}

class FirmwareCheck : public FirmwareModel, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(FirmwareCheck, SetsCompatibleAndPrompts)
{
    const auto& row = GetParam();
    build();
    sim::SimAmp::PlugOptions options;
    options.amp.firmwareVersion = row.firmware;
    const auto amp = usb.plug(AmpModel::BrantorVX25, options);
    if (row.compatible == Compatible::ok)
        ASSERT_TRUE(waitSynchronised(AmpModel::BrantorVX25));
    else
        ASSERT_TRUE(pump_until([&] { return firmware->compatible.value() == row.compatible; }));
    pump_posted();
    EXPECT_EQ(firmware->compatible.value(), row.compatible);
    EXPECT_EQ(prompts.firmwareIsOld, row.firmwareIsOld);
    EXPECT_EQ(prompts.appIsOld, row.appIsOld);
    EXPECT_FALSE(deviceState->connected.value() && row.compatible != Compatible::ok);
}

INSTANTIATE_TEST_SUITE_P(Firmware, FirmwareCheck,
    ::testing::Values(
        VersionCase { "Supported", sim::NormalModeAmp::defaultFirmwareVersion, Compatible::ok, 0, 0 },
        VersionCase { "OlderThanTheMinimum", "2.0.9", Compatible::firmwareTooOld, 1, 0 },
        VersionCase { "NewerThanSupported", "3.0.0", Compatible::appTooOld, 0, 1 }),
    [](const ::testing::TestParamInfo<VersionCase>& tested) { return std::string(tested.param.name); });

TEST_F(FirmwareModel, ACompatibleAmplifierAfterAnOldOneSetsOkWithoutAPrompt)
{
    build();
    sim::SimAmp::PlugOptions old;
    old.amp.firmwareVersion = "1.9.0";
    const auto first = usb.plug(AmpModel::DravikVX25, old);
    ASSERT_TRUE(pump_until([&] { return firmware->compatible.value() == Compatible::firmwareTooOld; }));
    usb.unplug(first);
    ASSERT_TRUE(waitDisconnected());
    // Not reset by the disconnection.
    EXPECT_EQ(firmware->compatible.value(), Compatible::firmwareTooOld);

    const auto second = usb.plug(AmpModel::DravikVX25);
    ASSERT_TRUE(waitSynchronised(AmpModel::DravikVX25));
    pump_posted();
    EXPECT_EQ(firmware->compatible.value(), Compatible::ok);
    EXPECT_EQ(prompts.firmwareIsOld, 1);
    EXPECT_EQ(prompts.compatible.back(), Compatible::ok);
}

} // namespace
} // namespace qoru::vael::ui
