// SPDX-License-Identifier: GPL-3.0-or-later
// The settings model on the real connection manager and the presets cache, with simulated
// amplifiers: the page selection, the USB gain and tuner commands, the quick-access slots and
// their names, and the saving state.
#include "app/Settings.h"

#include "AmpBench.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "Recorders.h"
#include "app/PresetsViewModel.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/QASlots.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::AmpIndex;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::Counted;
using testing::Emissions;
using testing::pump_posted;
using testing::pump_until;
using testing::Recorded;

// Drives Settings against the connection manager and presets cache while a simulated amplifier
// answers. Most tests call connect() first, which plugs an amplifier, starts the bench and waits
// until its presets and slots have arrived. Commands then go out through `settings` and come back
// as reports, so expectations on reported values follow a pump_until. report() goes round the
// amplifier and publishes slots on the facade itself. Recorders are attached after this setup
// traffic, so their counts cover the step under test alone.
class SettingsOnAmps : public testing::AmpBench {
protected:
    void SetUp() override
    {
        // Runs first because both models are made from the bench's manager.
        AmpBench::SetUp();
        presets = std::make_unique<PresetsViewModel>(*manager);
        settings = std::make_unique<Settings>(*manager, *presets);
    }

    void TearDown() override
    {
        // Settings was made from the cache and the manager, so it goes before both.
        settings.reset();
        presets.reset();
        AmpBench::TearDown();
    }

    // Plugs and connects an amplifier with the factory presets in its slots and waits until the
    // cache holds them and its first quick-access report has arrived.
    sim::SimAmp::Plugged<sim::NormalModeAmp> connect(AmpModel model)
    {
        sim::SimAmp::PlugOptions options;
        // The slots need named presets, since the tests compare the names shown for them.
        options.amp.presets = sim::PresetFill::Factory;
        auto amp = usb.plug(model, options);
        start();
        EXPECT_TRUE(waitSynchronised(model));
        // Synchronisation alone is not enough: a test that changes or reads a slot needs both the
        // 60 cached presets and the slot count the amplifier itself has.
        EXPECT_TRUE(pump_until([&] {
            return presets->presets.value().size() == 60
                && settings->qaSlotCount.value() == amp.amp->qaSlotCount();
        }));
        return amp;
    }

    // A quick-access report as the connected amplifier's model publishes it.
    void report(std::vector<AmpIndex> slots)
    {
        // Needs a current facade, so connect() must have run before.
        manager->currentVaelDevice().lock()->observable().notifyQASlots(
            interface::QASlots { std::move(slots) });
        // Lets Settings handle the report if it has been posted, so that callers can read the
        // result at once.
        pump_posted();
    }

    // Throws std::out_of_range for a slot that is not cached, so it is called just for cases that
    // expect a name.
    std::string presetName(int slot) const
    {
        return presets->presets.value()
            .at(static_cast<std::size_t>(slot))
            .presetInfo()
            .presetName()
            .displayName();
    }

    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<Settings> settings;
};

// --- Names of the quick-access slots ---

struct SlotNameCase {
    const char* name;
    // Counted from zero across all banks.
    unsigned long slot;
    const char* full;
    const char* letter;
};

void PrintTo(const SlotNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuickAccessNames : public SettingsOnAmps, public ::testing::WithParamInterface<SlotNameCase> { };

TEST_P(QuickAccessNames, NameTheBankAndTheLetter)
{
    // No amplifier is connected here: the names follow from the slot number alone, not from a
    // report.
    EXPECT_EQ(settings->fullNameForQaSlot(GetParam().slot), GetParam().full);
    EXPECT_EQ(settings->nameForQaSlot(GetParam().slot), GetParam().letter);
}

// A bank has four slots, so the bank is slot / 4 + 1 and the letter follows slot % 4. Slot 5 gives
// 5 / 4 = 1 and remainder 1, hence bank 2 and B; slot 39 gives 9 and remainder 3, hence bank 10
// and D.
INSTANTIATE_TEST_SUITE_P(Slots, QuickAccessNames,
    ::testing::Values(SlotNameCase { "First", 0, "BANK 1: A", "A" },
        SlotNameCase { "EndOfBank1", 3, "BANK 1: D", "D" },
        SlotNameCase { "StartOfBank2", 4, "BANK 2: A", "A" }, SlotNameCase { "Fifth", 5, "BANK 2: B", "B" },
        SlotNameCase { "EndOfBank2", 7, "BANK 2: D", "D" }, SlotNameCase { "Bank10", 39, "BANK 10: D", "D" }),
    [](const auto& row) { return std::string(row.param.name); });

// --- The preset a quick-access slot shows ---

struct PresetNameCase {
    const char* name;
    // The preset assigned to each quick-access slot, counted from zero; -1 stands for unassigned.
    std::vector<AmpIndex> reported;
    unsigned long slot;
    int shownSlot; // the cached preset whose name follows the number; -1: the text is empty
    // The preset's number counted from one and padded to two digits, so preset 4 is "05".
    const char* number;
};

void PrintTo(const PresetNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuickAccessPreset : public SettingsOnAmps, public ::testing::WithParamInterface<PresetNameCase> { };

TEST_P(QuickAccessPreset, ShowsTheNumberAndNameOfACachedPresetOnly)
{
    const auto& c = GetParam();
    connect(AmpModel::BrantorVX50);
    report(c.reported);
    // For preset 4 this is "05: " followed by its cached name.
    const std::string expected
        = c.shownSlot < 0 ? std::string() : c.number + std::string(": ") + presetName(c.shownSlot);
    EXPECT_EQ(settings->presetNameForQaSlot(c.slot), expected);
    // The value is not limited to the cache: a reported 99 comes back as 99 although its name is
    // empty. A slot beyond the report gives a default AmpIndex.
    EXPECT_EQ(
        settings->valueForQaSlot(c.slot), c.slot < c.reported.size() ? c.reported[c.slot] : AmpIndex {});
}

// The empty texts have three different causes: an assignment of -1, slot 2 of a report with two
// entries, and preset 99 where 60 are cached.
INSTANTIATE_TEST_SUITE_P(Reports, QuickAccessPreset,
    ::testing::Values(PresetNameCase { "SlotFour", { 4, -1 }, 0, 4, "05" },
        PresetNameCase { "Unassigned", { 4, -1 }, 1, -1, "" },
        PresetNameCase { "BeyondTheReport", { 4, -1 }, 2, -1, "" },
        PresetNameCase { "FirstSlot", { 0 }, 0, 0, "01" }, PresetNameCase { "NinthSlot", { 8 }, 0, 8, "09" },
        PresetNameCase { "TwoDigits", { 59 }, 0, 59, "60" },
        PresetNameCase { "BeyondTheCache", { 99 }, 0, -1, "" }),
    [](const auto& row) { return std::string(row.param.name); });

// --- Commands to the amplifier ---

TEST_F(SettingsOnAmps, GainsGoToTheAmplifierAndEveryReportIsAnnounced)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    Emissions<float> announced(settings->usbGainChanged);
    for (const float gain : { settings->usbGainMin(), -0.5f, 0.0f, 7.5f, settings->usbGainMax() }) {
        settings->usbGain(gain);
        // Announcements of earlier gains stay in the recorder, so the last one is compared.
        ASSERT_TRUE(pump_until([&] {
            return !announced.calls.empty() && std::get<0>(announced.calls.back()) == gain;
        })) << gain;
        // The amplifier and the model must both hold the new gain once it has been announced.
        EXPECT_EQ(amp.amp->usbGain(), gain);
        EXPECT_EQ(settings->usbGain(), gain);
    }
    EXPECT_EQ(settings->usbGainStep(), 0.5f);

    // The same value again is announced again.
    const auto before = announced.calls.size();
    // The gain is already at its maximum, so this announcement comes from the report and not from
    // a change of value. The count is relative because earlier steps left their announcements.
    settings->usbGain(settings->usbGainMax());
    ASSERT_TRUE(pump_until([&] { return announced.calls.size() == before + 1; }));
    EXPECT_EQ(std::get<0>(announced.calls.back()), settings->usbGainMax());
}

TEST_F(SettingsOnAmps, TunerRequestsAreTrackedAlsoWithoutAnAmplifier)
{
    // The test environment is shared with other tests, so the events are counted as differences
    // from here.
    const auto activated = AppTestEnvironment::get().tracked(analytics::event_tuner_activate).size();
    const auto deactivated = AppTestEnvironment::get().tracked(analytics::event_tuner_deactivate).size();
    settings->enableTuner(true);
    // Tracked events are read only after a flush, as they may still be queued.
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    EXPECT_EQ(AppTestEnvironment::get().tracked(analytics::event_tuner_activate).size(), activated + 1);

    const auto amp = connect(AmpModel::BrantorVX25);
    // With an amplifier the request also has to reach the device, which the waits on isTunerOn()
    // show in both directions.
    settings->enableTuner(true);
    EXPECT_TRUE(pump_until([&] { return amp.amp->isTunerOn(); }));
    settings->enableTuner(false);
    EXPECT_TRUE(pump_until([&] { return !amp.amp->isTunerOn(); }));
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    // Two activations in all: one without an amplifier and one with it.
    EXPECT_EQ(AppTestEnvironment::get().tracked(analytics::event_tuner_activate).size(), activated + 2);
    EXPECT_EQ(AppTestEnvironment::get().tracked(analytics::event_tuner_deactivate).size(), deactivated + 1);
}

// --- Quick-access changes and the saving state ---

TEST_F(SettingsOnAmps, AChangeIsSavingUntilTheAmplifierReportsIt)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    // These two changes bring the slots to 4 and -1, a known start for the recorded change below,
    // and are waited out so that their reports do not reach the recorders.
    settings->updateQaSlot(0, 4);
    ASSERT_TRUE(
        pump_until([&] { return !settings->saving.value() && settings->valueForQaSlot(0) == AmpIndex(4); }));
    settings->updateQaSlot(1, -1);
    ASSERT_TRUE(
        pump_until([&] { return !settings->saving.value() && settings->valueForQaSlot(1) == AmpIndex(-1); }));

    Recorded<bool> saving(settings->saving);
    Counted changed(settings->qaSlotsChanged);
    Counted counted(settings->qaSlotCount);
    settings->updateQaSlot(1, 9);
    // Sent, not yet reported: the shown assignment stays until the amplifier says otherwise.
    EXPECT_TRUE(settings->saving.value());
    EXPECT_EQ(settings->valueForQaSlot(1), AmpIndex(-1));

    ASSERT_TRUE(pump_until([&] { return !settings->saving.value(); }));
    // One change makes exactly one round: saving goes on when it is sent and off when it is
    // reported.
    EXPECT_EQ(saving.values, (std::vector<bool> { true, false }));
    // Slot 0 keeps its 4, so changing one slot sends the other along unharmed.
    EXPECT_EQ(amp.amp->qaSlots(), (std::vector<int> { 4, 9 }));
    EXPECT_EQ(settings->valueForQaSlot(1), AmpIndex(9));
    // At least one, as the amplifier may report its slots more than once.
    EXPECT_GE(changed.count, 1);
    // A report of the same length leaves the count unannounced.
    EXPECT_EQ(counted.count, 0);
}

TEST_F(SettingsOnAmps, ASlotBeyondTheReportOrNoAmplifierSendsNothing)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    // The amplifier has two quick-access slots, 0 and 1, so slot 2 is the first one beyond the
    // report.
    settings->updateQaSlot(2, 5);
    EXPECT_FALSE(settings->saving.value());

    // The manager keeps the last facade after a disconnection; nothing goes through it.
    deviceState->disconnect();
    ASSERT_TRUE(waitDisconnected());
    // Slot 0 is within the report that was kept, so the missing connection alone stops this
    // change.
    settings->updateQaSlot(0, 5);
    EXPECT_FALSE(settings->saving.value());
    pump_posted();
    // The last amplifier's values stay.
    EXPECT_EQ(settings->qaSlotCount.value(), 2u);
    EXPECT_EQ(settings->valueForQaSlot(0), AmpIndex(amp.amp->qaSlots()[0]));
}

TEST_F(SettingsOnAmps, ADisconnectionEndsSaving)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    Counted failed(settings->savingFailed);
    // Without an answer the change stays unsaved, so the disconnection is what ends saving here.
    amp.amp->staySilent(true);
    settings->updateQaSlot(0, 7);
    ASSERT_TRUE(settings->saving.value());
    deviceState->disconnect();
    EXPECT_TRUE(pump_until([&] { return !settings->saving.value(); }));
    // A failure that was posted would arrive now, before the count is checked.
    pump_posted();
    EXPECT_EQ(failed.count, 0) << "the lost connection has a dialog of its own";
}

// The amplifier answers the change with neither its slots nor a refusal, or refuses it: saving
// ends (on the refusal well before the time-out) and the failure is announced once.
struct NotSaved {
    std::string name;
    // Applied to the amplifier before the change is sent; it makes the amplifier refuse that
    // change or stay silent.
    std::function<void(sim::NormalModeAmp&)> answer;
    // Chosen against the five-second wait in the test. One minute is longer than that wait, so the
    // refusal itself must end saving; 400 milliseconds is shorter, so the time-out can end it.
    std::chrono::milliseconds savingTimeout;
};

class QuickAccessNotSaved : public SettingsOnAmps, public ::testing::WithParamInterface<NotSaved> {
protected:
    void SetUp() override
    {
        SettingsOnAmps::SetUp();
        // Replaces the model made by the base fixture. The new one is built before the old one is
        // destroyed, so for a moment both exist.
        settings = std::make_unique<Settings>(*manager, *presets, GetParam().savingTimeout);
    }
};

TEST_P(QuickAccessNotSaved, EndsSavingAndSaysSo)
{
    using namespace std::chrono_literals;
    const auto amp = connect(AmpModel::BrantorVX25);
    // A copy of the slots as they were, to compare with once the change has failed.
    const std::vector<int> before = amp.amp->qaSlots();
    Recorded<bool> saving(settings->saving);
    Counted failed(settings->savingFailed);
    GetParam().answer(*amp.amp);
    settings->updateQaSlot(1, 9);
    ASSERT_TRUE(settings->saving.value());

    ASSERT_TRUE(pump_until([&] { return !settings->saving.value(); }, 5s)) << "\"Saving...\" for ever";
    pump_posted();
    EXPECT_EQ(saving.values, (std::vector<bool> { true, false }));
    // Announced once, also after the posted calls have run.
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(settings->valueForQaSlot(1), AmpIndex(before[1])) << "nothing was reported";
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, QuickAccessNotSaved,
    ::testing::Values(
        NotSaved { "Refused", [](sim::NormalModeAmp& amp) { amp.refuseNext(::TalsenMessageVX::kQASlotsSet); },
            std::chrono::minutes(1) },
        NotSaved { "Unanswered", [](sim::NormalModeAmp& amp) { amp.staySilent(true); },
            std::chrono::milliseconds(400) }),
    [](const ::testing::TestParamInfo<NotSaved>& row) { return row.param.name; });

TEST_F(SettingsOnAmps, NewPresetNamesRefreshTheQuickAccessRows)
{
    Counted changed(settings->qaSlotsChanged);
    // No amplifier is connected: a new preset list alone must refresh the rows, because they show
    // preset names.
    presets->presets.set({});
    EXPECT_EQ(changed.count, 1);
}

// --- Pages ---

TEST_F(SettingsOnAmps, TheCategoryAndTheListSelectionFollowEachOther)
{
    EXPECT_EQ(settings->category.value(), Settings::Category::General);
    EXPECT_EQ(settings->singleSelectedRow(), 0);
    EXPECT_EQ(settings->items().size(), 2u);
    EXPECT_EQ(settings->items()[0]->text, "Talsen Connect");
    EXPECT_EQ(settings->items()[1]->text, "Backup and Restore");

    // From the list to the category: selecting a row opens its page.
    settings->selection(SelectionViewModel::makeSingleRowSelection(1));
    EXPECT_EQ(settings->category.value(), Settings::Category::Footswitch);

    // The other direction: setting the category moves the selection.
    settings->category.set(Settings::Category::BackupAndRestore);
    EXPECT_EQ(settings->singleSelectedRow(), 2);

    // No selection is no page.
    settings->selectSingleRow(-1, true);
    EXPECT_EQ(settings->category.value(), Settings::Category::BackupAndRestore);
}

// --- Lifetime ---

TEST_F(SettingsOnAmps, AModelThatHasGoneHearsNoMoreReports)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    // The request is posted, so it is still waiting when the model is destroyed on the next line.
    settings->browsePresetForQaSlot(1);
    settings.reset();
    // Reports of the facade it followed and posted calls reach nothing.
    manager->currentVaelDevice().lock()->usbGain(4.5f);
    // Waiting for the amplifier to take the gain makes sure there was traffic on the facade that
    // the model used to follow.
    ASSERT_TRUE(pump_until([&] { return amp.amp->usbGain() == 4.5f; }));
    deviceState->disconnect();
    ASSERT_TRUE(waitDisconnected());
    pump_posted();
}

TEST_F(SettingsOnAmps, TheBrowserRequestIsPosted)
{
    Emissions<unsigned long> browse(settings->browseForQaSlot);
    settings->browsePresetForQaSlot(5);
    // Nothing is emitted inside the call itself; the slot number arrives once the message loop has
    // run.
    EXPECT_TRUE(browse.calls.empty());
    pump_posted();
    ASSERT_EQ(browse.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(browse.calls[0]), 5u);
}

} // namespace
} // namespace qoru::vael::ui
