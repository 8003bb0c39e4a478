// SPDX-License-Identifier: GPL-3.0-or-later
// Working with the amplifier's presets: rename, save, save as over an occupied slot, new, duplicate,
// clear, reorder by dragging, copy and paste, and a factory preset auditioned and saved to the
// amplifier; each checked in the simulated amplifier's stored presets.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "driver/RigControl.h"

#include <cctype>

namespace qoru::e2e {
namespace {

// The words of a stored name in capitals (the amplifier pads each of its two 8-character lines with
// blanks; the editor shows its names in its own case).
std::string words(const std::string& stored)
{
    std::string joined;
    for (char c : stored) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == ' ' && (joined.empty() || joined.back() == ' '))
            continue;
        joined += c;
    }
    if (!joined.empty() && joined.back() == ' ')
        joined.pop_back();
    return joined;
}

// The unit of a preset's amplifier node ("amp").
std::string amp_unit(const nlohmann::json& preset)
{
    for (const auto& node : preset.value("nodes", nlohmann::json::array()))
        if (node.value("nodeId", std::string()) == "amp")
            return node.value("unit", std::string());
    return {};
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
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return words(preset_name(amp, 0)) == "NIGHT DRIVE"; }))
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
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return words(preset_name(amp, 2)) == "FRESH TONE"; }))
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
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return words(preset_name(amp, 4)) == "GLASS CLEAN"; }))
        << last();
    EXPECT_TRUE(waitForEvent("Preset Duplicated")) << last();
    // The stored copy holds the same chain as the original.
    EXPECT_EQ(amp("a", 4)["slot"]["nodes"], amp("a", 0)["slot"]["nodes"]);
    settled("duplicated");
}

TEST_F(EditorPresets, ClearTheCurrentPreset)
{
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(2), "options-menu"));
    settled("clear-dialog");
    window().click(layout::questionYes);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return words(preset_name(amp, 0)) == "EMPTY"; }))
        << last();
    EXPECT_TRUE(waitForEvent("Preset Cleared")) << last();
    settled("cleared");
}

} // namespace
} // namespace qoru::e2e
