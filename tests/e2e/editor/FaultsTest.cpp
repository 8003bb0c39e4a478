// SPDX-License-Identifier: GPL-3.0-or-later
// What goes wrong with amplifiers: unplugged while the editor synchronises, an amplifier that stops
// answering (also in the middle of a paste), two amplifiers at once.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include <chrono>

namespace qoru::e2e {
namespace {

using EditorFaults = EditorScenario;

bool in_phase(const nlohmann::json& amp, const std::string& phase)
{
    for (const auto& open : amp["phases"])
        if (open == phase)
            return true;
    return false;
}

TEST_F(EditorFaults, UnpluggedDuringTheSynchronisationThenPluggedBackIn)
{
    // Paced like USB full speed, the synchronisation lasts long enough to pull the cable during it.
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = {} }));
    rig().require("plug a vx50 bank=factory paced");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return in_phase(amp, "sync"); })) << last();
    look("syncing");
    rig().require("unplug a");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["open"] == false; })) << last();
    // The editor says so; dismissed, the no-amplifier screen is left.
    ASSERT_TRUE(waitToSee("unplugged", layout::dialog_open));
    EXPECT_TRUE(waitForEvent("Selected Device Disconnected")) << last();
    settled("disconnected-dialog");
    window().click(layout::disconnectedDismiss);
    ASSERT_TRUE(waitToSee("dismissed", [](const Screenshot& view) {
        return layout::no_dialog(view) && layout::shows_no_amp(view);
    }));
    EXPECT_TRUE(session().program().running());

    // The same amplifier again: a whole synchronisation this time.
    rig().require("plug a");
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
}

TEST_F(EditorFaults, AnAmplifierThatStopsAnsweringIsDisconnectedByTheKeepAlive)
{
    // A Brantor VX25: its acknowledgements are awaited 2 s (the VX50's 3 s), which keeps the twelve
    // unanswered handshakes of the keep-alive short.
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx25,bank=factory" } }));
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    look("connected");
    rig().require("silent a on");
    // The editor notices when a command goes unanswered: the musician turns the USB gain up.
    window().click(layout::settingsItem);
    ASSERT_TRUE(waitToSee("settings", layout::shows_settings));
    const auto started = std::chrono::steady_clock::now();
    window().drag(layout::usbGainAt(0.0f), layout::usbGainAt(5.0f));
    // It takes the first value and answers nothing; the editor waits for its answer before the next.
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["usbGain"].get<double>() > 0.0; }))
        << last();
    look("unanswered");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["open"] == false; }, 60s)) << last();
    std::cout << "keep-alive gave up after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
              << " ms\n";
    ASSERT_TRUE(waitToSee("disconnected", layout::dialog_open));
    settled("disconnected-dialog");
    window().click(layout::disconnectedDismiss);
    ASSERT_TRUE(waitForNoDialog("dismissed"));
    // Back to the presets: nothing is connected.
    window().click(layout::ampPresetsItem);
    ASSERT_TRUE(waitToSee("no-amp", layout::shows_no_amp));
    EXPECT_TRUE(session().program().running());
}

// A paste confirmed just as the amplifier stops answering: the amplifier takes the paste's busy begin
// and answers nothing. The keep-alive's next handshake brings the busy end it still waits for; once the
// amplifier answers again the editor says the presets were not pasted, and the slot is as it was.
TEST_F(EditorFaults, APasteIntoAnAmplifierThatStopsAnsweringIsToldAndEndsItsBusyPhase)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx25,bank=factory" } }));
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(2), "copied"));
    window().click(layout::presetRow(2));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 2; })) << last();
    const auto before = amp("a", 2)["slot"];
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(3), "paste"));
    ASSERT_TRUE(waitToSee("paste-question", layout::dialog_open)) << "no question before pasting over a preset";
    settled("paste-question-settled");
    rig().require("silent a on");
    window().click(layout::questionYesTall);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return in_phase(amp, "busy"); })) << last();
    look("busy-unanswered");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return !in_phase(amp, "busy"); }, 20s)) << last();
    rig().require("silent a off");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return layout::synchronised(amp); }, 30s)) << last();
    ASSERT_TRUE(waitToSee("paste-failed", [](const Screenshot& view) { return layout::dialog_open(view); }, 30s))
        << "the failed paste is not told";
    settled("paste-failed-settled");
    EXPECT_EQ(amp("a", 2)["slot"], before);
    EXPECT_TRUE(amp("a")["phases"].empty()) << last();
}

TEST_F(EditorFaults, TwoAmplifiersGiveTheChooser)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory", "b,vx25,bank=factory" } }));
    ASSERT_TRUE(waitToSee("chooser", layout::dialog_open)) << "no chooser";
    settled("chooser-settled");
    // Neither is connected until the musician chooses: the second, the VX25.
    EXPECT_EQ(amp("a")["open"], false);
    EXPECT_EQ(amp("b")["open"], false);
    window().click(layout::chooserRow(1));
    settled("chosen");
    window().click(layout::chooserConnect);
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("b"));
    EXPECT_EQ(amp("a")["open"], false);
    EXPECT_TRUE(waitForEvent("Device Selected")) << last();
}

} // namespace
} // namespace qoru::e2e
