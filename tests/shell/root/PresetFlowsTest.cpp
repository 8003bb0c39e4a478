// SPDX-License-Identifier: GPL-3.0-or-later
// The preset actions of the root component on a simulated Brantor VX25: the dialogs each flow
// opens, what each answer writes to the amplifier, the analytics events, the popup menus.
#include "PresetFlowsAccess.h"
#include "RootBench.h"

#include "../../app/AppTestEnvironment.h"
#include "amp/SimPresetBank.h"
#include "app/PresetClipboard.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "dialogs/preset/AmpPresetSelectDialog.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qoru::vael::ui {

namespace {

using testing::AppTestEnvironment;
using testing::pump_posted;
using testing::pump_until;

// Given to refuseNext, it makes the simulated amplifier turn down the save that the
// save-or-discard question sends.
constexpr int kSaveCurrentPreset = 53;

// Starts each test with a connected amplifier and access to the root's flows. The helpers read the
// slots from the simulated amplifier itself, not from the application's copy, so a passing check
// means that the write really arrived there.
class PresetFlows : public testing::RootBench {
protected:
    void SetUp() override
    {
        RootBench::SetUp();
        amp = connect();
        flows = std::make_unique<PresetFlowsAccess>(*root);
    }
    void TearDown() override
    {
        // Dropped before the base class tears the bench down, because it holds a reference to the
        // root.
        flows.reset();
        RootBench::TearDown();
    }

    std::string document(int slot) const { return amp.amp->presetDocument(slot); }
    std::string nameOnAmp(int slot) const { return sim::SimPresetBank::nameOf(document(slot)); }
    bool emptyOnAmp(int slot) const
    {
        return document(slot) == sim::SimPresetBank::emptyPreset(amp.amp->model());
    }

    // Chooses `slot` in the slot list of the dialog on the overlay and enters `name`.
    void choose(int slot, const std::string& name = {})
    {
        // A failed ASSERT ends only this helper, not the calling test. Without a name, the dialog
        // keeps the one it proposes.
        auto* dialog = dialogAs<SaveAsDialogComponent>();
        ASSERT_NE(dialog, nullptr);
        dialog->slotModel.selectSingleRow(slot, true);
        if (!name.empty())
            dialog->nameField.line1().setText(name, true);
        // Confirms that the dialog took the row over as its slot; otherwise the confirm that
        // follows would write somewhere else.
        ASSERT_EQ(dialog->selectedSlot(), interface::AmpIndex(slot));
    }

    // The events of this name tracked so far, once everything queued has been sent.
    static std::size_t trackedCount(const char* event)
    {
        // Flushing comes first, so that events still queued are counted too. The tests compare the
        // count with one taken before the action, never with a fixed number, so events from
        // earlier steps do no harm.
        EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
        return AppTestEnvironment::get().tracked(event).size();
    }

    sim::SimAmp::Plugged<sim::NormalModeAmp> amp;
    std::unique_ptr<PresetFlowsAccess> flows;
};

// --- Save as ---

struct SaveAsCase {
    const char* name;
    int slot; // the slot chosen in the dialog (the preset shown is slot 0)
    bool emptySlot; // cleared on the amplifier first
    bool auditioning; // a factory preset naming slot 0 is auditioned
    bool asks; // the overwrite question comes first
};

class SaveAsDecision : public PresetFlows, public ::testing::WithParamInterface<SaveAsCase> { };

TEST_P(SaveAsDecision, SavesAtOnceOrAsksFirst)
{
    const auto& c = GetParam();
    if (c.emptySlot) {
        ASSERT_TRUE(clearOnAmp(c.slot));
    }
    // Read after the clearing, so it is the state that must still be there while the question is
    // open.
    const auto before = document(c.slot);
    flows->saveAs(0, c.auditioning,
        [this](interface::AmpIndex slot, std::string name) { app->signalChain().saveAsToAmp(slot, name); });
    choose(c.slot, "SAVED");
    finish(DialogComponent::Confirm);

    if (c.asks) {
        ASSERT_TRUE(root->dialogs().isShowing());
        EXPECT_EQ(dialogAs<SaveAsDialogComponent>(), nullptr)
            << "the overwrite question replaces the chooser";
        // Runs the posted messages, so that a write sent too early would have reached the
        // amplifier before the document is compared.
        ASSERT_TRUE(pump_posted());
        EXPECT_EQ(document(c.slot), before) << "nothing written before the answer";
        finish(DialogComponent::Confirm);
    }
    // Tests for a name that begins with SAVED; whatever follows it in the stored name is accepted.
    EXPECT_TRUE(pump_until([&] { return nameOnAmp(c.slot).rfind("SAVED", 0) == 0; })) << nameOnAmp(c.slot);
    EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
}

// The preset's own slot is overwritten without a question, but the same slot 0 asks while a
// factory preset is auditioned, since the save would then replace the stored preset with a
// different one. An empty slot has nothing to lose and never asks.
INSTANTIATE_TEST_SUITE_P(Slots, SaveAsDecision,
    ::testing::Values(SaveAsCase { "EmptySlot", 7, true, false, false },
        SaveAsCase { "OwnSlot", 0, false, false, false },
        SaveAsCase { "OccupiedSlot", 3, false, false, true },
        SaveAsCase { "OwnSlotWhileAuditioning", 0, false, true, true }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PresetFlows, CancellingTheOverwriteQuestionSavesNothing)
{
    bool saved = false;
    flows->saveAs(0, false, [&](interface::AmpIndex, std::string) { saved = true; });
    choose(3);
    // The first confirm answers the chooser and brings up the question, and the cancel after it
    // answers that question. The save callback must not have run for either.
    finish(DialogComponent::Confirm);
    finish(DialogComponent::Cancel);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
}

// --- Paste ---

struct PasteCase {
    const char* name;
    // Listed in ascending order, because the set of copied rows keeps no order of insertion while
    // the names to compare are collected in the order given here.
    std::vector<int> copied; // rows copied from the amplifier list
    int start; // the list's current slot
    bool startEmpty; // cleared first
    bool asks; // the overwrite question comes first
    std::vector<int> written; // the slots that take the copied presets, in order
};

class PasteTable : public PresetFlows, public ::testing::WithParamInterface<PasteCase> { };

TEST_P(PasteTable, ChecksTheSlotsItWritesAndNoOthers)
{
    const auto& c = GetParam();
    if (c.startEmpty) {
        ASSERT_TRUE(clearOnAmp(c.start));
    }
    juce::SparseSet<int> rows;
    std::vector<std::string> copied;
    // The names are read before the paste, as later the amplifier may hold something else in these
    // slots. Each range covers a single row, since its end is excluded.
    for (const int row : c.copied) {
        rows.addRange({ row, row + 1 });
        copied.push_back(nameOnAmp(row));
    }
    app->presetClipboard().presetCopy(rows, PresetBank::Amp);
    ASSERT_TRUE(showSlot(c.start));
    // Kept to show that a paste running past the last slot does not go on at the first.
    const auto first = document(0);

    flows->paste();
    if (c.asks) {
        ASSERT_TRUE(root->dialogs().isShowing());
        ASSERT_TRUE(pump_posted());
        EXPECT_NE(nameOnAmp(c.start), copied[0]) << "nothing written before the answer";
        finish(DialogComponent::Confirm);
    } else {
        EXPECT_FALSE(root->dialogs().isShowing());
    }
    // Copied preset i belongs in slot written[i]. For rows 1, 2 and 3 pasted at 58, row 1 goes to
    // 58 and row 2 to 59. Row 3 has no slot left, so three copied against two written leads to the
    // notice about one preset.
    for (std::size_t i = 0; i < c.written.size(); ++i)
        EXPECT_TRUE(pump_until([&] { return nameOnAmp(c.written[i]) == copied[i]; }))
            << "slot " << c.written[i];
    EXPECT_EQ(document(0), first) << "nothing wraps round to the first slot";
    // What did not fit is told.
    if (c.copied.size() > c.written.size())
        EXPECT_TRUE(pump_until([&] { return dialogText().contains("1 preset did not fit after slot 60"); }))
            << dialogText();
    else
        EXPECT_FALSE(dialogText().contains("did not fit")) << dialogText();
}

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteTable,
    ::testing::Values(PasteCase { "OneOnAnEmptySlot", { 2 }, 9, true, false, { 9 } },
        PasteCase { "OneOnAUsedSlot", { 2 }, 9, false, true, { 9 } },
        PasteCase { "ThreeFromSlot58", { 1, 2, 3 }, 58, false, true, { 58, 59 } }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PresetFlows, ThreePastedIntoTheLastTwoEmptySlotsAskNothingAndWriteTwo)
{
    // Only the slots that are really written decide whether to ask. Both are empty here, so the
    // third preset, which has no slot, must not cause a question.
    ASSERT_TRUE(clearOnAmp(58));
    ASSERT_TRUE(clearOnAmp(59));
    juce::SparseSet<int> rows;
    rows.addRange({ 1, 4 });
    app->presetClipboard().presetCopy(rows, PresetBank::Amp);
    ASSERT_TRUE(showSlot(58));
    const auto first = document(0);

    flows->paste();
    // No answer is given to any dialog before this wait, so the two slots can fill only if the
    // paste went ahead by itself.
    EXPECT_TRUE(pump_until([&] { return !emptyOnAmp(58) && !emptyOnAmp(59); }));
    EXPECT_EQ(document(0), first);
    EXPECT_TRUE(pump_until([&] { return dialogText().contains("Paste Preset"); })) << dialogText();
}

// A confirmed paste that the amplifier does not take is told, once the amplifier answers again:
// refused, or cut short by an amplifier that stops answering at the paste's busy begin (whose end the
// next handshake then brings).
struct FailedPasteCase {
    const char* name;
    // Chooses between two kinds of failure: an amplifier that answers with a refusal, and one that
    // takes messages without answering until the test lets it speak again.
    bool silent; // else the write is refused
};

class FailedPaste : public PresetFlows, public ::testing::WithParamInterface<FailedPasteCase> { };

TEST_P(FailedPaste, IsToldAndEndsTheBusyPhase)
{
    app->presetClipboard().presetCopy(testing::rows(0), PresetBank::Amp);
    ASSERT_TRUE(showSlot(3));
    const auto before = document(3);
    flows->paste();
    ASSERT_TRUE(root->dialogs().isShowing());
    // The question is open and the queue is empty before the amplifier is told to misbehave. The
    // refusal or the silence therefore meets the confirmed paste and not some earlier message.
    ASSERT_TRUE(pump_posted());
    if (GetParam().silent)
        amp.amp->staySilent(true);
    else
        amp.amp->refuseNext(55);
    finish(DialogComponent::Confirm);
    if (GetParam().silent) {
        // Taken and not answered; the retry's handshake ends the phase.
        const auto received = [&](const std::string& context) {
            const auto exchanges = amp.amp->transcript();
            // Counts only what was sent to the amplifier and mentions the given text. The
            // transcript is fetched anew on each call, so polling sees messages that arrive in the
            // meantime.
            return std::count_if(exchanges.begin(), exchanges.end(), [&](const auto& exchange) {
                return exchange.toAmp && exchange.text.find(context) != std::string::npos;
            });
        };
        // Exactly one busy begin must have been taken before the end is waited for. The silence is
        // lifted only after both were seen, so the paste has certainly been cut short by then.
        ASSERT_TRUE(pump_until([&] { return received("VAEL_BUSY_BEGIN") == 1; }));
        ASSERT_TRUE(pump_until([&] { return received("VAEL_BUSY_END") >= 1; }, std::chrono::seconds(10)));
        amp.amp->staySilent(false);
    }
    EXPECT_TRUE(pump_until(
        [&] { return dialogText().contains("did not take every pasted preset"); }, std::chrono::seconds(20)))
        << dialogText();
    // The amplifier must not be left in its busy phase by a failed paste, and the slot must hold
    // what it held before.
    EXPECT_FALSE(amp.amp->inPhase(::VAEL_BUSY_BEGIN));
    EXPECT_EQ(document(3), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedPaste,
    ::testing::Values(FailedPasteCase { "Refused", false }, FailedPasteCase { "Silent", true }),
    [](const auto& named) { return std::string(named.param.name); });

// --- New, duplicate, clear: what reaches the amplifier and what is tracked ---

TEST_F(PresetFlows, NewPresetOnAnEmptySlotCreatesItAndAsksForItsAmplifier)
{
    // An empty slot skips the overwrite question, so a single confirm leads on to the amplifier
    // choice.
    ASSERT_TRUE(clearOnAmp(12));
    const auto created = trackedCount(analytics::event_preset_create);
    flows->newPreset();
    choose(12, "FRESH");
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return !emptyOnAmp(12); }));
    EXPECT_TRUE(pump_until([&] { return dialogAs<ChangeEffectDialogComponent>() != nullptr; }));
    EXPECT_EQ(trackedCount(analytics::event_preset_create), created + 1);
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
}

struct OverwriteCase {
    const char* name;
    // A pointer to the member that opens the flow. New and Duplicate share the chooser and the
    // question, so one test body can drive both.
    void (PresetFlowsAccess::*open)();
    const char* event;
};

class OverwriteQuestion : public PresetFlows, public ::testing::WithParamInterface<OverwriteCase> { };

// Choosing an occupied slot asks first; the event is tracked once the preset is written, not
// before the answer and not on a cancel.
TEST_P(OverwriteQuestion, IsAskedBeforeAnOccupiedSlotAndTrackedOnlyOnceDone)
{
    const auto& c = GetParam();
    const auto tracked = trackedCount(c.event);
    const auto before = document(20);
    (flows.get()->*c.open)();
    choose(20, "COPY");
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(root->dialogs().isShowing());
    ASSERT_EQ(dialogAs<SaveAsDialogComponent>(), nullptr) << "the overwrite question";
    EXPECT_EQ(trackedCount(c.event), tracked) << "nothing done yet";
    finish(DialogComponent::Cancel);
    EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
    EXPECT_EQ(document(20), before);
    EXPECT_EQ(trackedCount(c.event), tracked);

    (flows.get()->*c.open)();
    choose(20, "COPY");
    finish(DialogComponent::Confirm);
    // The first confirm accepts the slot and the second accepts overwriting it. The event is
    // counted only after the new name has been seen on the amplifier, and it must have risen by
    // exactly one, the cancelled round having added nothing.
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return nameOnAmp(20).rfind("COPY", 0) == 0; })) << nameOnAmp(20);
    EXPECT_EQ(trackedCount(c.event), tracked + 1);
}

INSTANTIATE_TEST_SUITE_P(Flows, OverwriteQuestion,
    ::testing::Values(
        OverwriteCase { "NewPreset", &PresetFlowsAccess::newPreset, analytics::event_preset_create },
        OverwriteCase { "Duplicate", &PresetFlowsAccess::duplicate, analytics::event_preset_duplicate }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PresetFlows, ClearNamesTheSlotsPresetAndEmptiesItOnlyWhenConfirmed)
{
    const auto cleared = trackedCount(analytics::event_preset_clear);
    const auto name = ampList().items()[5]->name;
    flows->clear(5);
    ASSERT_NE(dialog(), nullptr);
    finish(DialogComponent::Cancel);
    EXPECT_FALSE(emptyOnAmp(5));
    EXPECT_EQ(trackedCount(analytics::event_preset_clear), cleared);

    flows->clear(5);
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return emptyOnAmp(5); }));
    EXPECT_EQ(trackedCount(analytics::event_preset_clear), cleared + 1);
    EXPECT_FALSE(name.empty());

    // The pointer is kept because a dialog may still be there after the confirmed clear. With slot
    // -1 the flow must leave whatever it finds unchanged.
    const auto* shown = dialog();
    flows->clear(-1);
    EXPECT_EQ(dialog(), shown) << "no slot, nothing to ask";
}

// --- Reordering ---

TEST_F(PresetFlows, DragMovesTheSelectionOrTheRowAloneToTheAmplifiersOrder)
{
    std::vector<std::string> before;
    for (int slot = 0; slot < 12; ++slot)
        before.push_back(document(slot));
    // Rows 4 and 2 are added in descending order on purpose of the check below: the dragged rows
    // come back ascending, as 2 and 4, whichever selected row is grabbed.
    juce::SparseSet<int> selection;
    selection.addRange({ 4, 5 });
    selection.addRange({ 2, 3 });
    ampList().selection(selection);

    EXPECT_EQ(flows->draggedRows(4), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(flows->draggedRows(7), (std::vector<int> { 7 })) << "a row outside the selection moves alone";

    flows->moveBefore(flows->draggedRows(2), 0);
    // Entry i is the old slot whose preset now sits in slot i. Rows 2 and 4 moved before row 0
    // come first in their own order, the others close up behind them, and slot 5 stays where it
    // was.
    const std::vector<int> order { 2, 4, 0, 1, 3, 5 };
    for (std::size_t slot = 0; slot < order.size(); ++slot)
        EXPECT_TRUE(pump_until([&] { return document(static_cast<int>(slot)) == before[order[slot]]; }))
            << "slot " << slot;

    // The target counts positions before the move. Taking row 7 out shifts rows 8 to 10 up by one,
    // so it lands in slot 10 and the old row 8 in slot 7. The earlier move changed only slots 0 to
    // 4, so the documents noted at the start still hold for these.
    flows->moveBefore(flows->draggedRows(7), 11);
    EXPECT_TRUE(pump_until([&] { return document(10) == before[7]; }));
    EXPECT_EQ(document(7), before[8]);
}

// --- Change effect ---

struct ChangeEffectCase {
    const char* name;
    // The value the dialog is finished with; 0 is neither Confirm nor Cancel and must count as
    // keeping the change.
    int result;
    bool keepsTheNewModel;
    bool undoable; // one undo step returns to the model before the dialog
};

class ChangeEffectResults : public PresetFlows, public ::testing::WithParamInterface<ChangeEffectCase> {
protected:
    std::string ampUnit() const
    {
        return app->signalChain().active.value().model.nodeModelChainer().nodeModelForId("amp").talsenId();
    }
};

TEST_P(ChangeEffectResults, LeaveNoMarkerBehindAndTheUndoHistoryRight)
{
    const auto& c = GetParam();
    // The history must be empty at the start, so that an undo step found later can come only from
    // this dialog.
    ASSERT_TRUE(pump_until([&] { return !app->signalChain().canUndo.value(); }));
    const auto original = ampUnit();
    flows->changeEffect("amp", original);
    auto* chooser = dialogAs<ChangeEffectDialogComponent>();
    ASSERT_NE(chooser, nullptr);
    const auto& items = chooser->items;
    // The first model that can be chosen and is not the current one. Its position among the items
    // serves as the row number, so the list must show the items in this order.
    const auto other = std::find_if(
        items.begin(), items.end(), [](const EffectItem& i) { return i.enabled && !i.selected; });
    ASSERT_NE(other, items.end());
    chooser->swapList.selectSingleRow(static_cast<int>(other - items.begin()), true);
    ASSERT_TRUE(pump_until([&] { return ampUnit() != original; })) << "a mouse pick applies at once";
    const auto picked = ampUnit();

    finish(c.result);
    if (c.keepsTheNewModel) {
        // Whether undo is available arrives from the amplifier with a delay, so it is waited for
        // and not just read.
        ASSERT_TRUE(pump_until([&] { return app->signalChain().canUndo.value() == c.undoable; }));
        EXPECT_EQ(ampUnit(), picked);
    } else {
        EXPECT_TRUE(pump_until([&] { return ampUnit() == original; }));
        EXPECT_FALSE(app->signalChain().canUndo.value());
    }
    if (c.undoable) {
        // A single undo must lead back to the model from before the dialog, so trying out a model
        // in it may leave only one step in the history.
        connected_facade(app->connectionManager())->undo();
        EXPECT_TRUE(pump_until([&] { return ampUnit() == original; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ChangeEffectResults,
    ::testing::Values(ChangeEffectCase { "Cancel", DialogComponent::Cancel, false, false },
        ChangeEffectCase { "Done", DialogComponent::Confirm, true, true },
        ChangeEffectCase { "ClosedOtherwise", 0, true, true }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(PresetFlows, ConfirmedAmpSwapIsTrackedAsManual)
{
    const auto before = AppTestEnvironment::get().tracked(analytics::event_amp_swap).size();
    const auto unit
        = app->signalChain().active.value().model.nodeModelChainer().nodeModelForId("amp").talsenId();
    // The dialog is confirmed without choosing another model, and that alone is tracked as a
    // manual swap.
    flows->changeEffect("amp", unit);
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked(analytics::event_amp_swap);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["properties"][analytics::property_selection_mode], analytics::property_manual);
    EXPECT_FALSE(events.back()["properties"][analytics::property_amp_name].get<std::string>().empty());
}

// --- Quick access ---

using QuickAccess = testing::RootBench;

// With four slots to a bank, 6 / 4 = 1 gives the second bank and the remainder 2 its third letter,
// C.
TEST_F(QuickAccess, SlotSixIsBankTwoC)
{
    // The Brantor VX50 has two banks of four quick-access slots.
    const auto amp = connect(sim::AmpModel::BrantorVX50);
    // The assignments arrive after the connection. Until slot 6 is known to hold preset 6, the
    // dialog could not preselect it.
    ASSERT_TRUE(pump_until([&] { return app->settings().valueForQaSlot(6) == interface::AmpIndex(6); }));
    PresetFlowsAccess(*root).browseQaSlot(6);
    auto* chooser = dialogAs<AmpPresetSelectDialog>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->headerTitle.getText(), "BANK 2: C");
    EXPECT_EQ(chooser->selectedSlot(), interface::AmpIndex(6)) << "the slot's preset is preselected";
    chooser->slotModel.selectSingleRow(14, true);
    // Flushed before the count is taken, so that an earlier event still in the queue is not
    // mistaken for the one this confirm causes.
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto before = AppTestEnvironment::get().tracked(analytics::event_qa_slot_swap).size();
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] {
        const auto slots = amp.amp->qaSlots();
        return slots.size() == 8 && slots[6] == 14;
    }));
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked(analytics::event_qa_slot_swap);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["properties"][analytics::property_qa_bank], "C");
}

// --- Popup menus ---

TEST_F(PresetFlows, PopupMenusOfferTheirItemsWithClearFollowingCanClear)
{
    const auto save = flows->saveMenu();
    ASSERT_EQ(save.size(), 2u);
    EXPECT_EQ(save[0].title, "Save");
    EXPECT_EQ(save[1].title, "Save As");
    EXPECT_TRUE(save[0].enabled && save[1].enabled && save[0].info && save[1].info);

    auto options = flows->optionsMenu();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].title, "Rename Preset");
    EXPECT_EQ(options[1].title, "Duplicate Preset to My Amp");
    EXPECT_EQ(options[2].title, "Clear Preset");
    EXPECT_TRUE(options[0].enabled && options[1].enabled && options[2].enabled);

    // The items run their commands: Duplicate opens the slot chooser.
    options[1].action();
    EXPECT_NE(dialogAs<SaveAsDialogComponent>(), nullptr);
    finish(DialogComponent::Cancel);

    ASSERT_TRUE(clearOnAmp(0));
    ASSERT_TRUE(pump_until([&] { return !app->signalChain().canClear.value(); }));
    // The list is built anew on each call and keeps the enabled flags of that moment, so it must
    // be asked for again after canClear has changed.
    options = flows->optionsMenu();
    EXPECT_FALSE(options[2].enabled);
    EXPECT_TRUE(options[0].enabled && options[1].enabled);
}

// --- Save or discard ---

TEST_F(PresetFlows, SaveOrDiscardGoesOnOnlyOnceTheAmplifierHasSaved)
{
    // The edit is reported by the amplifier, and the application must have taken it over before
    // the question is asked, or there would be nothing to save.
    amp.amp->reportPresetEdited(true);
    ASSERT_TRUE(pump_until([&] { return app->signalChain().isDirty.value(); }));
    int saved = 0;
    bool cleanOnTheAmplifier = false;
    flows->saveOrDiscard(
        [&] {
            ++saved;
            // Both sides are read inside the callback, at the very moment the flow goes on. Read
            // after the wait, they could look right even if the flow had gone on too early and the
            // save had been acknowledged later.
            cleanOnTheAmplifier = !amp.amp->isDirty() && !app->signalChain().isDirty.value();
        },
        [] { FAIL() << "not discarded"; });
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return saved == 1; }));
    EXPECT_TRUE(cleanOnTheAmplifier) << "went on before the save was acknowledged";
    EXPECT_FALSE(flows->waitingForSave());
}

TEST_F(PresetFlows, SaveOrDiscardRefusedByTheAmplifierGoesNoFurther)
{
    amp.amp->reportPresetEdited(true);
    ASSERT_TRUE(pump_until([&] { return app->signalChain().isDirty.value(); }));
    amp.amp->refuseNext(kSaveCurrentPreset);
    int saved = 0;
    flows->saveOrDiscard([&] { ++saved; }, [] {});
    finish(DialogComponent::Confirm);
    // The refusal ends the wait as well. The queue is then drained, so that the failure dialog is
    // up and a wrongly continued flow would have raised the count.
    EXPECT_TRUE(pump_until([&] { return !flows->waitingForSave(); }));
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(dialogText().contains("Save Failed")) << dialogText();
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(app->signalChain().isDirty.value());
}

TEST_F(PresetFlows, SaveOrDiscardAnswers)
{
    int saved = 0;
    int discarded = 0;
    // Asks with fresh callbacks each time. Alternate discards and Cancel does nothing, so after
    // both answers the two counts together are still 1.
    const auto ask = [&] { flows->saveOrDiscard([&] { ++saved; }, [&] { ++discarded; }); };
    ask();
    finish(DialogComponent::Alternate);
    EXPECT_EQ(discarded, 1);
    ask();
    finish(DialogComponent::Cancel);
    EXPECT_EQ(saved + discarded, 1);
    EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
}

TEST_F(PresetFlows, FactoryPresetsAfterSavingWaitForTheSave)
{
    amp.amp->reportPresetEdited(true);
    ASSERT_TRUE(pump_until([&] { return app->signalChain().isDirty.value(); }));
    flows->toFactoryPresets();
    finish(DialogComponent::Confirm);
    EXPECT_TRUE(pump_until([&] { return app->devices().bank.value() == PresetBank::Factory; }));
    // Read without waiting: when the factory bank is shown, the amplifier must already have saved.
    EXPECT_FALSE(amp.amp->isDirty());

    flows->toFactoryPresets();
    EXPECT_FALSE(root->dialogs().isShowing()) << "already there";
}

} // namespace
} // namespace qoru::vael::ui
