// SPDX-License-Identifier: GPL-3.0-or-later
// Sequences of ordinary use after which the window, the editor's model and the amplifier must still
// agree, on each way an amplifier may answer where the wire messages leave it open: a reorder of the
// loaded preset, a rename, a return to a preset with bypassed effects, a copy of one, the save of an
// auditioned factory preset.
#include "AmpAgreement.h"
#include "PresetFlowsAccess.h"
#include "RootBench.h"

#include "amp/SimPresetBank.h"
#include "app/PresetClipboard.h"
#include "dialogs/preset/SaveAsDialogComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qoru::vael::ui {

namespace {

using sim::SimPresetBank;
using testing::pump_posted;
using testing::pump_until;
using MovedSlotReport = sim::NormalModeAmpOptions::MovedSlotReport;

class AmpAgreement : public testing::RootBench {
protected:
    bool followsTheAmplifierLikeTheEditor() const override { return true; }

    void TearDown() override
    {
        flows.reset();
        RootBench::TearDown();
    }

    void start(sim::NormalModeAmpOptions options = {})
    {
        amp = connect(sim::AmpModel::BrantorVX25, std::move(options));
        flows = std::make_unique<PresetFlowsAccess>(*root);
    }

    // Waits until the window and the amplifier agree; what still differs otherwise.
    ::testing::AssertionResult agree()
    {
        if (pump_until(
                [&] { return testing::disagreements(*app, *amp.amp).empty(); }, std::chrono::seconds(5)))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const auto& line : testing::disagreements(*app, *amp.amp))
            failure << line << "\n";
        return failure;
    }

    std::string document(int slot) const { return amp.amp->presetDocument(slot); }

    // Turns the amplifier's gain in the editor and waits until the amplifier has it.
    void turnGain(double position)
    {
        auto& chain = app->signalChain();
        const auto unit = chain.active.value().model.nodeModelChainer().nodeModelForId("amp").talsenId();
        const auto before = amp.amp->currentDocument();
        chain.outgoingParameterHandler(unit, "amp", "gain", position);
        ASSERT_TRUE(pump_until([&] { return amp.amp->currentDocument() != before && amp.amp->isDirty(); }));
    }

    void choose(int slot, const std::string& name)
    {
        auto* dialog = dialogAs<SaveAsDialogComponent>();
        ASSERT_NE(dialog, nullptr);
        dialog->slotModel.selectSingleRow(slot, true);
        dialog->nameField.line1().setText(name, true);
    }

    sim::SimAmp::Plugged<sim::NormalModeAmp> amp;
    std::unique_ptr<PresetFlowsAccess> flows;
};

// --- A reorder of the loaded preset, then Save ---

struct MovedCase {
    const char* name;
    MovedSlotReport report;
};

class SaveAfterAMove : public AmpAgreement, public ::testing::WithParamInterface<MovedCase> { };

// The loaded preset dragged from slot 3 to slot 5: the header and the list follow it, and Save
// stores it there, over no other preset.
TEST_P(SaveAfterAMove, StoresThePresetWhereItNowIs)
{
    sim::NormalModeAmpOptions options;
    options.movedSlotReport = GetParam().report;
    start(options);
    std::vector<std::string> before;
    for (int slot = 0; slot < SimPresetBank::slotCount; ++slot)
        before.push_back(document(slot));
    ASSERT_TRUE(showSlot(2));
    ASSERT_NO_FATAL_FAILURE(turnGain(0.9));

    flows->moveBefore({ 2 }, 5);
    ASSERT_TRUE(pump_until([&] { return document(4) == before[2]; }));
    EXPECT_TRUE(agree());
    EXPECT_EQ(app->signalChain().ampIndex.value(), interface::AmpIndex(4));
    EXPECT_EQ(ampList().currentSlot(), interface::AmpIndex(4));

    if (amp.amp->isDirty()) {
        app->signalChain().saveToAmp();
        ASSERT_TRUE(pump_until([&] { return !amp.amp->isDirty(); }));
        EXPECT_NE(document(4), before[2]) << "the edit is stored with the moved preset";
    }
    for (int slot = 0; slot < SimPresetBank::slotCount; ++slot) {
        const int from = slot == 4 ? 2 : slot >= 2 && slot < 4 ? slot + 1 : slot;
        if (slot != 4) {
            EXPECT_EQ(document(slot), before[static_cast<std::size_t>(from)]) << "slot " << slot + 1;
        }
    }
    EXPECT_TRUE(agree());
}

INSTANTIATE_TEST_SUITE_P(Reports, SaveAfterAMove,
    ::testing::Values(MovedCase { "Unreported", MovedSlotReport::None },
        MovedCase { "DisplayedSlot", MovedSlotReport::DisplayedSlot },
        MovedCase { "Reloaded", MovedSlotReport::LoadedSlot }),
    [](const auto& named) { return std::string(named.param.name); });

// --- A rename, then Save ---

TEST_F(AmpAgreement, ARenameSurvivesTheNextSaveAndAnUndo)
{
    start();
    ASSERT_TRUE(showSlot(4));
    ASSERT_NO_FATAL_FAILURE(turnGain(0.8));
    connected_facade(app->connectionManager())->renamePreset(4, "SILKY   JAZZLAND");
    ASSERT_TRUE(pump_until([&] { return SimPresetBank::nameOf(document(4)) == "SILKY   JAZZLAND"; }));
    EXPECT_TRUE(agree());

    ASSERT_NO_FATAL_FAILURE(turnGain(0.3));
    app->signalChain().saveToAmp();
    ASSERT_TRUE(pump_until([&] { return !amp.amp->isDirty(); }));
    EXPECT_EQ(SimPresetBank::nameOf(document(4)), "SILKY   JAZZLAND");
    EXPECT_TRUE(agree());

    ASSERT_NO_FATAL_FAILURE(turnGain(0.6));
    // The amplifier can hold the turn before the editor does: undo once the editor has it too.
    ASSERT_TRUE(agree());
    ASSERT_TRUE(pump_until([&] { return app->signalChain().canUndo.value(); }));
    connected_facade(app->connectionManager())->undo();
    ASSERT_TRUE(pump_until([&] { return app->signalChain().canRedo.value(); }));
    app->signalChain().saveToAmp();
    ASSERT_TRUE(pump_until([&] { return !amp.amp->isDirty(); }));
    EXPECT_EQ(SimPresetBank::nameOf(document(4)), "SILKY   JAZZLAND");
    EXPECT_TRUE(agree());
}

// --- Coming back to a preset with a bypassed effect ---

class BypassOnReturn : public AmpAgreement, public ::testing::WithParamInterface<bool> { };

TEST_P(BypassOnReturn, ShowsTheStatesTheSlotStoresAndItsFootswitchFlipsThem)
{
    sim::NormalModeAmpOptions options;
    options.bypassStatesWithLoad = GetParam();
    start(options);
    ASSERT_TRUE(SimPresetBank::bypassStatesOf(document(0)).at("stomp"))
        << "factory preset 1 has its stomp off";
    ASSERT_TRUE(showSlot(1));
    ASSERT_TRUE(showSlot(0));
    EXPECT_TRUE(agree());
    EXPECT_TRUE(
        app->signalChain().active.value().model.nodeModelChainer().nodeModelForId("stomp").isBypassed());

    app->signalChain().bypassNode("stomp");
    ASSERT_TRUE(pump_until([&] { return amp.amp->isDirty(); }));
    EXPECT_FALSE(SimPresetBank::bypassStatesOf(amp.amp->currentDocument()).at("stomp"));
    EXPECT_TRUE(agree());
}

INSTANTIATE_TEST_SUITE_P(Reports, BypassOnReturn, ::testing::Bool(),
    [](const auto& named) { return std::string(named.param ? "WithBypassReport" : "WithoutBypassReport"); });

// --- A copy keeps the bypass states ---

TEST_F(AmpAgreement, ACopyIsTheSamePresetBypassStatesIncluded)
{
    start();
    ASSERT_TRUE(clearOnAmp(8));
    ASSERT_TRUE(clearOnAmp(9));
    // A slot not shown, then the slot shown (after a visit elsewhere).
    ASSERT_TRUE(showSlot(2));
    app->presetClipboard().presetCopy(testing::rows(0), PresetBank::Amp);
    ASSERT_TRUE(showSlot(8));
    flows->paste();
    ASSERT_TRUE(
        pump_until([&] { return SimPresetBank::nameOf(document(8)) == SimPresetBank::nameOf(document(0)); }));
    ASSERT_TRUE(showSlot(0));
    app->presetClipboard().presetCopy(testing::rows(0), PresetBank::Amp);
    ASSERT_TRUE(showSlot(9));
    flows->paste();
    ASSERT_TRUE(
        pump_until([&] { return SimPresetBank::nameOf(document(9)) == SimPresetBank::nameOf(document(0)); }));
    for (const int copy : { 8, 9 })
        EXPECT_EQ(SimPresetBank::bypassStatesOf(document(copy)), SimPresetBank::bypassStatesOf(document(0)))
            << "slot " << copy + 1;
    EXPECT_TRUE(agree());
}

// --- The save of an auditioned factory preset ---

class SavedAudition : public AmpAgreement, public ::testing::WithParamInterface<bool> { };

TEST_P(SavedAudition, EndsTheAuditionInTheSlotSavedInto)
{
    sim::NormalModeAmpOptions options;
    options.auditionEndsWhenSaved = GetParam();
    start(options);
    ASSERT_TRUE(showSlot(2));
    app->devices().bank.set(PresetBank::Factory);
    app->signalChain().stageFactoryPreset(5);
    ASSERT_TRUE(
        pump_until([&] { return amp.amp->isAuditioning() && app->signalChain().isAuditioning.value(); }));
    app->signalChain().saveToAmp(); // an audition is saved through the save-as dialog
    ASSERT_TRUE(pump_posted());
    choose(2, "KEPT");
    finish(DialogComponent::Confirm);
    finish(DialogComponent::Confirm); // the overwrite question
    ASSERT_TRUE(pump_until([&] { return SimPresetBank::nameOf(document(2)).rfind("KEPT", 0) == 0; }));
    ASSERT_TRUE(pump_until([&] { return !amp.amp->isAuditioning(); }));
    EXPECT_TRUE(agree());
    EXPECT_EQ(amp.amp->currentSlot(), 2);
    EXPECT_EQ(app->devices().bank.value(), PresetBank::Amp);
}

INSTANTIATE_TEST_SUITE_P(Answers, SavedAudition, ::testing::Bool(),
    [](const auto& named) { return std::string(named.param ? "AuditionEnds" : "AuditionGoesOn"); });

} // namespace
} // namespace qoru::vael::ui
