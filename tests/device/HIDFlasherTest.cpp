// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/HIDFlasher.h"
#include "amp/MarkedTestImage.h"
#include "amp/SimAmp.h"
#include "device/FlashStopped.h"
#include "device/OtherLineProduct.h"
#include "hid/RecordingHidPeer.h"
#include "hid/SimHidRegistry.h"
#include "link/MakerVendorId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using qoru::FlashStopped;
using qoru::HIDFlasher;
using qoru::sim::AmpModel;
using qoru::sim::FirmwareUpdateAmp;
using qoru::sim::MarkedTestImage;
using qoru::sim::SimAmp;
using qoru::sim::SimHidRegistry;
using Model = qoru::vael::interface::DeviceSpecificModel;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Replies of the simulated amplifier arrive during the write, so only the silent cases ever wait
// out these.
constexpr auto startTimeout = 150ms;
constexpr auto packetTimeout = 100ms;

// Failure output names the table case instead of dumping its bytes.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class HIDFlasherTest : public ::testing::Test {
protected:
    void SetUp() override { SimHidRegistry::instance().reset(); }
    void TearDown() override { SimHidRegistry::instance().reset(); }

    HIDFlasher flasher { startTimeout, packetTimeout };
};

Bytes command(std::uint8_t code)
{
    Bytes packet(56, 0x00);
    packet[1] = code;
    packet[2] = 0x03;
    return packet;
}

// One data packet written out by hand: report id, command, marker, sequence, length, the data,
// zero padding to 56 bytes.
Bytes dataPacket(std::uint8_t sequence, const Bytes& padded, std::size_t offset)
{
    Bytes packet { 0x00, 0x03, 0x03, sequence, 32 };
    packet.insert(packet.end(), padded.begin() + static_cast<std::ptrdiff_t>(offset),
        padded.begin() + static_cast<std::ptrdiff_t>(offset + 32));
    packet.resize(56, 0x00);
    return packet;
}

struct SessionCase {
    const char* name;
    std::size_t imageSize;
    std::size_t dataPackets;
    std::vector<float> progress;
};

class ScriptedSessionTest : public HIDFlasherTest, public ::testing::WithParamInterface<SessionCase> { };

TEST_P(ScriptedSessionTest, SendsExactPacketsReportsProgressAndTheAmplifierVerifiesTheImage)
{
    const auto& param = GetParam();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    const Bytes image = MarkedTestImage::make(param.imageSize);
    std::vector<float> progress;
    flasher.progressCallback = [&progress](float value) { progress.push_back(value); };

    flasher.flashFromData(image.data(), image.size(), Model::BrantorVX25Update);

    Bytes padded = image;
    padded.resize(param.dataPackets * 32, 0x00);
    std::vector<Bytes> expected { command(0x02) };
    for (std::size_t i = 0; i < param.dataPackets; ++i)
        expected.push_back(dataPacket(static_cast<std::uint8_t>(i), padded, i * 32));
    expected.push_back(command(0x04));
    EXPECT_EQ(plugged.amp->packets(), expected);
    EXPECT_EQ(progress, param.progress);
    EXPECT_EQ(plugged.amp->receivedImage(), padded);
    EXPECT_TRUE(plugged.amp->imageVerified());
    EXPECT_EQ(plugged.device->openHandles(), 0);
    EXPECT_EQ(plugged.device->pendingInputReports(), 0u) << "every reply read";
}

INSTANTIATE_TEST_SUITE_P(Images, ScriptedSessionTest,
    ::testing::Values(SessionCase { "Padded100Bytes", 100, 4, { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f } },
        SessionCase { "Exact64Bytes", 64, 2, { 0.0f, 0.5f, 1.0f } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HIDFlasherTest, SequenceNumberWrapsAfter256DataPackets)
{
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::DravikVX25);
    const Bytes image = MarkedTestImage::make(257 * 32 + 1); // 258 data packets

    flasher.flashFromData(image.data(), image.size(), Model::DravikVX25);

    const auto packets = plugged.amp->packets();
    ASSERT_EQ(packets.size(), 1u + 258u + 1u);
    EXPECT_EQ(packets[1][3], 0);
    EXPECT_EQ(packets[1 + 255][3], 255);
    EXPECT_EQ(packets[1 + 256][3], 0);
    EXPECT_EQ(packets[1 + 257][3], 1);
    EXPECT_TRUE(plugged.amp->imageVerified());
}

struct PrefixCase {
    const char* name;
    bool md5;
    bool otherLine;
    std::size_t skipped;
};

class PrefixTest : public HIDFlasherTest, public ::testing::WithParamInterface<PrefixCase> { };

TEST_P(PrefixTest, SkippedBytesNeverReachTheAmplifier)
{
    const auto& param = GetParam();
    SimAmp::PlugOptions options;
    if (param.otherLine)
        options.productString = qoru::other_line_product_string();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX50, options);
    const Bytes marked = MarkedTestImage::make(90);
    Bytes image(param.skipped, 0xA5);
    image.insert(image.end(), marked.begin(), marked.end());
    flasher.hasMD5(param.md5);

    flasher.flashFromData(image.data(), image.size(), Model::BrantorVX50);

    Bytes expected = marked;
    expected.resize(96, 0x00);
    EXPECT_EQ(plugged.amp->receivedImage(), expected);
    EXPECT_TRUE(plugged.amp->imageVerified());
    EXPECT_EQ(flasher.headerSizeInBytes(), param.otherLine ? 512u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, PrefixTest,
    ::testing::Values(PrefixCase { "Md5Digest", true, false, 16 },
        PrefixCase { "OtherLineHeader", false, true, 512 },
        PrefixCase { "Md5AndOtherLineHeader", true, true, 528 }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Failures: each case sets up the bus, and the update must fail with its text, leave the device
// closed and, for a refusal before the first packet, write nothing.
struct FailureCase {
    const char* name;
    std::function<SimAmp::Plugged<FirmwareUpdateAmp>()> arrange;
    std::string text;
    bool beforeFirstPacket = false;
};

class FailureTest : public HIDFlasherTest, public ::testing::WithParamInterface<FailureCase> { };

SimAmp::Plugged<FirmwareUpdateAmp> withFault(FirmwareUpdateAmp::FaultPlan plan)
{
    auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    plugged.amp->injectFault(plan);
    return plugged;
}

TEST_P(FailureTest, FailsWithItsTextAndLeavesTheDeviceClosed)
{
    const auto& param = GetParam();
    const auto plugged = param.arrange();
    const Bytes image = MarkedTestImage::make(100);

    try {
        flasher.flashFromData(image.data(), image.size(), Model::BrantorVX25);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), param.text);
    }
    if (plugged.amp) {
        EXPECT_EQ(plugged.device->openHandles(), 0);
        EXPECT_FALSE(plugged.amp->imageVerified());
        if (param.beforeFirstPacket) {
            EXPECT_TRUE(plugged.amp->packets().empty());
        }
    }
}

using Fault = FirmwareUpdateAmp::Fault;
using Packet = FirmwareUpdateAmp::Packet;
FailureCase faultCase(const char* name, FirmwareUpdateAmp::FaultPlan plan, const std::string& text)
{
    return { name, [plan] { return withFault(plan); }, text };
}

const std::string startFailed = "HIDFlasher::flashPayload Failed to send start message!";
const std::string chunksFailed = "HIDFlasher::flashPayload Failed to send chunk messages!";
const std::string endFailed = "HIDFlasher::flashPayload Failed to send end message!";

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest,
    ::testing::Values(FailureCase { "NoDevice", [] { return SimAmp::Plugged<FirmwareUpdateAmp> {}; },
                          "HIDFlasher::flashPayload No Talsen product found in attached HID devices." },
        FailureCase { "NormalModeDeviceListedFirst",
            [] {
                SimHidRegistry::instance().attach(SimAmp::deviceInfo(AmpModel::BrantorVX25, false),
                    std::make_shared<qoru::sim::RecordingHidPeer>());
                return SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
            },
            "HIDFlasher::flashPayload Device Not In Flash Mode", true },
        FailureCase { "AnotherModel", [] { return SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX40s); },
            "HIDFlasher::flashPayload The attached amplifier is a Brantor VX40s, not the Brantor VX25 this "
            "image is for; nothing was written.",
            true },
        FailureCase { "OpenFails",
            [] {
                auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
                plugged.device->refuseOpens(true);
                return plugged;
            },
            "HIDFlasher::flashPayload Failed to open device!", true },
        faultCase("StartRefused", { Packet::Start, Fault::Refuse }, startFailed),
        faultCase("StartTimedOut", { Packet::Start, Fault::StaySilent }, startFailed),
        faultCase("StartAnsweredWithTwoBytes", { Packet::Start, Fault::ShortReply, 0, 2 }, startFailed),
        faultCase("DataRefused", { Packet::Data, Fault::Refuse, 1 }, chunksFailed),
        faultCase("DataTimedOut", { Packet::Data, Fault::StaySilent, 2 }, chunksFailed),
        faultCase("DataAnsweredWithOneByte", { Packet::Data, Fault::ShortReply, 0, 1 }, chunksFailed),
        faultCase("DataAnsweredWith63Bytes", { Packet::Data, Fault::ShortReply, 3, 63 }, chunksFailed),
        faultCase("UnpluggedMidFlash", { Packet::Data, Fault::Unplug, 2 }, chunksFailed),
        faultCase("EndRefused", { Packet::End, Fault::Refuse }, endFailed),
        faultCase("EndTimedOut", { Packet::End, Fault::StaySilent }, endFailed)),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HIDFlasherTest, FindsNothingWithoutADeviceOfTheMaker)
{
    auto info = SimAmp::deviceInfo(AmpModel::BrantorVX25, true);
    info.vendorId = static_cast<std::uint16_t>(qoru::maker_vendor_id() ^ 0x0101);
    SimHidRegistry::instance().attach(info, std::make_shared<qoru::sim::RecordingHidPeer>());

    EXPECT_FALSE(flasher.foundDevice());
    EXPECT_EQ(flasher.updateDevicePID().productId, qoru::FlashDeviceInfo::notFound);
}

TEST_F(HIDFlasherTest, SearchCopiesTheFirstDeviceAndCutsLongStrings)
{
    SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX50, { std::wstring(300, L'x') });
    SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);

    const qoru::FlashDeviceInfo info = flasher.updateDevicePID();

    EXPECT_TRUE(flasher.foundDevice());
    EXPECT_EQ(info.productId, 0x35);
    EXPECT_EQ(info.vendorId, qoru::maker_vendor_id());
    EXPECT_EQ(std::wcslen(info.productString.data()), 254u);
    EXPECT_EQ(std::wstring(info.manufacturerString.data()), L"Talsen");
}

// A stop lands only between packets: one asked for while a packet is being written waits for that
// packet's reply, and one after the last data packet still finishes the complete image.
struct StopCase {
    const char* name;
    int stopWhileWriting; ///< index of the packet (0 the start) being written; -1: before the update
    bool completes;
    std::size_t dataPacketsWritten;
};

class StopTest : public HIDFlasherTest, public ::testing::WithParamInterface<StopCase> { };

TEST_P(StopTest, HonouredOnlyBetweenPacketsAndTellsWhetherTheImageIsComplete)
{
    const auto& param = GetParam();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    const Bytes image = MarkedTestImage::make(128); // 4 data packets
    if (param.stopWhileWriting < 0)
        flasher.requestStop();
    int index = 0;
    plugged.amp->observeWrites([&](std::span<const std::uint8_t>) {
        if (index++ == param.stopWhileWriting)
            flasher.requestStop();
    });

    bool stopped = false;
    try {
        flasher.flashFromData(image.data(), image.size(), Model::BrantorVX25);
    } catch (const FlashStopped& stop) {
        stopped = true;
        EXPECT_EQ(stop.packetsWritten(), param.dataPacketsWritten);
        EXPECT_EQ(stop.totalPackets(), 4u);
    }

    EXPECT_EQ(stopped, !param.completes);
    EXPECT_EQ(plugged.amp->imageVerified(), param.completes);
    const auto replies = plugged.amp->replies();
    EXPECT_EQ(replies.size(),
        param.stopWhileWriting < 0 ? 0 : 1 + param.dataPacketsWritten + (param.completes ? 1 : 0));
    EXPECT_THAT(replies, ::testing::Each(FirmwareUpdateAmp::Status::Accepted));
    EXPECT_EQ(plugged.device->pendingInputReports(), 0u) << "a reply left unread: stopped mid-packet";
    EXPECT_EQ(plugged.device->openHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
    ::testing::Values(StopCase { "BeforeTheUpdate", -1, false, 0 },
        StopCase { "WhileTheStartIsWritten", 0, false, 0 },
        StopCase { "WhileTheSecondDataPacketIsWritten", 2, false, 2 },
        StopCase { "WhileTheLastDataPacketIsWritten", 4, true, 4 }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HIDFlasherTest, StopDoesNotOutliveTheUpdateItEnded)
{
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    const Bytes image = MarkedTestImage::make(40);
    flasher.requestStop();
    EXPECT_THROW(flasher.flashFromData(image.data(), image.size(), Model::BrantorVX25), FlashStopped);

    flasher.flashFromData(image.data(), image.size(), Model::BrantorVX25);
    EXPECT_TRUE(plugged.amp->imageVerified());
}

// Bad arguments and settings are refused before any packet.
struct ArgumentCase {
    const char* name;
    std::function<void(HIDFlasher&)> call;
    std::string text;
};

class ArgumentTest : public HIDFlasherTest, public ::testing::WithParamInterface<ArgumentCase> { };

TEST_P(ArgumentTest, RefusedBeforeAnyPacket)
{
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    try {
        GetParam().call(flasher);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_EQ(error.what(), GetParam().text);
    }
    EXPECT_TRUE(plugged.amp->packets().empty());
}

const Bytes smallImage = MarkedTestImage::make(40);

INSTANTIATE_TEST_SUITE_P(Arguments, ArgumentTest,
    ::testing::Values(
        ArgumentCase { "NullData", [](HIDFlasher& f) { f.flashFromData(nullptr, 10, Model::BrantorVX25); },
            "HIDFlasher::flashFromData data and/or dataSize is incorrect" },
        ArgumentCase { "ZeroSize",
            [](HIDFlasher& f) { f.flashFromData(smallImage.data(), 0, Model::BrantorVX25); },
            "HIDFlasher::flashFromData data and/or dataSize is incorrect" },
        ArgumentCase { "NoBundledImage", [](HIDFlasher& f) { f.flashBundled({}, Model::BrantorVX25Update); },
            "HIDFlasher::flashBundled This build carries no firmware image for the Brantor VX25; update it "
            "from a firmware file instead." },
        ArgumentCase { "NoModelNamed", [](HIDFlasher& f) { f.flashPayload(smallImage, Model::Initial); },
            "HIDFlasher::flashPayload No amplifier model named for the image" },
        ArgumentCase { "DataSizeZero",
            [](HIDFlasher& f) {
                f.maxUpdateDataSize(0);
                f.flashPayload(smallImage, Model::BrantorVX25);
            },
            "HIDFlasher::flashPayload Data size 0 does not fit packets of 56 bytes" },
        ArgumentCase { "DataPacketLongerThanPacket",
            [](HIDFlasher& f) {
                f.maxUpdateDataSize(52);
                f.flashPayload(smallImage, Model::BrantorVX25);
            },
            "HIDFlasher::flashPayload Data size 52 does not fit packets of 56 bytes" },
        ArgumentCase { "ImageNoLongerThanPrefix",
            [](HIDFlasher& f) {
                f.hasMD5(true);
                f.flashPayload(Bytes(16, 0xEE), Model::BrantorVX25);
            },
            "HIDFlasher::flashPayload Image of 16 bytes holds nothing after its 16-byte prefix" }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HIDFlasherTest, BundledImageFlashesLikeAnyOther)
{
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX40s);
    const Bytes image = MarkedTestImage::make(70);
    flasher.flashBundled(image, Model::BrantorVX40sUpdate);
    EXPECT_TRUE(plugged.amp->imageVerified());
}

class FlashFromFileTest : public HIDFlasherTest {
protected:
    void SetUp() override
    {
        HIDFlasherTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("vael-flasher-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        HIDFlasherTest::TearDown();
    }
    std::string write(const char* name, const Bytes& bytes)
    {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string failure(const std::string& path)
    {
        try {
            flasher.flashFromFile(path, Model::BrantorVX25);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no exception";
    }
    std::filesystem::path dir;
};

TEST_F(FlashFromFileTest, FlashesAWholeFileAndNamesWhatItCannotLoad)
{
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    const std::string missing = (dir / "missing.bin").string();

    EXPECT_EQ(failure(missing), "HIDFlasher::flashFromFile Can't load file! \"" + missing + "\"");
    EXPECT_EQ(failure(dir.string()), "HIDFlasher::flashFromFile Can't load file! \"" + dir.string() + "\"");
    EXPECT_EQ(failure(write("empty.bin", {})), "HIDFlasher::flashFromFile Can't load binary to memory.");
    EXPECT_TRUE(plugged.amp->packets().empty());

    flasher.flashFromFile(write("image.bin", MarkedTestImage::make(200)), Model::BrantorVX25);
    EXPECT_TRUE(plugged.amp->imageVerified());
}

} // namespace
