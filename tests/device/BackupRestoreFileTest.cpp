// SPDX-License-Identifier: GPL-3.0-or-later
// The backup file: what the restore reader accepts and refuses, and how the writer leaves files.

#include "base/Compress.h"
#include "device/BackupVX.h"
#include "device/RestoreVX.h"
#include "model/EmbeddedDeviceData.h"
#include "model/VaelDeviceModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using nlohmann::json;
using qoru::vael::backup::BackupVX;
using qoru::vael::backup::RestoreVX;
using qoru::vael::interface::AmpIndex;
using qoru::vael::interface::Device;
namespace fs = std::filesystem;

std::string compressed(const std::string& text)
{
    std::istringstream in(text);
    std::ostringstream out;
    qoru::compress(in, out);
    return out.str();
}

json validDocument()
{
    json document;
    document["family"] = "brantor-vx";
    document["presets"] = json::array();
    for (int slot = 0; slot < 60; ++slot)
        document["presets"].push_back(json::parse(qoru::presets::vx::brantor::EmptyPreset));
    document["settings"] = { { "qa_slots", { 5, 0 } }, { "usb_gain", -3.5 } };
    return document;
}

RestoreVX::Contents readBytes(const std::string& bytes, int qaSlotsCount = 2)
{
    std::istringstream in(bytes);
    return RestoreVX::read(in, Device::BrantorVX, 60, qaSlotsCount);
}

std::vector<std::int64_t> indices(const std::vector<AmpIndex>& slots)
{
    std::vector<std::int64_t> out;
    for (const auto& slot : slots)
        out.push_back(slot.index);
    return out;
}

TEST(RestoreReader, ReadsAWholeValidFile)
{
    const auto contents = readBytes(compressed(validDocument().dump()));
    EXPECT_EQ(contents.presets.size(), 60u);
    EXPECT_FLOAT_EQ(contents.settings.usbGain(), -3.5f);
    EXPECT_EQ(indices(contents.qaSlots), (std::vector<std::int64_t> { 4, -1 }));
}

TEST(RestoreReader, IgnoresOtherMembersTheirOrderAndTrailingText)
{
    auto document = validDocument();
    document["comment"] = "made by hand";
    // Members in reverse order, then text after the document.
    std::string text = "{\"settings\":" + document["settings"].dump() + ",\"presets\":"
        + document["presets"].dump() + ",\"family\":\"brantor-vx\",\"comment\":1} trailing words";
    EXPECT_EQ(readBytes(compressed(text)).presets.size(), 60u);
}

struct QaCase {
    const char* name;
    json fileSlots;
    int deviceSlots;
    std::vector<std::int64_t> sent;
};

class RestoreQuickAccess : public testing::TestWithParam<QaCase> { };

TEST_P(RestoreQuickAccess, FillsExactlyTheDevicesPositions)
{
    auto document = validDocument();
    document["settings"]["qa_slots"] = GetParam().fileSlots;
    EXPECT_EQ(
        indices(readBytes(compressed(document.dump()), GetParam().deviceSlots).qaSlots), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreQuickAccess,
    testing::Values(QaCase { "TwoEntriesToEightPositions", { 5, 0 }, 8, { 4, -1, 2, 3, 4, 5, 6, 7 } },
        QaCase { "TwoEntriesToTwoPositions", { 5, 0 }, 2, { 4, -1 } },
        QaCase { "ExtraEntriesDropped", { 1, 60, 7 }, 2, { 0, 59 } },
        QaCase { "NoEntries", json::array(), 2, { 0, 1 } }),
    [](const auto& param) { return std::string(param.param.name); });

struct BrokenCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* message; // a part of the refusal's text
};

std::string edited(const std::function<void(json&)>& edit)
{
    auto document = validDocument();
    edit(document);
    return compressed(document.dump());
}

class RestoreRefuses : public testing::TestWithParam<BrokenCase> { };

TEST_P(RestoreRefuses, TheWholeFileWithAClearMessage)
{
    try {
        readBytes(GetParam().bytes());
        FAIL() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreRefuses,
    testing::Values(BrokenCase { "NotZlib", [] { return validDocument().dump(); }, "zlib error" },
        BrokenCase { "TruncatedZlib",
            [] {
                auto bytes = compressed(validDocument().dump());
                return bytes.substr(0, bytes.size() / 2);
            },
            "zlib error" },
        BrokenCase { "Empty", [] { return std::string(); }, "zlib error" },
        BrokenCase { "NotJson", [] { return compressed("not json at all"); }, "parse_error" },
        BrokenCase { "NotAnObject", [] { return compressed("[1,2]"); }, "not a JSON object" },
        BrokenCase { "OtherVXFamily", [] { return edited([](json& d) { d["family"] = "dravik-vx"; }); },
            "Product Family does not match. Cannot restore this backup." },
        BrokenCase { "UnknownFamily", [] { return edited([](json& d) { d["family"] = "Brantor-VX"; }); },
            "Product Family does not match" },
        BrokenCase { "FamilyMissing", [] { return edited([](json& d) { d.erase("family"); }); }, "family" },
        BrokenCase { "FamilyNotText", [] { return edited([](json& d) { d["family"] = 2; }); }, "type_error" },
        BrokenCase {
            "PresetsMissing", [] { return edited([](json& d) { d.erase("presets"); }); }, "presets" },
        BrokenCase { "PresetsNull", [] { return edited([](json& d) { d["presets"] = nullptr; }); },
            "Did not retrieve correct number of presets. Found 0, require 60!" },
        BrokenCase { "PresetsNotAnArray",
            [] { return edited([](json& d) { d["presets"] = json::object(); }); },
            "\"presets\" is object, not an array" },
        BrokenCase { "FiftyNinePresets", [] { return edited([](json& d) { d["presets"].erase(59); }); },
            "Found 59, require 60!" },
        BrokenCase { "SixtyOnePresets",
            [] { return edited([](json& d) { d["presets"].push_back(d["presets"][0]); }); },
            "Found 61, require 60!" },
        BrokenCase { "PresetOfAnotherSeries",
            [] { return edited([](json& d) { d["presets"][17]["info"]["product_id"] = "brantor-pw"; }); },
            "No support for non VX preset names!" },
        BrokenCase { "PresetWithoutInfo",
            [] { return edited([](json& d) { d["presets"][3].erase("info"); }); }, "info" },
        BrokenCase {
            "SettingsMissing", [] { return edited([](json& d) { d.erase("settings"); }); }, "settings" },
        BrokenCase { "SettingsNotAnObject", [] { return edited([](json& d) { d["settings"] = 3; }); },
            "\"settings\" is number, not an object" },
        BrokenCase { "UsbGainMissing",
            [] { return edited([](json& d) { d["settings"].erase("usb_gain"); }); }, "usb_gain" },
        BrokenCase { "UsbGainNotANumber",
            [] { return edited([](json& d) { d["settings"]["usb_gain"] = "loud"; }); }, "type_error" },
        BrokenCase { "QaSlotsMissing",
            [] { return edited([](json& d) { d["settings"].erase("qa_slots"); }); }, "qa_slots" },
        BrokenCase { "QaSlotsNotAnArray",
            [] { return edited([](json& d) { d["settings"]["qa_slots"] = 4; }); },
            "\"qa_slots\" is number, not an array" },
        BrokenCase { "QaEntryPastTheLastSlot",
            [] { return edited([](json& d) {
                     d["settings"]["qa_slots"] = { 1, 61 };
                 }); }, "61" },
        BrokenCase { "QaEntryNegative",
            [] { return edited([](json& d) { d["settings"]["qa_slots"] = { -4 }; }); }, "-4" }),
    [](const auto& param) { return std::string(param.param.name); });

// A device with fewer slots than a file names is refused too, before anything is sent.
TEST(RestoreReader, RefusesQuickAccessEntriesBeyondTheDevicesSlots)
{
    auto document = validDocument();
    auto& presets = document["presets"];
    presets.erase(presets.begin() + 40, presets.end());
    document["settings"]["qa_slots"] = { 1, 50 };
    std::istringstream in(compressed(document.dump()));
    EXPECT_THROW(
        {
            try {
                RestoreVX::read(in, Device::BrantorVX, 40, 2);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Quick-access entry 2 of the backup names slot 50, outside 1 to 40.");
                throw;
            }
        },
        std::runtime_error);
}

class BackupWriter : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
            / ("vael-backup-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

// A model that has read no preset yet holds none: the backup is refused and an earlier file of the
// same name survives untouched, with no temporary file left beside it.
TEST_F(BackupWriter, WrongPresetCountLeavesAnEarlierFileAlone)
{
    const auto path = (folder / "backup.bin").string();
    std::ofstream(path) << "earlier backup";
    qoru::vael::model::VaelDeviceModel model(Device::BrantorVX);
    try {
        BackupVX(path).execute(&model);
        FAIL() << "wrote";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Did not retrieve correct number of presets. Found 0, require 60!");
    }
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier backup");
    EXPECT_EQ(files(), std::vector<std::string> { "backup.bin" });
}

} // namespace
