// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware: an amplifier whose firmware is too old for the editor; an amplifier in firmware-update mode
// flashed with an image from a file; the cable pulled in the middle of a flash.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "amp/MarkedTestImage.h"
#include "driver/Process.h"
#include "driver/Sandbox.h"

#include <fstream>

namespace qoru::e2e {
namespace {

using EditorFirmware = EditorScenario;

TEST_F(EditorFirmware, TooOldFirmwareGetsItsDialog)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory,fw=0.9.0" } }));
    ASSERT_TRUE(waitToSee("too-old", layout::dialog_open)) << "no dialog for the old firmware";
    settled("too-old-dialog");
    // The editor let the amplifier go before it said so.
    EXPECT_EQ(amp("a")["open"], false);
    window().click(layout::firmwareDialogConfirm);
    settled("instructions");
}

class EditorFlash : public EditorScenario {
protected:
    // An amplifier in firmware-update mode, and the editor carrying a marked test image of `size` bytes
    // from a file; the update offered and accepted, and under way.
    void startFlash(std::size_t size)
    {
        image = sim::MarkedTestImage::make(size);
        ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "u,vx50,update" }, .firmwareImage = image }));
        ASSERT_TRUE(waitToSee("update-mode", layout::dialog_open)) << "no dialog for the amplifier in update mode";
        settled("update-offered");
        window().click(layout::firmwareDialogConfirm);
        ASSERT_TRUE(waitForAmp("u", [](const nlohmann::json& amp) { return amp["imageBytes"].get<int>() > 0; }))
            << last();
    }

    std::vector<std::uint8_t> image;
};

TEST_F(EditorFlash, TheWholeImageReachesTheAmplifier)
{
    ASSERT_NO_FATAL_FAILURE(startFlash(192 * 1024));
    look("flashing");
    ASSERT_TRUE(waitForAmp("u", [](const nlohmann::json& amp) { return amp["phase"] == "finished"; }, 60s)) << last();
    const auto state = amp("u");
    EXPECT_EQ(state["imageVerified"], true);
    EXPECT_EQ(state["refusals"], 0);
    EXPECT_GE(state["imageBytes"].get<std::size_t>(), image.size());
    EXPECT_TRUE(waitForEvent("Firmware Update Completed")) << last();
    settled("flashed");
}

TEST_F(EditorFlash, UnpluggedInTheMiddleGivesTheFailureDialog)
{
    // The largest image the simulated editor takes: the flash, 32 image bytes a packet, lasts seconds
    // even on the in-process bus, and the cable is pulled as soon as the first bytes have arrived.
    ASSERT_NO_FATAL_FAILURE(startFlash(16 * 1024 * 1024));
    rig().require("unplug u");
    ASSERT_EQ(amp("u")["phase"], "receiving");
    look("unplugged");
    EXPECT_TRUE(waitForEvent("Firmware Update Failed")) << last();
    ASSERT_TRUE(waitToSee("failed", layout::dialog_open));
    settled("failure-dialog");
    // Only part of the image arrived; the editor still runs.
    EXPECT_NE(amp("u")["imageVerified"], true);
    EXPECT_TRUE(session().program().running());
}

// A firmware file the simulated editor cannot use stops it before anything starts, saying why.
TEST(SimulatedEditorFirmwareFile, AFileItCannotUseIsRefusedWithItsReason)
{
    Sandbox sandbox;
    const auto empty = sandbox.root() / "empty.bin";
    std::ofstream { empty };
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases {
        { { "--firmware-file" }, "needs a file" },
        { { "--firmware-file", (sandbox.root() / "missing.bin").string() }, "cannot read" },
        { { "--firmware-file=" + empty.string() }, "is empty" },
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(arguments.back());
        std::vector<std::string> command { VAEL_SIM_EDITOR_PATH };
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto result = run_command(command, sandbox.environment(), 10s);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace qoru::e2e
