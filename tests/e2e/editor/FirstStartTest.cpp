// SPDX-License-Identifier: GPL-3.0-or-later
// The first start of the editor: the end-user agreement, the main window without an amplifier, then a
// Brantor VX50 plugged in: connecting, synchronising, connected, its 60 presets listed and the current
// preset's signal chain drawn.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "driver/RigControl.h"

namespace qoru::e2e {
namespace {

using EditorFirstStart = EditorScenario;

TEST_F(EditorFirstStart, AgreementThenNoDeviceThenAPluggedVx50IsSynchronisedAndShown)
{
    start({ .plugs = {}, .agreed = false });
    // The agreement comes first, alone, centred; Return (its "I Agree") answers it.
    Window& agreement = session().window();
    ASSERT_TRUE(wait_until([&] { return agreement.geometry().width == 600; }, 10s));
    ASSERT_TRUE(session().waitForScreen("agreement", [&](const Screenshot& screen) {
        const Area area = agreement.geometry();
        return screen.crop(area).shareNear({ 0, 0, 600, 600 }, {}, 0) < 0.5;
    }));
    // "I Agree", the right of its two buttons. The window closes on the click, so the click goes
    // without the window's wake-ups.
    const Area shown = agreement.geometry();
    session().display().xdotool({ "mousemove", "--sync", std::to_string(shown.x + 400),
        std::to_string(shown.y + 562), "click", "1" });
    waitForMainWindow();
    ASSERT_TRUE(waitToSee("no-device-connected", layout::shows_no_amp));
    // Nothing is connected, nothing was searched for twice: the rig has no amplifier.
    EXPECT_TRUE(rig().require("list")["amps"].empty());

    rig().require("plug a vx50 bank=factory paced");
    nlohmann::json state;
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["open"] == true; })) << last();
    look("connecting");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) {
        for (const auto& phase : amp["phases"])
            if (phase == "sync")
                return true;
        return false;
    })) << last();
    look("syncing");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["phases"].empty(); }, 60s)) << last();
    look("connected");
    ASSERT_TRUE(waitToSee("chain-drawn", [](const Screenshot& view) { return !layout::shows_no_amp(view); }));
}

} // namespace
} // namespace qoru::e2e
