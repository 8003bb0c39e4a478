// SPDX-License-Identifier: GPL-3.0-or-later
// The bank list and the preset clipboard on the real connection manager, signal chain and presets
// cache, with simulated amplifiers whose slot k holds factory preset k.
#include "app/DeviceListViewModel.h"
#include "app/PresetClipboard.h"

#include "AmpBench.h"
#include "AmpTraffic.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "PresetRows.h"
#include "Recorders.h"
#include "amp/SimPresetBank.h"
#include "app/ConnectionListItemObject.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "app/SwapListItemObject.h"
#include "app/VaelAnalytics.h"
#include "device/VaelDeviceConnectionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::AmpIndex;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::Emissions;
using testing::loadSlotKind;
using testing::pump_posted;
using testing::pump_until;
using testing::received;
using testing::sent_so_far;
using Amp = sim::SimAmp::Plugged<sim::NormalModeAmp>;
using Outcome = PresetPasteResult::Outcome;
using Removal = testing::SimulatedUsb::Removal;

constexpr auto VX25 = AmpModel::BrantorVX25;

// One registry serves every test of this file. It is built on the first call and lives until the
// process ends, so row objects may refer to it for as long as they exist.
Resources& resources()
{
    static Resources registry;
    return registry;
}

// Builds the selection a list would hand over. Each row becomes the half-open range from row to
// row + 1, and the set keeps no insertion order: rows({ 1, 0 }) equals rows({ 0, 1 }) and is
// walked upwards.
juce::SparseSet<int> rows(std::initializer_list<int> list)
{
    juce::SparseSet<int> set;
    for (const int row : list)
        set.addRange({ row, row + 1 });
    return set;
}

// The analytics requests recorded so far, once everything queued has been sent.
std::vector<nlohmann::json> tracked(const char* event)
{
    // EXPECT rather than ASSERT, because an ASSERT can only leave a function that returns void.
    EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
    return AppTestEnvironment::get().tracked(event);
}

// Counts the screen requests that carry the given name. The total covers everything the shared
// environment has recorded, earlier tests included, so callers compare it with a count taken
// before.
std::size_t screens(const char* name)
{
    EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
    std::size_t count = 0;
    for (const auto& request : AppTestEnvironment::get().analytics().requests()) {
        // With exceptions turned off, a body that is not JSON parses to a discarded value, which
        // is no object and is skipped below.
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // is_object() has to stand before value(), which throws on anything but an object.
        if (request.path.ends_with("/screen") && body.is_object() && body.value("name", "") == name)
            ++count;
    }
    return count;
}

// The event must have a "properties" object. A key missing in it gives an empty string, and a
// value that is present must be a string, which is why counts are compared as "2" and not 2.
std::string property(const nlohmann::json& event, const char* key)
{
    return event["properties"].value(key, "");
}

// Puts the four browser objects on top of the simulated bench, so that a test can act as the user
// through the lists, or as the amplifier through the simulator, and compare both ends.
class BrowserOnAmps : public testing::AmpBench {
protected:
    void SetUp() override
    {
        // The order matters: build() dereferences manager and deviceState, so the bench has to be
        // up by then. The final pump delivers what starting has queued, and the test begins with
        // an idle message loop.
        AmpBench::SetUp();
        start();
        build();
        ASSERT_TRUE(pump_posted());
    }
    // The objects built on the manager and the device state go before the bench takes those down.
    void TearDown() override
    {
        destroy();
        AmpBench::TearDown();
    }

    // Each object is made after those it is handed: the list needs the chain and the presets, the
    // clipboard needs all three. A test that has dropped some of them can call this again.
    void build()
    {
        chain = std::make_unique<SignalChain>(*manager, *deviceState);
        presets = std::make_unique<PresetsViewModel>(*manager);
        devices = std::make_unique<DeviceListViewModel>(*manager, *deviceState, *chain, *presets, resources(),
            DeviceListViewModel::RowFactories { testing::make_preset_row, testing::make_bank_row });
        clipboard = std::make_unique<PresetClipboard>(*manager, *deviceState, *devices, *presets, *chain);
    }
    // Runs against the order of build(), so nothing outlives an object it was given. Resetting an
    // empty pointer does nothing, so a test may have dropped some of them already.
    void destroy()
    {
        clipboard.reset();
        devices.reset();
        presets.reset();
        chain.reset();
    }

    // A synchronised amplifier, slot 0 shown, both lists filled.
    Amp connected(AmpModel model = VX25)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        auto amp = usb.plug(model, options);
        EXPECT_TRUE(waitSynchronised(model));
        // Being synchronised is not enough, since the lists and the chain fill through later
        // messages. Waiting for all 60 slots, the factory list, an editable chain and slot 0 on
        // both sides keeps late start-up reports out of what a test measures.
        EXPECT_TRUE(pump_until([&] {
            return ampList().items().size() == 60 && !factoryList().items().empty() && chain->canEdit.value()
                && chain->ampIndex.value() == AmpIndex(0) && ampList().currentSlot() == 0;
        }));
        return amp;
    }

    // Gives shared ownership, so the facade stays alive while a caller uses it. The result is null
    // when the manager has none.
    std::shared_ptr<interface::VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }
    PresetListViewModel& ampList() const { return devices->presetsForBank(PresetBank::Amp); }
    PresetListViewModel& factoryList() const { return devices->presetsForBank(PresetBank::Factory); }

    // The user picks a row of the bank list.
    void pickBank(int row) { devices->selection(SelectionViewModel::makeSingleRowSelection(row)); }

    // Declared in the order they are built, so that even without destroy() the members would be
    // destroyed in reverse, the clipboard first.
    std::unique_ptr<SignalChain> chain;
    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<DeviceListViewModel> devices;
    std::unique_ptr<PresetClipboard> clipboard;
};

// --- The bank list ---

TEST_F(BrowserOnAmps, StartsOnTheAmplifierBankAndShowsTheConnection)
{
    const auto& items = devices->items();
    // Fatal on a mismatch, because the lines below index both rows.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title.value(), "My Amp Presets");
    EXPECT_EQ(items[1]->title.value(), "Factory Presets");
    EXPECT_NE(items[0]->iconDrawable(), nullptr);
    EXPECT_NE(items[1]->iconDrawable(), nullptr);
    EXPECT_TRUE(items[0]->showsConnection.value());
    EXPECT_FALSE(items[0]->hasToggle.value());
    EXPECT_FALSE(items[1]->showsConnection.value());
    EXPECT_TRUE(items[1]->hasToggle.value());
    EXPECT_EQ(items[1]->toggleLabel.value(), "Auto-Audition:");
    EXPECT_EQ(items[0]->subtitle.value(), "Disconnected");
    EXPECT_FALSE(items[0]->connected.value());
    EXPECT_FALSE(items[1]->connected.value());
    EXPECT_EQ(devices->bank.value(), PresetBank::Amp);
    EXPECT_EQ(devices->singleSelectedRow(), 0);
    // Index -1 stands for no staged preset.
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(-1));
    EXPECT_EQ(&devices->activeBankPresets(), &ampList());
    // The banks are numbered 0 and 1 like their rows, so 2 is the first value that names no bank.
    EXPECT_THROW(devices->presetsForBank(static_cast<PresetBank>(2)), std::out_of_range);

    // The same rows are read again after plugging and after unplugging: the connection has to
    // reach rows that already exist.
    const auto amp = connected();
    EXPECT_EQ(items[0]->subtitle.value(), infoOf(VX25).name);
    EXPECT_TRUE(items[0]->connected.value());
    EXPECT_TRUE(items[1]->connected.value());
    usb.unplug(amp, Removal::named);
    ASSERT_TRUE(waitDisconnected());
    EXPECT_EQ(items[0]->subtitle.value(), "Disconnected");
    EXPECT_FALSE(items[1]->connected.value());
}

// Where the change comes from: a pick in the list, a slot chosen on the amplifier's panel, a
// report carrying slot -1, or a new connection.
enum class Source { View, AmpReport, NoSlotReport, Connection };
// What the change may cause: one load message to the amplifier, a staged factory preset, or
// neither.
enum class Effect { Load, Stage, Nothing };

struct BankCase {
    const char* name;
    Source source;
    bool connected; // when the change happens
    PresetBank from; // the bank applied before it
    Effect effect;
    // The bank expected afterwards. Its number is also the row expected to be selected.
    PresetBank after;
};

// GoogleTest finds this by argument type and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const BankCase& c, std::ostream* out)
{
    *out << c.name;
}

class BankChange : public BrowserOnAmps, public ::testing::WithParamInterface<BankCase> { };

TEST_P(BankChange, LoadsStagesOrDoesNothing)
{
    const auto& c = GetParam();
    chain->autoAudition.set(false); // a staged preset shows without traffic
    // Stays empty in the offline cases, and until the switch below in the connection case, so each
    // use depends on the case.
    std::optional<Amp> amp;
    // For a connection the flag describes the moment of the change itself, so the amplifier must
    // not be plugged yet.
    if (c.connected && c.source != Source::Connection) {
        amp = connected();
        // Rows 9 and 3 differ from each other and from row 0, so a load or a staging that ignored
        // the selection would show up as the wrong number.
        ampList().selectSingleRow(9, false);
        factoryList().selectSingleRow(3, false);
    }
    // The list starts on the amplifier bank, so only the factory bank has to be picked.
    if (c.from == PresetBank::Factory)
        pickBank(1);
    // The baselines are taken after the preparation, whose own picks may stage presets and send
    // messages. Only the change under test counts from here.
    const auto stagedBefore = chain->stagedFactoryPresetSlot();
    const auto loadsBefore = amp ? received(*amp, loadSlotKind) : 0;
    const auto screensBefore = screens("My Amp Presets") + screens("Factory Presets");

    switch (c.source) {
    case Source::View:
        // Picks the other bank: row 1 when coming from the amplifier bank, row 0 when coming from
        // the factory bank.
        pickBank(c.from == PresetBank::Amp ? 1 : 0);
        break;
    case Source::AmpReport: {
        // Attached only now, so that it records the selection the report causes and none of the
        // earlier ones.
        Emissions<int, bool, bool> selections(devices->singleRowSelected);
        amp->amp->loadPresetFromPanel(5);
        ASSERT_TRUE(pump_until([&] { return devices->bank.value() == PresetBank::Amp; }));
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // emitted.
        ASSERT_FALSE(selections.calls.empty());
        EXPECT_EQ(selections.calls.back(), std::make_tuple(0, false, false));
        break;
    }
    case Source::NoSlotReport:
        // Sent straight through the facade's observable. No state is expected to change, so there
        // is no condition to wait for and the queue is simply emptied.
        facade()->observable().notifySelectedPresetIndex({ {}, AmpIndex(-1), false });
        ASSERT_TRUE(pump_posted());
        break;
    case Source::Connection:
        amp = connected();
        break;
    }

    EXPECT_EQ(devices->bank.value(), c.after);
    EXPECT_EQ(devices->singleSelectedRow(), static_cast<int>(c.after));
    if (c.source == Source::View) {
        EXPECT_EQ(screens("My Amp Presets") + screens("Factory Presets"), screensBefore + 1);
    }
    // The load counts below are read only after the messages sent so far are through. Otherwise an
    // unwanted load could still be on its way and the count would pass too early.
    if (amp) {
        ASSERT_TRUE(sent_so_far(*amp, *facade()));
    }
    switch (c.effect) {
    case Effect::Load:
        EXPECT_EQ(received(*amp, loadSlotKind), loadsBefore + 1);
        // Slot 9 is the row selected in the amplifier list above, so the load went to the
        // selection and not to the slot shown.
        EXPECT_TRUE(pump_until([&] { return amp->amp->currentSlot() == 9; }));
        break;
    case Effect::Stage:
        // Online the factory list has row 3 selected. Offline no row was chosen, and the first one
        // is staged.
        EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(c.connected ? 3 : 0));
        break;
    case Effect::Nothing:
        // With an amplifier, picking the factory bank has staged preset 3. Returning to the
        // amplifier bank must leave that 3 in place and not reset it to -1.
        EXPECT_EQ(chain->stagedFactoryPresetSlot(), stagedBefore);
        // A connection case has no count from before, since the amplifier did not exist then, so
        // its loads are not compared.
        if (amp && c.source != Source::Connection) {
            EXPECT_EQ(received(*amp, loadSlotKind), loadsBefore);
        }
        break;
    }
}

// The values are, in order, name, source, connected, bank before, effect and bank after. The name
// becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(BankList, BankChange,
    ::testing::Values(BankCase { "PickingFactoryStagesItsSelectedRow", Source::View, true, PresetBank::Amp,
                          Effect::Stage, PresetBank::Factory },
        BankCase { "PickingFactoryOfflineStagesTheFirstRow", Source::View, false, PresetBank::Amp,
            Effect::Stage, PresetBank::Factory },
        BankCase { "PickingTheAmplifierLoadsItsSelectedSlot", Source::View, true, PresetBank::Factory,
            Effect::Load, PresetBank::Amp },
        BankCase { "PickingTheAmplifierOfflineLoadsNothing", Source::View, false, PresetBank::Factory,
            Effect::Nothing, PresetBank::Amp },
        BankCase { "ACurrentSlotReportReturnsWithoutLoading", Source::AmpReport, true, PresetBank::Factory,
            Effect::Nothing, PresetBank::Amp },
        BankCase { "AReportOfNoSlotChangesNothing", Source::NoSlotReport, true, PresetBank::Factory,
            Effect::Nothing, PresetBank::Factory },
        BankCase { "AConnectionReturnsWithoutLoading", Source::Connection, true, PresetBank::Factory,
            Effect::Nothing, PresetBank::Amp }),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BrowserOnAmps, ABankPickedOfflineIsRecordedSoTheNextPickStagesAgain)
{
    pickBank(1);
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(0));
    pickBank(0); // loads nothing offline, but the amplifier bank is now the one applied
    const auto amp = connected();
    factoryList().selectSingleRow(4, false);
    // Counts as a change of bank only if the offline pick of row 0 was recorded. Otherwise the
    // factory bank would still count as applied and the staged slot would stay 0 instead of
    // becoming 4.
    pickBank(1);
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(4));
}

TEST_F(BrowserOnAmps, TheAutoAuditionToggleAndTheSignalChainFollowEachOtherAndAreTracked)
{
    auto& toggle = devices->items()[1]->toggleValue;
    EXPECT_TRUE(toggle.value());
    // The recorded events outlive single tests, so only the growth from here on is examined.
    const auto before = tracked(analytics::event_auto_audition).size();

    // One change starts at the toggle and the next at the chain. Exactly two events also shows
    // that passing a change to the other side does not track it a second time.
    toggle.set(false);
    EXPECT_FALSE(chain->autoAudition.value());
    chain->autoAudition.set(true);
    EXPECT_TRUE(toggle.value());

    const auto events = tracked(analytics::event_auto_audition);
    ASSERT_EQ(events.size(), before + 2);
    // Sent side by side, the two may arrive in either order.
    std::multiset<std::string> states;
    for (std::size_t at = before; at < events.size(); ++at) {
        states.insert(property(events[at], analytics::property_state));
    }
    EXPECT_EQ(states, (std::multiset<std::string> { "off", "on" }));
}

TEST_F(BrowserOnAmps, BankRowsShowTheirObjectAndRowsComeFromFactoriesHandedInLater)
{
    std::unique_ptr<juce::Component> made(devices->refreshComponentForRow(1, true, nullptr));
    auto* row = dynamic_cast<testing::ShownBankRow*>(made.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->itemObject.value(), devices->items()[1]);
    EXPECT_TRUE(row->selected.value());
    testing::Counted objects(row->itemObject);
    // JUCE hands the existing component over to the callee, which returns it or a replacement. If
    // made still owned it, reset() would delete the very component that was returned.
    made.release();
    made.reset(devices->refreshComponentForRow(1, false, row));
    // The same row with the same object sets only the selection and announces no new object.
    EXPECT_EQ(objects.count, 0);
    EXPECT_FALSE(row->selected.value());

    DeviceListViewModel later(*manager, *deviceState, *chain, *presets, resources());
    // Without factories there is nothing to make a row with, and the list answers with a null
    // component.
    EXPECT_EQ(later.refreshComponentForRow(0, false, nullptr), nullptr);
    later.setRowFactories({ testing::make_preset_row, testing::make_bank_row });
    std::unique_ptr<juce::Component> bankRow(later.refreshComponentForRow(0, false, nullptr));
    EXPECT_NE(bankRow, nullptr);
    later.presetsForBank(PresetBank::Factory)
        .setItems({ std::make_shared<PresetListItemObject>(resources()) });
    // The factories were given to the bank list only, so a row here shows that they were passed on
    // to its preset lists.
    std::unique_ptr<juce::Component> presetRow(
        later.presetsForBank(PresetBank::Factory).refreshComponentForRow(0, false, nullptr));
    EXPECT_NE(presetRow, nullptr);
}

TEST_F(BrowserOnAmps, ModelsThatAreGoneHearNothingOfTheDeviceStateOrTheSignalChain)
{
    // The chain stays alive and goes on announcing changes. A subscription left behind by one of
    // the three destroyed objects would now be called into freed memory.
    clipboard.reset();
    devices.reset();
    presets.reset();
    const auto amp = plug(VX25); // the device state connects, the chain follows
    ASSERT_TRUE(waitSynchronised(VX25));
    chain->autoAudition.set(false);
    usb.unplug(amp, Removal::named);
    ASSERT_TRUE(waitDisconnected());
    // Assigns all four pointers, so the chain that survived is replaced as well.
    build();
}

// --- Row objects of the other lists ---

TEST(ListRowObjects, HoldWhatTheyWereMadeWithAndFollowChanges)
{
    SwapListItemObject unit("Tape Echo", juce::Image(juce::Image::ARGB, 4, 4, true));
    EXPECT_EQ(unit.name.value(), "Tape Echo");
    EXPECT_EQ(unit.image.value().getWidth(), 4);
    ConnectionListItemObject amplifier({ interface::DeviceSpecificModel::DravikVX25, "Dravik VX25", 7 }, {});
    EXPECT_EQ(amplifier.device.value().name, "Dravik VX25");
    testing::Counted changes(unit.image);
    unit.image.set(juce::Image(juce::Image::ARGB, 8, 8, true));
    EXPECT_EQ(changes.count, 1);
}

// --- The preset clipboard ---

// The document of `stored`, the preset a factory slot holds.
std::string document_of(const std::vector<model::SignalChainModel>& stored, int slot)
{
    // The index is not checked, so the slot has to lie within the stored presets.
    return stored[static_cast<std::size_t>(slot)].serializeToString();
}

// The document of the preset an amplifier slot holds, as the amplifier stores it (bypass states
// included).
std::string document_of(const PresetsViewModel& stored, int slot)
{
    return stored.storedPreset(slot).serializeToString();
}

TEST_F(BrowserOnAmps, CopyingTheSlotShownTakesItsUnsavedEditsButOnlyWhileItIsTheSlotShown)
{
    const auto amp = connected();
    // Slot k holds factory preset k; slot 1 gets factory preset 5, so that staging factory preset 1
    // shows something else than amplifier slot 1 under the same index.
    const auto factory = presets->presetsForBank(PresetBank::Factory);
    clipboard->presetCopy(rows({ 5 }), PresetBank::Factory);
    ASSERT_EQ(clipboard->paste(1).outcome, Outcome::Pasted);
    // The paste reaches the presets cache through later messages. The comparisons with slot 1
    // below need the new preset to be in it.
    ASSERT_TRUE(pump_until([&] {
        return presets->presets.value()[1].presetInfo().displayName()
            == factory[5].presetInfo().displayName();
    }));
    // Makes an edit that is not saved: the chain shown differs from now on from what slot 0
    // stores.
    chain->removeNode("delay");
    ASSERT_TRUE(pump_until(
        [&] { return chain->active.value().model.nodeModelChainer().nodeModelForId("delay").isPassthru(); }));
    const auto& stored = *presets;
    const auto edited = chain->active.value().model.serializeToString();
    // If both were equal, the next check could not tell a copy of the edits from a copy of the
    // stored preset.
    ASSERT_NE(edited, document_of(stored, 0));
    const auto copiesBefore = tracked(analytics::event_preset_copy).size();

    // The set is walked upwards, so slot 0 comes first although it was named last. It is the slot
    // shown and gives the edited document, while slot 1 gives the stored one.
    clipboard->copySelection(rows({ 1, 0 }));
    EXPECT_EQ(clipboard->items, (std::vector { edited, document_of(stored, 1) }));
    EXPECT_TRUE(clipboard->hasContent.value());

    // Staged factory preset 1: ampIndex is 1, but amplifier slot 1 is not what is shown.
    chain->autoAudition.set(false);
    chain->stageFactoryPreset(1);
    ASSERT_TRUE(chain->isStaged.value());
    ASSERT_EQ(chain->ampIndex.value(), AmpIndex(1));
    // Holds because slot 1 was given factory preset 5. The index alone would wrongly suggest that
    // the staged preset is amplifier slot 1.
    ASSERT_NE(chain->active.value().model.serializeToString(), document_of(stored, 1));
    clipboard->presetCopy(rows({ 1 }), PresetBank::Amp);
    EXPECT_EQ(clipboard->items, (std::vector { document_of(stored, 1) }));

    // Auditioning factory preset 2 shows no amplifier slot either.
    chain->autoAudition.set(true);
    chain->stageFactoryPreset(2);
    ASSERT_TRUE(pump_until([&] { return chain->isAuditioning.value(); }));
    // While auditioning, the index may be negative, which is no row. Then row 0 is copied, and
    // otherwise the row with the same index as the chain, for example 2.
    const auto shownSlot = static_cast<int>(std::max<std::int64_t>(chain->ampIndex.value().index, 0));
    clipboard->presetCopy(rows({ shownSlot }), PresetBank::Amp);
    EXPECT_EQ(clipboard->items, (std::vector { document_of(stored, shownSlot) }));

    clipboard->presetCopy(rows({ 2 }), PresetBank::Factory);
    EXPECT_EQ(clipboard->items, (std::vector { document_of(factory, 2) }));

    const auto copies = tracked(analytics::event_preset_copy);
    // The four copies made since the baseline. The one that prepared slot 1 came before it.
    ASSERT_EQ(copies.size(), copiesBefore + 4);
    // Events are sent side by side, so they are told apart by what they carry, not by arrival.
    std::multiset<std::pair<std::string, std::string>> carried;
    for (std::size_t at = copiesBefore; at < copies.size(); ++at) {
        carried.emplace(property(copies[at], analytics::property_from),
            property(copies[at], analytics::property_number_of_presets));
    }
    // A multiset, because two of the copies carry the same pair and a plain set would merge them.
    EXPECT_EQ(carried,
        (std::multiset<std::pair<std::string, std::string>> { { "my_amp_presets", "2" }, { "my_amp_presets", "1" },
            { "my_amp_presets", "1" }, { "factory_presets", "1" } }));
}

TEST_F(BrowserOnAmps, PasteIsOfferedOnlyForTheAmplifierBankWhileConnected)
{
    const auto amp = connected();
    const auto copiesBefore = tracked(analytics::event_preset_copy).size();
    // An empty selection puts nothing on the clipboard and is not tracked as a copy.
    clipboard->copySelection({});
    EXPECT_FALSE(clipboard->hasContent.value());
    EXPECT_EQ(tracked(analytics::event_preset_copy).size(), copiesBefore);

    pickBank(1);
    clipboard->copySelection(rows({ 0, 1 }));
    EXPECT_TRUE(clipboard->hasContent.value());
    // Having content is not enough: the bank shown must be one that can be written to, and the
    // factory bank is not.
    EXPECT_FALSE(clipboard->canPaste.value());
    EXPECT_EQ(clipboard->paste(10).outcome, Outcome::Unavailable);
    pickBank(0);
    EXPECT_TRUE(clipboard->canPaste.value());

    usb.unplug(amp, Removal::named);
    ASSERT_TRUE(waitDisconnected());
    EXPECT_FALSE(clipboard->canPaste.value());
    EXPECT_EQ(clipboard->paste(10).outcome, Outcome::Unavailable);
    // Rows the lists still show but whose presets are gone copy nothing.
    clipboard->presetCopy(rows({ 5 }), PresetBank::Factory);
    // The two presets copied earlier remain. A copy that finds no preset does not empty the
    // clipboard.
    EXPECT_EQ(clipboard->items.size(), 2u);
}

struct PasteCase {
    const char* name;
    // The first slot to write. Valid slots run from 0 to 59, so -1 and 60 lie just outside on
    // either side.
    std::int64_t start;
    Outcome outcome;
    std::vector<int> written; // the slots written, in item order
};

void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

class Paste : public BrowserOnAmps, public ::testing::WithParamInterface<PasteCase> { };

TEST_P(Paste, WritesOnlySlotsThatExist)
{
    const auto& c = GetParam();
    const auto amp = connected();
    clipboard->copySelection(rows({ 1, 2, 3 }));
    const auto before = amp.amp->transcript().size();
    const auto pastesBefore = tracked(analytics::event_preset_paste).size();

    const auto result = clipboard->paste(c.start);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.written, c.written.size());
    // The clipboard holds three presets, and those without a slot are counted: at slot 58 two are
    // written and one is left out, at slot 60 all three are.
    EXPECT_EQ(result.leftOut, 3 - c.written.size());

    ASSERT_TRUE(sent_so_far(amp, *facade()));
    // Item i belongs in the i-th written slot. From slot 58, item 0 goes to 58 and item 1 to 59,
    // while item 2 has no slot and is not looked for.
    for (std::size_t i = 0; i < c.written.size(); ++i)
        EXPECT_TRUE(pump_until([&] {
            return sim::SimPresetBank::nameOf(amp.amp->presetDocument(c.written[i]))
                == sim::SimPresetBank::nameOf(clipboard->items[i]);
        })) << "slot "
            << c.written[i];
    const auto pastes = tracked(analytics::event_preset_paste);
    // A refused paste leaves no trace: no event is tracked and the amplifier has received nothing
    // malformed.
    if (c.written.empty()) {
        EXPECT_EQ(pastes.size(), pastesBefore);
        EXPECT_EQ(amp.amp->malformedMessages(), 0u);
        return;
    }
    ASSERT_EQ(pastes.size(), pastesBefore + 1);
    // The event counts the presets written, not those copied, so the paste at slot 58 reports "2".
    EXPECT_EQ(
        property(pastes.back(), analytics::property_number_of_presets), std::to_string(c.written.size()));
    EXPECT_GT(amp.amp->transcript().size(), before);
}

INSTANTIATE_TEST_SUITE_P(PresetClipboard, Paste,
    ::testing::Values(PasteCase { "ThreePresetsAtSlot10", 10, Outcome::Pasted, { 10, 11, 12 } },
        PasteCase { "ThreePresetsAtSlot58WriteTheTwoThatFit", 58, Outcome::Truncated, { 58, 59 } },
        PasteCase { "NoSlotShownWritesNothing", -1, Outcome::NoSlot, {} },
        PasteCase { "PastTheLastSlotWritesNothing", 60, Outcome::NoSlot, {} }),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace qoru::vael::ui
