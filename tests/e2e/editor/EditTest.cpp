// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the current preset: a knob turned by dragging and a value typed in, both held by the
// amplifier; a value typed below a decibel knob's scale; undo and redo; a pedal bypassed; an effect
// swapped through the change-effect dialog.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "driver/RigControl.h"

#include <cmath>

namespace qoru::e2e {
namespace {

class EditorEdit : public EditorScenario {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory" } }));
        ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    }
};

TEST_F(EditorEdit, KnobDragTypedValueUndoAndRedo)
{
    window().click(layout::overviewAmp);
    settled("amp-detail");
    const auto gain = [](const nlohmann::json& amp) { return parameter(amp["current"], "amp", "gain").get<double>(); };
    const auto bass = [](const nlohmann::json& amp) { return parameter(amp["current"], "amp", "bass").get<double>(); };
    const double gainBefore = gain(amp("a"));
    const double bassBefore = bass(amp("a"));

    // Gain turned up by dragging upwards.
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 80 });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return gain(amp) > gainBefore + 0.1; })) << last();
    look("gain-turned");

    // Bass typed in after a double-click on its knob.
    window().doubleClick(layout::ampKnob(1));
    settled("bass-editor");
    window().key({ "End", "shift+Home" });
    window().type("8");
    window().key({ "Return" });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return bass(amp) != bassBefore; })) << last();
    settled("bass-typed");
    // The knob reads 0 to 10: 8 is 0.8 of its travel.
    EXPECT_NEAR(bass(amp("a")), 0.8, 1e-6);
    const double gainTurned = gain(amp("a"));
    EXPECT_EQ(amp("a")["dirty"], true);

    // Undo takes the typed bass back; undo again the gain; redo brings the bass again.
    window().key({ "ctrl+z" });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return std::abs(bass(amp) - bassBefore) < 1e-6; }))
        << last();
    EXPECT_DOUBLE_EQ(gain(amp("a")), gainTurned);
    window().key({ "ctrl+z" });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return std::abs(gain(amp) - gainBefore) < 1e-6; }))
        << last();
    settled("undone-twice");
    window().key({ "ctrl+shift+z" });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return std::abs(gain(amp) - gainTurned) < 1e-6; }))
        << last();
    EXPECT_NEAR(bass(amp("a")), bassBefore, 1e-6);
    settled("redone");
}

// A value below a decibel knob's scale (shown 0 to 10 over -60 to 0 dB) is taken as the scale's
// bottom: the amplifier holds the lowest volume and the window goes on answering.
TEST_F(EditorEdit, ATypedValueBelowADecibelScaleLandsOnItsBottom)
{
    window().click(layout::overviewAmp);
    settled("amp-detail");
    const auto volume = [](const nlohmann::json& amp) { return parameter(amp["current"], "amp", "volume"); };
    const auto gain = [](const nlohmann::json& amp) { return parameter(amp["current"], "amp", "gain"); };
    ASSERT_TRUE(volume(amp("a")).is_number()) << last();
    ASSERT_GT(volume(amp("a")).get<double>(), -60.0);

    window().doubleClick(layout::ampKnob(4));
    settled("volume-editor");
    window().key({ "End", "shift+Home" });
    window().type("-1");
    window().key({ "Return" });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return volume(amp) == -60.0; })) << last();
    settled("volume-at-its-bottom");

    // Still answering: the gain knob turns, and the amplifier follows.
    const double gainBefore = gain(amp("a")).get<double>();
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 80 });
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) {
        return gain(amp).is_number() && gain(amp).get<double>() > gainBefore + 0.1;
    })) << last();
    EXPECT_EQ(volume(amp("a")), -60.0);
    look("gain-turned-after");
}

TEST_F(EditorEdit, BypassAndSwapAPedal)
{
    window().click(layout::overviewDelay);
    settled("delay-detail");
    const auto bypassed = [](const nlohmann::json& amp) { return parameter(amp["current"], "delay", "bypass"); };
    ASSERT_EQ(bypassed(amp("a")), false);
    window().click(layout::pedalFootswitch);
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return bypassed(amp) == true; })) << last();
    settled("delay-bypassed");

    window().click(layout::swapButton);
    ASSERT_TRUE(waitToSee("change-effect", layout::dialog_open)) << "no change-effect dialog";
    settled("change-effect-dialog");
    // Choosing another delay swaps it on the amplifier at once; Done keeps it.
    const auto unit = [](const nlohmann::json& amp) {
        for (const auto& node : amp["current"]["nodes"])
            if (node["nodeId"] == "delay")
                return node["unit"].get<std::string>();
        return std::string();
    };
    const std::string before = unit(amp("a"));
    window().click(layout::changeEffectRow(1));
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return !unit(amp).empty() && unit(amp) != before; }))
        << last();
    const std::string swapped = unit(amp("a"));
    settled("tape-chosen");
    window().click(layout::changeEffectDone);
    ASSERT_TRUE(waitForNoDialog("swapped"));
    EXPECT_TRUE(waitForEvent("Effect Swapped")) << last();
    EXPECT_EQ(unit(amp("a")), swapped);
}

} // namespace
} // namespace qoru::e2e
