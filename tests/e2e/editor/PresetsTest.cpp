// SPDX-License-Identifier: GPL-3.0-or-later
// Working with the amplifier's presets: rename, save, save as over an occupied slot, new, duplicate,
// clear, reorder by dragging, copy and paste, and a factory preset auditioned and saved to the
// amplifier; each checked in the simulated amplifier's stored presets.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "driver/RigControl.h"

#include <cmath>

namespace qoru::e2e {
namespace {

// The unit of a preset's amplifier node ("amp").
std::string amp_unit(const nlohmann::json& preset)
{
    for (const auto& node : preset.value("nodes", nlohmann::json::array()))
        if (node.value("nodeId", std::string()) == "amp")
            return node.value("unit", std::string());
    return {};
}

// Whether two stored chains hold the same units with the same parameters (numbers to 1e-5: a copy
// that went through the editor comes back in single precision).
bool same_chain(const nlohmann::json& a, const nlohmann::json& b)
{
    if (!a.is_array() || !b.is_array() || a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i]["nodeId"] != b[i]["nodeId"] || a[i]["unit"] != b[i]["unit"])
            return false;
        const auto& pa = a[i]["parameters"];
        const auto& pb = b[i]["parameters"];
        if (pa.size() != pb.size())
            return false;
        for (const auto& [key, value] : pa.items()) {
            if (!pb.contains(key))
                return false;
            const auto& other = pb[key];
            const bool close = value.is_number_float() || other.is_number_float()
                ? value.is_number() && other.is_number() && std::abs(value.get<double>() - other.get<double>()) < 1e-5
                : value == other;
            if (!close)
                return false;
        }
    }
    return true;
}

class EditorPresets : public EditorScenario {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory" } }));
        ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    }
};

TEST_F(EditorPresets, RenameTheCurrentPreset)
{
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(0), "options-menu"));
    look("rename-dialog");
    // Two lines of eight letters.
    typeInto(layout::renameLine(0), "Night");
    typeInto(layout::renameLine(1), "Drive");
    look("renamed-typed");
    window().click(layout::renameConfirm);
    look("rename-confirmed");
    EXPECT_TRUE(waitForEvent("Preset Renamed")) << last();
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 0)) == "NIGHT DRIVE"; }))
        << last();
    look("renamed");
}

TEST_F(EditorPresets, NewIntoAnOccupiedSlotAsksFirst)
{
    window().click(layout::newPresetButton);
    settled("new-dialog");
    typeInto(layout::slotDialogLine(0), "Fresh");
    typeInto(layout::slotDialogLine(1), "Tone");
    window().click(layout::slotDialogRow(2));
    settled("new-slot-chosen");
    window().click(layout::slotDialogConfirm);
    settled("new-overwrite-question");
    window().click(layout::slotDialogConfirm);
    settled("new-amp-choice");
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 2)) == "FRESH TONE"; }))
        << last();
    EXPECT_TRUE(waitForEvent("Preset Created")) << last();
    // The amplifier model of the new preset: the second of the list.
    const std::string first = amp_unit(amp("a")["current"]);
    window().click(layout::ampChoiceRow(1));
    window().click(layout::ampChoiceDone);
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) {
        const std::string unit = amp_unit(amp["current"]);
        return !unit.empty() && unit != first;
    })) << last();
    settled("new-created");
}

TEST_F(EditorPresets, DuplicateOverAnOccupiedSlotAsksFirst)
{
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(1), "options-menu"));
    settled("duplicate-dialog");
    window().click(layout::slotDialogRow(4));
    window().click(layout::slotDialogConfirm);
    settled("duplicate-overwrite-question");
    window().click(layout::slotDialogConfirm);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 4)) == "GLASS CLEAN"; }))
        << last();
    EXPECT_TRUE(waitForEvent("Preset Duplicated")) << last();
    // The stored copy holds the same chain as the original.
    EXPECT_TRUE(same_chain(amp("a", 4)["slot"]["nodes"], amp("a", 0)["slot"]["nodes"])) << amp("a", 4)["slot"].dump();
    settled("duplicated");
}

TEST_F(EditorPresets, ClearTheCurrentPreset)
{
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(2), "options-menu"));
    settled("clear-dialog");
    window().click(layout::questionYes);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 0)) == "EMPTY"; }))
        << last();
    EXPECT_TRUE(waitForEvent("Preset Cleared")) << last();
    settled("cleared");
}

TEST_F(EditorPresets, SaveThenSaveAsOverAnOccupiedSlot)
{
    const auto gain = [](const nlohmann::json& preset) { return parameter(preset, "amp", "gain"); };
    window().click(layout::overviewAmp);
    settled("amp-detail");
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 80 });
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == true; })) << last();
    const auto edited = gain(amp("a")["current"]);
    ASSERT_NE(gain(amp("a", 0)["slot"]), edited);

    // Save: the edit is stored in its own slot.
    ASSERT_TRUE(chooseFromMenu(layout::saveButton, layout::saveMenuItem(0), "save-menu"));
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return amp["dirty"] == false; })) << last();
    EXPECT_EQ(gain(amp("a", 0)["slot"]), edited);
    settled("saved");

    // Edited again, then Save As over slot 6 ("Pure Tone"): asked first, then stored there under the
    // name typed. (A clean preset has nothing to save: the Save button waits for an edit.)
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y + 40 });
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == true; })) << last();
    const auto editedAgain = gain(amp("a")["current"]);
    ASSERT_TRUE(chooseFromMenu(layout::saveButton, layout::saveMenuItem(1), "save-menu-again"));
    settled("save-as-dialog");
    typeInto(layout::slotDialogLine(0), "Glass");
    typeInto(layout::slotDialogLine(1), "Copy");
    window().click(layout::slotDialogRow(5));
    window().click(layout::slotDialogConfirm);
    settled("save-as-overwrite-question");
    window().click(layout::slotDialogConfirm);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 5)) == "GLASS COPY"; }))
        << last();
    EXPECT_EQ(gain(amp("a", 5)["slot"]), editedAgain);
    settled("saved-as");
}

TEST_F(EditorPresets, ReorderByDragging)
{
    const auto before = amp("a")["presets"];
    window().click(layout::editListButton);
    settled("edit-mode");
    // The first preset's handle dragged onto the lower half of the third row: it moves after it.
    const Point handle = layout::presetHandle(0);
    const Point target { handle.x, layout::presetRow(2).y + 10 };
    window().drag(handle, target, 20);
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return amp["presets"][2] == before[0]; })) << last();
    const auto after = amp("a")["presets"];
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_TRUE(waitForEvent("Presets Moved")) << last();
    settled("moved");
    window().click(layout::editListButton);
    settled("edit-done");
}

TEST_F(EditorPresets, CopyAndPaste)
{
    // Edit > Copy Preset on the first preset, then Edit > Paste Preset on the fourth.
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(2), "edit-menu"));
    window().click(layout::presetRow(3));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 3; })) << last();
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(3), "edit-menu-paste"));
    ASSERT_TRUE(waitToSee("paste-question", layout::dialog_open)) << "no question before pasting over a preset";
    settled("paste-question-settled");
    window().click(layout::questionYesTall);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 3)) == "GLASS CLEAN"; }))
        << last();
    EXPECT_TRUE(same_chain(amp("a", 3)["slot"]["nodes"], amp("a", 0)["slot"]["nodes"])) << amp("a", 3)["slot"].dump();
    settled("pasted");
}

TEST_F(EditorPresets, AFactoryPresetAuditionedThenSavedToTheAmplifier)
{
    window().click(layout::factoryPresetsItem);
    settled("factory-bank");
    // Auto-audition is on: choosing it sends it to the amplifier to be heard, not stored.
    const auto stored = amp("a")["presets"];
    window().click(layout::presetRow(2));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["auditioning"] == true; })) << last();
    EXPECT_EQ(amp("a")["presets"], stored);
    settled("factory-auditioned");
    // Saved over slot 8 ("Soft Focus") of the amplifier.
    window().click(layout::saveAsButton);
    settled("factory-save-as");
    window().click(layout::slotDialogRow(7));
    window().click(layout::slotDialogConfirm);
    settled("factory-overwrite-question");
    window().click(layout::slotDialogConfirm);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 7)) == "CRYSTAL CLEAR"; }))
        << last();
    // The saved audition is over: the amplifier plays it from the slot it was saved into.
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) {
        return amp["auditioning"] == false && amp["currentSlot"] == 7 && amp["dirty"] == false;
    })) << last();
    settled("factory-saved");
}

// The loaded preset dragged to another slot goes on being the one shown and saved: 03 Crystal Clear
// dragged below 05, edited (its delay switched off) and saved, is stored in 05, and 03 keeps Sparkle
// Clean.
TEST_F(EditorPresets, ReorderTheLoadedPresetThenSave)
{
    const auto delayOff = [](const nlohmann::json& preset) { return parameter(preset, "delay", "bypass"); };
    window().click(layout::presetRow(2));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 2; })) << last();
    const auto before = amp("a")["presets"];
    ASSERT_EQ(name_words(before[2]), "CRYSTAL CLEAR");
    window().click(layout::editListButton);
    settled("edit-mode");
    const Point handle = layout::presetHandle(2);
    window().drag(handle, { handle.x, layout::presetRow(4).y + 10 }, 20);
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return amp["presets"][4] == before[2]; })) << last();
    EXPECT_EQ(amp("a")["currentSlot"], 4);
    window().click(layout::editListButton);
    settled("moved-and-shown");

    const auto sparkle = amp("a", 2)["slot"];
    ASSERT_EQ(delayOff(amp("a", 4)["slot"]), false);

    window().click(layout::overviewDelay);
    settled("delay-detail");
    window().click(layout::pedalFootswitch);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == true; })) << last();
    ASSERT_EQ(delayOff(amp("a")["current"]), true);
    ASSERT_TRUE(chooseFromMenu(layout::saveButton, layout::saveMenuItem(0), "save-menu"));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == false; })) << last();
    const auto after = amp("a")["presets"];
    EXPECT_EQ(name_words(after[2]), "SPARKLE CLEAN");
    EXPECT_EQ(name_words(after[3]), "SILVER LINING");
    EXPECT_EQ(name_words(after[4]), "CRYSTAL CLEAR");
    EXPECT_EQ(delayOff(amp("a", 4)["slot"]), true);
    EXPECT_EQ(amp("a", 2)["slot"], sparkle);
    settled("saved-in-its-new-slot");
}

// A renamed preset keeps its name through the next edits and save.
TEST_F(EditorPresets, RenameThenSaveKeepsTheName)
{
    window().click(layout::presetRow(4));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 4; })) << last();
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(0), "options-menu"));
    typeInto(layout::renameLine(0), "Silky");
    typeInto(layout::renameLine(1), "Jazzland");
    window().click(layout::renameConfirm);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 4)) == "SILKY JAZZLAND"; }))
        << last();
    settled("renamed");

    window().click(layout::overviewAmp);
    settled("amp-detail");
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 50 });
    window().drag(layout::ampKnob(2), { layout::ampKnob(2).x, layout::ampKnob(2).y + 40 });
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == true; })) << last();
    ASSERT_TRUE(chooseFromMenu(layout::saveButton, layout::saveMenuItem(0), "save-menu"));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == false; })) << last();
    EXPECT_EQ(name_words(preset_name(amp("a"), 4)), "SILKY JAZZLAND");
    EXPECT_EQ(name_words(amp("a")["current"]["name"].get<std::string>()), "SILKY JAZZLAND");
    settled("saved-under-the-new-name");
}

// Back on 01 Glass Clean, whose compressor the slot stores switched off: the pedal is shown off, so
// its footswitch switches it on.
TEST_F(EditorPresets, ComingBackToAPresetShowsTheBypassStatesItStores)
{
    const auto stompOff = [](const nlohmann::json& preset) { return parameter(preset, "stomp", "bypass") == true; };
    ASSERT_TRUE(stompOff(amp("a", 0)["slot"])) << amp("a", 0)["slot"].dump();
    window().click(layout::presetRow(1));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 1; })) << last();
    window().click(layout::presetRow(0));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 0; })) << last();
    settled("back-on-the-first");
    window().click(layout::overviewStomp);
    settled("compressor-detail");
    window().click(layout::pedalFootswitch);
    ASSERT_TRUE(waitForAmp("a", [&](const nlohmann::json& amp) { return !stompOff(amp["current"]); })) << last();
    settled("compressor-on");
}

// A copy of 01 pasted into an emptied 06 stores the same bypass states: its compressor stays off.
TEST_F(EditorPresets, CopyAndPasteKeepTheBypassStates)
{
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(2), "copied"));
    window().click(layout::presetRow(5));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 5; })) << last();
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(2), "options-menu"));
    settled("clear-dialog");
    window().click(layout::questionYes);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 5)) == "EMPTY"; }))
        << last();
    settled("emptied");
    ASSERT_TRUE(chooseFromMenuBar(layout::editMenu, layout::editMenuItem(3), "edit-menu-paste"));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return name_words(preset_name(amp, 5)) == "GLASS CLEAN"; }))
        << last();
    EXPECT_EQ(parameter(amp("a", 5)["slot"], "stomp", "bypass"), true);
    EXPECT_EQ(parameter(amp("a", 5)["slot"], "stomp", "bypass"), parameter(amp("a", 0)["slot"], "stomp", "bypass"));
    EXPECT_TRUE(same_chain(amp("a", 5)["slot"]["nodes"], amp("a", 0)["slot"]["nodes"])) << amp("a", 5)["slot"].dump();
    settled("pasted");
}

// The commands' keys work from the start, before any click into the window has given a control the
// keyboard focus: ctrl+n opens the new-preset dialog.
TEST_F(EditorPresets, AShortcutWorksBeforeAnyClick)
{
    window().key({ "ctrl+n" });
    ASSERT_TRUE(waitToSee("new-by-key", layout::dialog_open)) << "ctrl+n did nothing";
    settled("new-dialog-by-key");
}

} // namespace
} // namespace qoru::e2e
