// SPDX-License-Identifier: GPL-3.0-or-later
// The root component's reactions to the view models on a simulated amplifier: the dialogs of a
// connection, the amplifier's modal reports, the delayed loading of a keyboard selection in the
// preset lists.
#include "RootBench.h"

#include "dialogs/preset/BackupDialogComponent.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;
using Type = interface::ModalState::Type;

using Wiring = testing::RootBench;

// What the overlay showed at each step of a connection, read right after the root reacted.
TEST_F(Wiring, AConnectionShowsConnectingThenSyncingThenConnected)
{
    auto& state = app->deviceState();
    std::vector<juce::String> seen;
    auto note = [&] { seen.push_back(dialogText()); };
    // Connected after the root's own reactions, so each sees what the root made of the change.
    ScopedConnection onConnected = state.connected.connect([&](const bool& v) {
        if (v)
            note();
    });
    ScopedConnection onModal = state.modalState.connect([&](const interface::ModalState& m) {
        if (m.begin && m.type == Type::SyncBegin)
            note();
    });
    ScopedConnection onSynchronized = state.synchronizing.connect([&](const bool& v) {
        if (!v && state.connected.value())
            note();
    });

    const auto amp = connect();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].contains("Connecting...")) << seen[0];
    EXPECT_TRUE(seen[1].contains("Syncing...")) << seen[1];
    EXPECT_TRUE(seen[2].contains("Connected")) << seen[2];
    // The overview takes the amplifier's place and comes back with the chain.
    EXPECT_TRUE(root->amplifierSwitch().current.value());
    EXPECT_TRUE(root->overviewHeader().isEnabled());
    ASSERT_TRUE(pump_until([&] { return root->overview().isVisible(); }));
}

TEST_F(Wiring, AnAmplifierWithFirmwareTooOldGetsNoSuccessDialog)
{
    bool succeeded = false;
    ScopedConnection onSynchronized = app->deviceState().synchronizing.connect(
        [&](const bool& v) { succeeded = succeeded || (!v && dialogText().contains("Connected")); });

    sim::SimAmp::PlugOptions options;
    options.amp.firmwareVersion = "1.0.0";
    const auto amp = usb.plug(sim::AmpModel::BrantorVX25, options);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains(spec::connection::amp_update_title); }));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(app->deviceState().connected.value());
    // Neither the disconnection dialog: the firmware dialog stays.
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(dialogText().contains(spec::connection::amp_update_title));
}

// --- The amplifier's modal reports ---

struct ModalCase {
    const char* name;
    interface::ModalState report;
    // A text the overlay shows afterwards; empty: it shows nothing.
    const char* shown;
};

class ModalReaction : public testing::RootBench, public ::testing::WithParamInterface<ModalCase> { };

TEST_P(ModalReaction, ShowsOrEndsTheBusyDialog)
{
    // A busy report first, so that an end has something to end.
    app->deviceState().modalState.set({ true, Type::BusyBegin });
    ASSERT_TRUE(dialogText().contains("Syncing..."));

    app->deviceState().modalState.set(GetParam().report);
    ASSERT_TRUE(pump_posted());
    const juce::String shown = GetParam().shown;
    if (shown.isEmpty())
        EXPECT_EQ(dialogText().toStdString(), "");
    else
        EXPECT_TRUE(dialogText().contains(shown)) << dialogText();
}

INSTANTIATE_TEST_SUITE_P(Reports, ModalReaction,
    ::testing::Values(ModalCase { "SyncBegin", { true, Type::SyncBegin }, "Syncing..." },
        ModalCase { "BackupBegin", { true, Type::BackupBegin }, spec::settings::backup_dialog_title },
        // The restore workflow shows its own: the busy dialog stays.
        ModalCase { "RestoreBegin", { true, Type::RestoreBegin }, "Syncing..." },
        ModalCase { "TunerEnable", { true, Type::TunerEnable }, "Tuner is active!" },
        ModalCase { "FactoryRestoreBegin", { true, Type::FactoryRestoreBegin },
            spec::settings::restore_dialog_title },
        ModalCase { "SyncEndLeavesIt", { false, Type::SyncEnd }, "Syncing..." },
        ModalCase { "BackupEndLeavesIt", { false, Type::BackupEnd }, "Syncing..." },
        ModalCase { "RestoreEndLeavesIt", { false, Type::RestoreEnd }, "Syncing..." },
        ModalCase { "FactoryRestoreEndLeavesIt", { false, Type::FactoryRestoreEnd }, "Syncing..." },
        ModalCase { "TunerDisableEndsIt", { false, Type::TunerDisable }, "" },
        ModalCase { "BusyEndEndsIt", { false, Type::BusyEnd }, "" }),
    [](const ::testing::TestParamInfo<ModalCase>& param) { return param.param.name; });

TEST_F(Wiring, TheBackupModalCarriesItsSubtitleAndTheTunerModalItsButton)
{
    app->deviceState().modalState.set({ true, Type::BackupBegin });
    EXPECT_TRUE(dialogText().contains(spec::settings::operation_dialog_subtitle)) << dialogText();
    app->deviceState().modalState.set({ true, Type::TunerEnable });
    EXPECT_TRUE(dialogText().contains("Deactivate")) << dialogText();
}

// --- Keyboard selections in the preset lists ---

int loads(const sim::NormalModeAmp& amp)
{
    const auto kinds = amp.receivedKinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), 33));
}

TEST_F(Wiring, AHeldArrowLoadsOnlyTheRowWhereItStops)
{
    const auto amp = connect();
    auto& list = app->devices().presetsForBank(PresetBank::Amp);
    const int before = loads(*amp.amp);

    list.setSelectionChangeIsFromKeyboard(true);
    for (int row = 1; row <= 6; ++row)
        list.selection(testing::rows(row));
    list.setSelectionChangeIsFromKeyboard(false);
    EXPECT_TRUE(list.selectionPending.value());
    EXPECT_EQ(loads(*amp.amp), before);

    ASSERT_TRUE(pump_until([&] { return app->signalChain().ampIndex.value() == interface::AmpIndex(6); }));
    EXPECT_FALSE(list.selectionPending.value());
    EXPECT_FALSE(root->debouncer().isTimerRunning());
    EXPECT_EQ(loads(*amp.amp), before + 1);
    EXPECT_EQ(amp.amp->currentSlot(), 6);
}

TEST_F(Wiring, AClickLoadsAtOnceAndCancelsAPendingKeyboardLoad)
{
    const auto amp = connect();
    auto& list = app->devices().presetsForBank(PresetBank::Amp);
    const int before = loads(*amp.amp);

    list.setSelectionChangeIsFromKeyboard(true);
    list.selection(testing::rows(3));
    list.setSelectionChangeIsFromKeyboard(false);
    ASSERT_TRUE(root->debouncer().isTimerRunning());

    list.selection(testing::rows(7));
    EXPECT_FALSE(root->debouncer().isTimerRunning());
    EXPECT_FALSE(list.selectionPending.value());
    ASSERT_TRUE(pump_until([&] { return app->signalChain().ampIndex.value() == interface::AmpIndex(7); }));
    EXPECT_EQ(loads(*amp.amp), before + 1);
}

TEST_F(Wiring, AMultipleSelectionAroundTheCurrentPresetLoadsNothing)
{
    const auto amp = connect();
    auto& list = app->devices().presetsForBank(PresetBank::Amp);
    const int before = loads(*amp.amp);

    list.selection(testing::rows(0, 1, 2));
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(loads(*amp.amp), before);
    // Two rows, neither current: the first loads.
    list.selection(testing::rows(4, 5));
    ASSERT_TRUE(pump_until([&] { return app->signalChain().ampIndex.value() == interface::AmpIndex(4); }));
    EXPECT_EQ(loads(*amp.amp), before + 1);
}

// --- Backup, bank and view reactions ---

TEST_F(Wiring, ABackupWithUnsavedEditsAsksFirstAndDiscardingLeadsToTheName)
{
    const auto amp = connect();
    app->signalChain().isDirty.set(true);
    app->backup().startBackup();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogAs<BackupDialogComponent>(), nullptr);
    finish(DialogComponent::Cancel);
    EXPECT_FALSE(root->dialogs().isShowing());

    app->backup().startBackup();
    finish(DialogComponent::Alternate);
    EXPECT_NE(dialogAs<BackupDialogComponent>(), nullptr);

    // Without edits the name comes at once.
    finish(DialogComponent::Cancel);
    app->signalChain().isDirty.set(false);
    app->backup().startBackup();
    EXPECT_NE(dialogAs<BackupDialogComponent>(), nullptr);
}

TEST_F(Wiring, UnsavedEditsKeepAConnectedAmplifierFromTheFactoryPresets)
{
    const auto amp = connect();
    auto& devices = app->devices();
    app->signalChain().isDirty.set(true);
    EXPECT_FALSE(devices.shouldSelectedRowsChange(static_cast<int>(PresetBank::Factory)));
    EXPECT_NE(dialog(), nullptr);
    EXPECT_TRUE(devices.shouldSelectedRowsChange(static_cast<int>(PresetBank::Amp)));
    app->signalChain().isDirty.set(false);
    EXPECT_TRUE(devices.shouldSelectedRowsChange(static_cast<int>(PresetBank::Factory)));
}

// The clipboard holds presets of one family: an amplifier of another family finds it empty (its
// presets cannot be pasted there), one of the same family still finds them.
TEST_F(Wiring, AnAmplifierOfAnotherFamilyEmptiesTheClipboard)
{
    auto& clipboard = app->presetClipboard();
    auto first = connect(sim::AmpModel::BrantorVX25);
    clipboard.copySelection(testing::rows(2, 3));
    ASSERT_TRUE(clipboard.hasContent.value());

    usb.unplug(first);
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));
    auto sameFamily = connect(sim::AmpModel::BrantorVX50);
    EXPECT_TRUE(clipboard.hasContent.value()) << "the same family keeps the copied presets";
    EXPECT_FALSE(clipboard.items.empty());

    usb.unplug(sameFamily);
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));
    auto otherFamily = connect(sim::AmpModel::DravikVX25);
    EXPECT_FALSE(clipboard.hasContent.value());
    EXPECT_TRUE(clipboard.items.empty());
}

// A quick-access change the amplifier refuses ends "Saving..." with the failure, which says the
// slots were not saved.
TEST_F(Wiring, ARefusedQuickAccessChangeEndsSavingWithItsFailure)
{
    const auto amp = connect();
    amp.amp->refuseNext(::TalsenMessageVX::kQASlotsSet);
    app->settings().updateQaSlot(0, 5);
    EXPECT_TRUE(dialogText().contains("Saving...")) << dialogText();
    ASSERT_TRUE(pump_until([&] { return dialogText().contains(spec::settings::qa_save_failed_message); }))
        << dialogText();
    EXPECT_TRUE(dialogText().contains(spec::settings::qa_save_failed));
    EXPECT_FALSE(app->settings().saving.value());
}

TEST_F(Wiring, UnpluggingInTheDetailViewReturnsToTheOverview)
{
    const auto amp = connect();
    app->nav().view.set(Navigation::View::effectDetail);
    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));
    EXPECT_EQ(app->nav().view.value(), Navigation::View::overview);
    EXPECT_FALSE(root->amplifierSwitch().current.value());
    EXPECT_FALSE(root->overviewHeader().isEnabled());
}

// Nothing connected at the first start looks as it does after a disconnection: the overview
// header stays disabled through every refresh of the preset shown, until an amplifier is shown.
TEST_F(Wiring, WithNoAmplifierTheOverviewHeaderStaysDisabledThroughRefreshes)
{
    ASSERT_TRUE(pump_posted());
    EXPECT_FALSE(root->amplifierSwitch().current.value());
    EXPECT_FALSE(root->overviewHeader().isEnabled());
    app->signalChain().stateChanged();
    EXPECT_FALSE(root->overviewHeader().isEnabled());

    const auto amp = connect();
    EXPECT_TRUE(root->overviewHeader().isEnabled());
    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));
    app->signalChain().stateChanged();
    EXPECT_FALSE(root->overviewHeader().isEnabled());
}

TEST_F(Wiring, ARescanThatFindsNothingSaysSoAndReturnsToTheAmplifierPresets)
{
    app->devices().bank.set(PresetBank::Factory);
    EXPECT_TRUE(root->amplifierSwitch().current.value());
    EXPECT_FALSE(app->deviceState().rescan());
    EXPECT_TRUE(dialogText().contains(spec::connection::no_amp_title)) << dialogText();
    EXPECT_EQ(app->devices().bank.value(), PresetBank::Amp);
    EXPECT_FALSE(root->amplifierSwitch().current.value());
}

} // namespace
} // namespace qoru::vael::ui
