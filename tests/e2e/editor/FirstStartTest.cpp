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
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = {}, .agreed = false }));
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
    ASSERT_NO_FATAL_FAILURE(waitForMainWindow());
    ASSERT_TRUE(waitToSee("no-device-connected", layout::shows_no_amp));
    // Nothing is connected, nothing was searched for twice: the rig has no amplifier.
    EXPECT_TRUE(rig().require("list")["amps"].empty());

    // Paced like USB full speed, the synchronisation takes long enough to be seen.
    rig().require("plug a vx50 bank=factory paced");
    ASSERT_TRUE(waitToSee("connecting", layout::dialog_open)) << "no busy dialog";
    nlohmann::json syncing;
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) {
        for (const auto& phase : amp["phases"])
            if (phase == "sync")
                return true;
        return false;
    })) << last();
    ASSERT_TRUE(waitToSee("syncing", layout::dialog_open)) << "no busy dialog while synchronising";
    // "Connected", which closes by itself, then the current preset's chain.
    ASSERT_TRUE(waitForAmp("a", layout::synchronised, 30s)) << last();
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    // All 60 presets were read, and the list holds them to its end.
    const auto state = amp("a");
    ASSERT_EQ(state["presets"].size(), 60u);
    EXPECT_EQ(preset_name(state, 59), "DROP    TUNED");
    const Screenshot top = look("list-top");
    window().scroll(layout::presetRow(8), 30);
    ASSERT_TRUE(waitToSee("list-end", [&](const Screenshot& view) {
        const Area list { layout::bankColumnWidth, 100, layout::presetColumnWidth, 600 };
        return !view.crop(list).sameAs(top.crop(list));
    }));
}

} // namespace
} // namespace qoru::e2e
