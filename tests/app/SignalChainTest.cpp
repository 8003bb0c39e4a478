// SPDX-License-Identifier: GPL-3.0-or-later
// SignalChain on the real connection manager: its reports arrive through the current facade's own
// streams (published there by the test where a case needs a report no amplifier sends, otherwise by
// the device model of a simulated amplifier), and its edits go through that facade to the amplifier.
#include "app/SignalChain.h"

#include "../base/LogCapture.h"
#include "AmpBench.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "PresetFixtures.h"
#include "Recorders.h"
#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/VaelAnalytics.h"
#include "model/FactoryPresetsModel.h"
#include "model/ParameterModelContinuous.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using interface::AmpIndex;
using interface::Device;
using model::CurrentSignalChainInfo;
using model::SignalChainModel;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::Counted;
using testing::Emissions;
using testing::pump_posted;
using testing::pump_until;
using testing::Recorded;
using Amp = sim::SimAmp::Plugged<sim::NormalModeAmp>;

constexpr auto VX25 = AmpModel::BrantorVX25;

// Envelope kinds the simulated amplifier receives.
constexpr int setParameterKind = 34;
// Serves as the marker in sentSoFar(), which raises its count through requestIsAuditioning(). The
// other kinds are the ones that tests expect to see sent or not sent.
constexpr int replaceNodeKind = 39;
constexpr int saveKind = 53;
constexpr int auditionKind = 58;
constexpr int auditionStateKind = 62;

// Test parameters such as those of FocusOfReports are built before the tests run, so this must
// work without a fixture or a connected amplifier. The function-local static is filled on first
// use and keeps the presets alive for the rest of the run, so the returned reference stays valid.
const std::vector<SignalChainModel>& brantor_factory_presets()
{
    static const auto presets = model::FactoryPresetsModel::forFamily(Device::BrantorVX);
    return presets.signalChains();
}

// The defaults describe a clean report that is neither an audition nor a slot load. So
// chain_report(preset, 7, {}, false, false, true) is a load of slot 7, while chain_report(preset,
// 7, "delay", true) is an edit of its delay node. AmpIndex() as the slot means that the report
// names no slot.
CurrentSignalChainInfo chain_report(const SignalChainModel& preset, AmpIndex slot, std::string nodeId = {},
    bool dirty = false, bool auditioning = false, bool slotLoaded = false)
{
    CurrentSignalChainInfo info;
    info.signalChain = preset;
    info.index = slot;
    info.isDirty = dirty;
    info.isAuditioning = auditioning;
    info.slotLoaded = slotLoaded;
    info.nodeId = std::move(nodeId);
    return info;
}

std::size_t tracked_count(const char* event)
{
    // Flushing first makes events that are still queued count. The environment is shared by the
    // tests, so callers take a count before the action and compare against it instead of expecting
    // an absolute number.
    EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
    return AppTestEnvironment::get().tracked(event).size();
}

bool logged(const qoru::testing::LogCapture& log, const std::string& line)
{
    // The whole line must be equal, including the level in front such as "error " or "warning ".
    // Rewording a log message therefore breaks the tests that look for it.
    const auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Puts the signal chain under test on top of the bench's manager, device state and USB simulation.
// The chain is null until startChain() runs, directly or through connectFactoryFilled(), so one of
// them has to come before anything that uses chain, shown() or report().
class SignalChainOnAmps : public testing::AmpBench {
protected:
    void TearDown() override
    {
        // The handler posted by followParameters() dereferences chain, so forwarding has to stop
        // before chain.reset(). The chain in turn was built on the manager and device state of the
        // bench, so it has to go before the base class tears those down.
        follower.release();
        followerLiveness.end();
        chain.reset();
        AmpBench::TearDown();
    }

    // Plays the main window's controller: every parameter report of the current facade is kept and
    // handed to applyParameterChange on the message thread.
    void followParameters()
    {
        // Needs a started chain and a facade that exists at this moment. It follows that one
        // facade, so after a reconnect it would have to be called again.
        const auto current = facade();
        follower.follow(current);
        current->observable().subscribeParameterChanged(&parameterUpdates,
            [poster = followerLiveness.poster(), this](const model::ParameterModelUpdate& update) {
                // The update is captured by value because the handler runs later on the message
                // thread. Recording and applying happen in the same posted task, so once a test
                // sees the update through reported(), the chain has already handled it and the
                // node tree can be checked without another wait.
                poster.post([this, update] {
                    parameterUpdates.push_back(update);
                    chain->applyParameterChange(update);
                });
            });
    }

    // The newest parameter report of the node's control, or null.
    std::shared_ptr<model::ParameterModelBase> reported(
        const std::string& nodeId, const std::string& controlId) const
    {
        // Updates are appended as they arrive, so the search runs from the back. After a gain edit
        // from the editor and then a turn of the amplifier's knob, it returns the parameter of the
        // turn.
        for (auto update = parameterUpdates.rbegin(); update != parameterUpdates.rend(); ++update)
            if (update->parameter->nodeId() == nodeId && update->parameter->controlId() == controlId)
                return update->parameter;
        return nullptr;
    }

    // The device state and the signal chain, following whatever the manager connects.
    void startChain()
    {
        // The manager and the device state are dereferenced in the next step, so the bench has to
        // be started first.
        start();
        chain = std::make_unique<SignalChain>(*manager, *deviceState);
        // Lets whatever was posted during construction run, so that counters a test creates
        // afterwards start from a settled state. A failing ASSERT leaves only this helper; the
        // calling test carries on.
        ASSERT_TRUE(pump_posted());
    }

    // A synchronised amplifier whose slot k holds factory preset k, with slot 0 shown and editable.
    Amp connectFactoryFilled()
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        // The amplifier is plugged in before the chain exists, so the chain has to pick up a
        // device that the manager may already know about.
        auto amp = usb.plug(VX25, options);
        startChain();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one. Synchronisation alone is not enough: the chain's own values
        // are updated through posted work, hence the second wait for canEdit and slot 0.
        EXPECT_TRUE(waitSynchronised(VX25));
        EXPECT_TRUE(
            pump_until([&] { return chain->canEdit.value() && chain->ampIndex.value() == AmpIndex(0); }));
        return amp;
    }

    // Locking the weak pointer gives the caller shared ownership, so a facade held in a variable
    // outlives its connection; ReconnectingFollowsTheNewAmplifierOnly relies on that. Callers
    // dereference the result unchecked. It also serves without an amplifier, since report()
    // publishes on it then.
    std::shared_ptr<interface::VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }

    // Publishes a chain report on the current facade's stream, as its device model does, and lets it
    // reach the signal chain. Only where no amplifier is connected: the device model publishes on
    // the same stream.
    void report(const CurrentSignalChainInfo& info)
    {
        facade()->observable().notifyCurrentSignalChain(info);
        ASSERT_TRUE(pump_posted());
    }

    // Waits until the amplifier has received a command of `kind` queued now, behind every command
    // queued before: anything queued earlier has reached it by then.
    ::testing::AssertionResult sentSoFar(const Amp& amp)
    {
        // Tests call this before asserting that a count is zero or unchanged. Without it such an
        // assertion could pass merely because the command was still waiting in the queue. The
        // baseline is taken before the request so that an earlier command of the same kind cannot
        // satisfy the wait.
        const auto before = count(amp, auditionStateKind);
        facade()->requestIsAuditioning();
        if (pump_until([&] { return count(amp, auditionStateKind) > before; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the amplifier received nothing";
    }

    static std::size_t count(const Amp& amp, int kind)
    {
        // The received kinds are read anew on each call, so this can be polled inside
        // pump_until().
        const auto kinds = amp.amp->receivedKinds();
        return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
    }

    // Refers to the current value of the active property. Predicates that wait for another preset
    // call it again on each poll instead of holding on to an earlier result.
    const SignalChain::Active& shown() const { return chain->active.value(); }

    std::unique_ptr<SignalChain> chain;
    Liveness followerLiveness;
    std::vector<model::ParameterModelUpdate> parameterUpdates;
    // The same address is passed to subscribeParameterChanged() in followParameters(), where it
    // identifies the subscriber. Change both together.
    FacadeSubscriptions follower { &parameterUpdates };
};

// --- Derived command states ---

struct FlagCase {
    // The inputs. The table below holds all 32 combinations of these five flags, 16 offline and 16
    // connected.
    bool connected, dirty, staged, auditioning, empty;
    // The expected results. While connected, auditionRequired equals staged, canEdit needs neither
    // staged nor auditioning, and canSave needs auditioning, or dirty without staged. canClear
    // needs canEdit and a preset that is dirty or not empty. saveAsRequired holds when canEdit is
    // false or the preset is empty. Offline, saveAsRequired is true and the other four are false.
    // For example, connected, clean and empty gives canEdit and saveAsRequired but neither canSave
    // nor canClear.
    bool auditionRequired, canSave, canEdit, saveAsRequired, canClear;
};

// Test names generated by GoogleTest must be unique and free of spaces and punctuation. Each flag
// changes the name, so the 32 rows stay distinct: connected, clean and staged gives
// "ConnectedCleanStaged".
std::string case_name(const FlagCase& c)
{
    std::string name = c.connected ? "Connected" : "Offline";
    name += c.dirty ? "Dirty" : "Clean";
    if (c.staged)
        name += "Staged";
    if (c.auditioning)
        name += "Auditioning";
    if (c.empty)
        name += "Empty";
    return name;
}

// connected, dirty, staged, auditioning, empty -> auditionRequired, canSave, canEdit, saveAsRequired,
// canClear.
const FlagCase flagCases[] = {
    { false, false, false, false, false, false, false, false, true, false },
    { false, false, false, false, true, false, false, false, true, false },
    { false, false, false, true, false, false, false, false, true, false },
    { false, false, false, true, true, false, false, false, true, false },
    { false, false, true, false, false, false, false, false, true, false },
    { false, false, true, false, true, false, false, false, true, false },
    { false, false, true, true, false, false, false, false, true, false },
    { false, false, true, true, true, false, false, false, true, false },
    { false, true, false, false, false, false, false, false, true, false },
    { false, true, false, false, true, false, false, false, true, false },
    { false, true, false, true, false, false, false, false, true, false },
    { false, true, false, true, true, false, false, false, true, false },
    { false, true, true, false, false, false, false, false, true, false },
    { false, true, true, false, true, false, false, false, true, false },
    { false, true, true, true, false, false, false, false, true, false },
    { false, true, true, true, true, false, false, false, true, false },
    { true, false, false, false, false, false, false, true, false, true },
    { true, false, false, false, true, false, false, true, true, false },
    { true, false, false, true, false, false, true, false, true, false },
    { true, false, false, true, true, false, true, false, true, false },
    { true, false, true, false, false, true, false, false, true, false },
    { true, false, true, false, true, true, false, false, true, false },
    { true, false, true, true, false, true, true, false, true, false },
    { true, false, true, true, true, true, true, false, true, false },
    { true, true, false, false, false, false, true, true, false, true },
    { true, true, false, false, true, false, true, true, true, true },
    { true, true, false, true, false, false, true, false, true, false },
    { true, true, false, true, true, false, true, false, true, false },
    { true, true, true, false, false, true, false, false, true, false },
    { true, true, true, false, true, true, false, false, true, false },
    { true, true, true, true, false, true, true, false, true, false },
    { true, true, true, true, true, true, true, false, true, false },
};

class DerivedStates : public SignalChainOnAmps, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(DerivedStates, FollowTheirInputsWhicheverChangesLast)
{
    const auto& c = GetParam();
    startChain();
    // The inputs set in both orders, from a state where every derived value is the opposite of the
    // one before: the bindings must not depend on which input moved last.
    for (const bool connectionLast : { false, true }) {
        SCOPED_TRACE(connectionLast ? "connection last" : "connection first");
        // Starts from the opposite connection state so that setting the wanted one is a real
        // change. In the first pass that change comes before the four other inputs, in the second
        // pass after them.
        deviceState->connected.set(!c.connected);
        if (!connectionLast)
            deviceState->connected.set(c.connected);
        chain->isDirty.set(c.dirty);
        chain->isStaged.set(c.staged);
        chain->isAuditioning.set(c.auditioning);
        chain->isEmpty.set(c.empty);
        // In the first pass this sets the value that is already there. In the second it is the
        // change on which the derived values have to settle.
        deviceState->connected.set(c.connected);

        EXPECT_EQ(chain->auditionRequired.value(), c.auditionRequired);
        EXPECT_EQ(chain->canSave.value(), c.canSave);
        EXPECT_EQ(chain->canEdit.value(), c.canEdit);
        EXPECT_EQ(chain->saveAsRequired.value(), c.saveAsRequired);
        EXPECT_EQ(chain->canClear.value(), c.canClear);
        // These two have no column of their own in the table: both are expected to equal canEdit
        // in each row.
        EXPECT_EQ(chain->canSaveAs.value(), c.canEdit);
        EXPECT_EQ(chain->canRename.value(), c.canEdit);
    }
}

INSTANTIATE_TEST_SUITE_P(TruthTable, DerivedStates, ::testing::ValuesIn(flagCases),
    [](const ::testing::TestParamInfo<FlagCase>& param) { return case_name(param.param); });

TEST_F(SignalChainOnAmps, WithoutAnAmplifierOnlySaveAsIsRequired)
{
    startChain();
    EXPECT_FALSE(chain->canSave.value());
    EXPECT_FALSE(chain->canEdit.value());
    EXPECT_FALSE(chain->canClear.value());
    EXPECT_FALSE(chain->auditionRequired.value());
    EXPECT_TRUE(chain->saveAsRequired.value());
    // Auto audition is on from the start. Tests that need a preset to stay staged have to switch
    // it off before calling stageFactoryPreset().
    EXPECT_TRUE(chain->autoAudition.value());
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex());
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex());
}

// --- Chain reports ---

TEST_F(SignalChainOnAmps, AReportOfNoSlotWhileNotAuditioningChangesNothing)
{
    startChain();
    // Both counters are created after startChain(), so updates made while starting are not
    // counted.
    Counted shownAgain(chain->active);
    Counted stateChanged(chain->stateChanged);
    const auto loadedBefore = tracked_count(analytics::event_preset_load);

    // Apart from the absent slot, this report carries everything that could leave a trace: another
    // preset, a node, the dirty flag and the slot-load flag. If any part of it were applied, one
    // of the checks below would fail.
    report(chain_report(brantor_factory_presets()[1], AmpIndex(), "delay", true, false, true));
    EXPECT_EQ(shownAgain.count, 0);
    EXPECT_EQ(stateChanged.count, 0);
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex());
    EXPECT_EQ(chain->presetName.value(), nullptr);
    EXPECT_FALSE(chain->isDirty.value());
    EXPECT_EQ(tracked_count(analytics::event_preset_load), loadedBefore);
}

TEST_F(SignalChainOnAmps, ASlotLoadShowsThePresetAndIsTracked)
{
    startChain();
    Counted shownAgain(chain->active);
    Counted stateChanged(chain->stateChanged);
    const auto loadedBefore = tracked_count(analytics::event_preset_load);
    const auto& preset = brantor_factory_presets()[2];

    // Factory preset 2 is reported in slot 7, so the test can tell the slot of the report from the
    // preset's position in the factory list.
    report(chain_report(preset, 7, {}, false, false, true));
    EXPECT_EQ(shownAgain.count, 1);
    EXPECT_EQ(stateChanged.count, 1);
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex(7));
    ASSERT_NE(chain->presetName.value(), nullptr);
    EXPECT_EQ(chain->presetName.value()->displayName(), preset.presetInfo().displayName());
    EXPECT_EQ(chain->presetName.value()->numberOfFields(), 2) << "the VX name rules";
    EXPECT_TRUE(shown().model.isEqual(preset, true));
    EXPECT_EQ(shown().nodeTree.nodes.size(), preset.nodeModelChainer().size());
    EXPECT_FALSE(chain->isEmpty.value());
    EXPECT_EQ(tracked_count(analytics::event_preset_load), loadedBefore + 1);

    // A node edit of the same slot is no load.
    report(chain_report(preset, 7, "delay", true));
    // The second report names the same slot and preset but has slotLoaded false, so the count
    // stays at one above the baseline.
    EXPECT_EQ(tracked_count(analytics::event_preset_load), loadedBefore + 1);
}

struct FocusCase {
    const char* name;
    const char* focusedBefore; // set with setFocusedNode after a first report of slot 1
    CurrentSignalChainInfo report;
    const char* focusedAfter;
    // Counts announcements, not differences of the id. The undo case expects 1 although "delay"
    // stays focused, while a report naming the node that is already focused expects 0.
    int focusChanges;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be printed as raw bytes.
void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class FocusOfReports : public SignalChainOnAmps, public ::testing::WithParamInterface<FocusCase> { };

TEST_P(FocusOfReports, KeepOrMoveTheFocusedNode)
{
    const auto& c = GetParam();
    startChain();
    report(chain_report(brantor_factory_presets()[0], 1));
    // Done before the counters are created, because setting the focus announces a change itself.
    chain->setFocusedNode(c.focusedBefore);
    Counted focusChanges(chain->focusedNodeChanged);
    Counted shownAgain(chain->active);

    report(c.report);
    EXPECT_EQ(shown().focusedNodeId, c.focusedAfter);
    EXPECT_EQ(focusChanges.count, c.focusChanges);
    // The preset is shown again exactly once per report, even where the focus does not move.
    EXPECT_EQ(shownAgain.count, 1);
}

// "undo" in the node field is not taken as a node to focus: the focus stays on "delay". The
// audition case reports no slot and is still accepted, because its auditioning flag is set; the
// same kind of report without that flag is ignored.
INSTANTIATE_TEST_SUITE_P(Reports, FocusOfReports,
    ::testing::Values(FocusCase { "NodeOperationFocusesItsNode", "delay",
                          chain_report(brantor_factory_presets()[0], 1, "reverb", true), "reverb", 1 },
        FocusCase { "SameNodeAgainIsNoChange", "reverb",
            chain_report(brantor_factory_presets()[0], 1, "reverb", true), "reverb", 0 },
        FocusCase { "SlotLoadWithoutNodeClearsTheFocus", "delay",
            chain_report(brantor_factory_presets()[3], 2, "", false, false, true), "", 1 },
        FocusCase { "UndoKeepsTheFocusAndAnnouncesIt", "delay",
            chain_report(brantor_factory_presets()[0], 1, "undo", true), "delay", 1 },
        FocusCase { "FirstAuditionReportKeepsTheFocus", "mod",
            chain_report(brantor_factory_presets()[4], AmpIndex(), "", false, true), "mod", 1 }),
    [](const ::testing::TestParamInfo<FocusCase>& param) { return std::string(param.param.name); });

TEST_F(SignalChainOnAmps, AnAuditionAlreadyUnderWayTakesTheNodeOfItsReports)
{
    startChain();
    // This first report switches isAuditioning on. The next one therefore arrives during an
    // audition and its node is taken, whereas the first audition report leaves the focus alone, as
    // the last case of FocusOfReports shows.
    report(chain_report(brantor_factory_presets()[4], AmpIndex(), "", false, true));
    ASSERT_TRUE(chain->isAuditioning.value());
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex());
    chain->setFocusedNode("mod");
    report(chain_report(brantor_factory_presets()[4], AmpIndex(), "delay", true, true));
    EXPECT_EQ(shown().focusedNodeId, "delay");
}

TEST_F(SignalChainOnAmps, OnlyACleanReportOrAnotherSlotDecidesWhetherThePresetIsEmpty)
{
    startChain();
    const auto& empty = SignalChainModel::emptyBrantorVX();
    const auto& full = brantor_factory_presets()[0];
    struct Step {
        const char* what;
        CurrentSignalChainInfo info;
        bool isEmpty;
    };
    // The order matters, since each step is judged against the slot and the empty state left by
    // the one before. Step 2 is dirty in the same slot, so the preset stays empty although a full
    // chain is reported; step 3 is clean and decides anew. Step 4 keeps "not empty" for the same
    // reason as step 2. Steps 5 and 6 are dirty as well, but move from slot 2 to 3 and back, so
    // each takes the answer from its own chain.
    const Step steps[] = {
        { "an empty slot", chain_report(empty, 2, {}, false, false, true), true },
        { "an edit makes it dirty", chain_report(full, 2, "amp", true), true },
        { "the edit saved", chain_report(full, 2), false },
        { "cleared, still dirty", chain_report(empty, 2, "amp", true), false },
        { "another slot, dirty", chain_report(empty, 3, "amp", true), true },
        { "back to the first slot, dirty", chain_report(full, 2, "amp", true), false },
    };
    for (const auto& step : steps) {
        report(step.info);
        EXPECT_EQ(chain->isEmpty.value(), step.isEmpty) << step.what;
        EXPECT_EQ(chain->isDirty.value(), step.info.isDirty) << step.what;
    }
    EXPECT_TRUE(chain->saveAsRequired.value()) << "no amplifier";
}

TEST_F(SignalChainOnAmps, EveryUpdateAnnouncesANewName)
{
    startChain();
    Recorded<std::shared_ptr<interface::PresetName>> names(chain->presetName);
    const auto& preset = brantor_factory_presets()[0];
    report(chain_report(preset, 1));
    report(chain_report(preset, 1));
    ASSERT_EQ(names.values.size(), 2U);
    // The recorder holds both pointers, so the second name cannot reuse the address of the first.
    // Different pointers thus prove that a new object was announced, even though the two reports
    // were identical.
    EXPECT_NE(names.values[0], names.values[1]);
    EXPECT_EQ(names.values[0]->displayName(), names.values[1]->displayName());
}

TEST_F(SignalChainOnAmps, AReportWithoutAnAmplifierNodeIsLoggedAndChangesNothing)
{
    startChain();
    const auto& preset = brantor_factory_presets()[0];
    // Puts a valid preset in place first, so that "changes nothing" can be checked against known
    // contents.
    report(chain_report(preset, 1, {}, false, false, true));
    chain->setFocusedNode("delay");
    Counted shownAgain(chain->active);
    Counted stateChanged(chain->stateChanged);
    const auto loadedBefore = tracked_count(analytics::event_preset_load);

    qoru::testing::LogCapture log;
    // The faulty report differs from the state shown in slot, preset, node and dirty flag, and it
    // claims a slot load. A report applied halfway before the error would be caught by one of the
    // checks that follow.
    report(chain_report(
        testing::without_amp_node(brantor_factory_presets()[5]), 2, "reverb", true, false, true));
    EXPECT_TRUE(logged(
        log, "error Ignoring the current preset report of slot 2: NodeModelChainer::ampNodeModel not found"));
    EXPECT_EQ(shownAgain.count, 0);
    EXPECT_EQ(stateChanged.count, 0);
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex(1));
    EXPECT_FALSE(chain->isDirty.value());
    EXPECT_EQ(shown().focusedNodeId, "delay");
    EXPECT_TRUE(shown().model.isEqual(preset, true));
    EXPECT_NO_THROW(shown().nodeTree.node("amp"));
    EXPECT_EQ(tracked_count(analytics::event_preset_load), loadedBefore);
}

TEST_F(SignalChainOnAmps, FocusingANodeShowsThePresetAgainOnlyForAnotherNode)
{
    startChain();
    report(chain_report(brantor_factory_presets()[0], 1));
    Recorded<SignalChain::Active> shownAgain(chain->active);
    chain->setFocusedNode("delay");
    chain->setFocusedNode("delay");
    ASSERT_EQ(shownAgain.values.size(), 1U);
    EXPECT_EQ(shownAgain.values[0].focusedNodeId, "delay");
    // The repeated announcement carries the whole node tree, not just the newly focused node.
    EXPECT_EQ(shownAgain.values[0].nodeTree.nodes.size(), 5U);
}

// --- Factory presets: staging and audition ---

TEST_F(SignalChainOnAmps, AStagedFactoryPresetIsShownNotSentAndEveryEditAsksForAnAudition)
{
    const auto amp = connectFactoryFilled();
    // With auto audition on, the preset would go to the amplifier at once and never be held as
    // staged.
    chain->autoAudition.set(false);
    Counted stateChanged(chain->stateChanged);
    const auto& preset = facade()->factoryPresets()[9];

    chain->stageFactoryPreset(9);
    EXPECT_TRUE(chain->isStaged.value());
    EXPECT_TRUE(chain->auditionRequired.value());
    EXPECT_FALSE(chain->canSave.value());
    EXPECT_FALSE(chain->canEdit.value());
    // The slot shown becomes the factory index, although the amplifier itself is still on slot 0.
    EXPECT_EQ(chain->ampIndex.value(), AmpIndex(9));
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(9));
    EXPECT_EQ(chain->presetName.value()->displayName(), preset.presetInfo().displayName());
    EXPECT_TRUE(shown().model.isEqual(preset, true));
    EXPECT_TRUE(shown().focusedNodeId.empty());
    EXPECT_EQ(stateChanged.count, 1);

    // The four edits that follow each add one request, so the expected count runs from 1 to 4. A
    // swap must ask for an audition instead of announcing changeEffectRequested, which is why
    // swaps stays empty.
    Counted auditionRequests(chain->auditionRequested);
    Recorded<NodeState> swaps(chain->changeEffectRequested);
    const auto& amplifierUnit = shown().model.nodeModelChainer().ampNodeModel().talsenId();
    chain->outgoingParameterHandler(amplifierUnit, "amp", "gain", 0.9);
    EXPECT_EQ(auditionRequests.count, 1);
    chain->bypassNode("delay");
    EXPECT_EQ(auditionRequests.count, 2);
    chain->removeNode("delay");
    EXPECT_EQ(auditionRequests.count, 3);
    chain->swapNode("delay");
    EXPECT_EQ(auditionRequests.count, 4);
    EXPECT_TRUE(swaps.values.empty());

    // A knob turned on the amplifier does not overwrite the staged preset on screen.
    followParameters();
    // The cell's juce::Value objects share their source with the node tree, so they would show a
    // later change. The two var copies below freeze what is on screen now for the comparison.
    const auto gainShown = shown().nodeTree.node("amp").parameter("gain");
    const juce::var valueShown = gainShown.value.getValue();
    const juce::var textShown = gainShown.displayText.getValue();
    ASSERT_TRUE(amp.amp->turnKnob("amp", "gain", 0.1f));
    // Once the turn is recorded it has also been passed to applyParameterChange(), so the
    // unchanged cell shows that the chain held it back, not that the report was still on its way.
    ASSERT_TRUE(pump_until([&] { return reported("amp", "gain") != nullptr; }));
    EXPECT_EQ(gainShown.value.getValue(), valueShown);
    EXPECT_EQ(gainShown.displayText.getValue(), textShown);

    ASSERT_TRUE(sentSoFar(amp));
    EXPECT_EQ(count(amp, setParameterKind), 0U);
    EXPECT_EQ(count(amp, replaceNodeKind), 0U);
    EXPECT_EQ(count(amp, auditionKind), 0U);

    chain->auditionStagedPreset();
    ASSERT_TRUE(pump_until([&] { return chain->isAuditioning.value(); }));
    EXPECT_EQ(count(amp, auditionKind), 1U);
    // Waited for separately, because the staged state may end later than the audition begins.
    // Auditioning without staged then gives canSave and saveAsRequired, as in the table of derived
    // states.
    EXPECT_TRUE(pump_until([&] { return !chain->isStaged.value(); }));
    EXPECT_TRUE(chain->canSave.value());
    EXPECT_TRUE(chain->saveAsRequired.value());
    EXPECT_FALSE(chain->auditionRequired.value());
    EXPECT_EQ(testing::node_of(amp.amp->currentDocument(), "amp")["TalsenId"], amplifierUnit);
}

TEST_F(SignalChainOnAmps, ASlotReportEndsTheStagedState)
{
    const auto amp = connectFactoryFilled();
    chain->autoAudition.set(false);
    chain->stageFactoryPreset(9);
    ASSERT_TRUE(chain->isStaged.value());

    amp.amp->loadPresetFromPanel(5);
    // Both conditions are in one predicate because the staged state had already put ampIndex on 9;
    // the test needs the point where slot 5 is shown and nothing is staged.
    ASSERT_TRUE(
        pump_until([&] { return chain->ampIndex.value() == AmpIndex(5) && !chain->isStaged.value(); }));
    EXPECT_FALSE(chain->auditionRequired.value());
    EXPECT_TRUE(chain->canEdit.value());
    // Slot k holds factory preset k on this amplifier, so a load of slot 5 has to end in factory
    // preset 5.
    EXPECT_TRUE(pump_until([&] { return shown().model.isEqual(facade()->factoryPresets()[5], true); }));
}

TEST_F(SignalChainOnAmps, WithAutoAuditionAChosenFactoryPresetIsAuditionedAndTracked)
{
    const auto amp = connectFactoryFilled();
    const auto auditionedBefore = tracked_count(analytics::event_audition);
    const auto name = facade()->factoryPresets()[12].presetInfo().displayName();

    chain->stageFactoryPreset(12);
    // Checked straight after the call, without pumping: with auto audition on, the preset does not
    // pass through the staged state visible to the user.
    EXPECT_FALSE(chain->isStaged.value());
    ASSERT_TRUE(pump_until([&] { return chain->isAuditioning.value(); }));
    EXPECT_EQ(count(amp, auditionKind), 1U);
    EXPECT_TRUE(pump_until([&] { return shown().model.isEqual(facade()->factoryPresets()[12], true); }));
    EXPECT_EQ(chain->presetName.value()->displayName(), name);

    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked(analytics::event_audition);
    // This has to be an ASSERT, since events.back() below is undefined on an empty list. The
    // newest event is the one this test caused.
    ASSERT_EQ(events.size(), auditionedBefore + 1);
    EXPECT_EQ(events.back()["properties"][analytics::property_audition_mode], "auto");
    EXPECT_EQ(events.back()["properties"][analytics::property_preset_name], name);

    // Saving the auditioned preset goes through the save-as dialog and is not tracked yet.
    Emissions<AmpIndex, bool> saveAs(chain->saveAsRequested);
    const auto savedBefore = tracked_count(analytics::event_preset_save);
    chain->saveToAmp();
    ASSERT_EQ(saveAs.calls.size(), 1U);
    EXPECT_EQ(std::get<0>(saveAs.calls[0]), chain->ampIndex.value());
    // The flag is true while auditioning. SaveGoesToTheCurrentSlotUnlessTheSaveAsDialogIsRequired
    // expects false for the same call without an audition.
    EXPECT_TRUE(std::get<1>(saveAs.calls[0]));
    EXPECT_EQ(tracked_count(analytics::event_preset_save), savedBefore);
}

TEST_F(SignalChainOnAmps, AFactoryIndexOutsideTheListIsLoggedAndChangesNothing)
{
    const auto amp = connectFactoryFilled();
    // Signed, so that it can share a list with -1 and appear in the expected log text in the same
    // form.
    const auto size = static_cast<std::int64_t>(facade()->factoryPresets().size());
    for (const bool autoAudition : { true, false }) {
        chain->autoAudition.set(autoAudition);
        // The two nearest invalid values: with a list of n presets the last valid index is n - 1,
        // so n is the first one past the end and -1 the first one before it.
        for (const std::int64_t index : { size, std::int64_t(-1) }) {
            SCOPED_TRACE(index);
            Counted shownAgain(chain->active);
            qoru::testing::LogCapture log;
            EXPECT_NO_THROW(chain->stageFactoryPreset(index));
            EXPECT_TRUE(logged(log,
                "error Factory preset " + std::to_string(index) + " does not exist; the list has "
                    + std::to_string(size)));
            EXPECT_EQ(shownAgain.count, 0);
            EXPECT_FALSE(chain->isStaged.value());
            EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex());
        }
    }
    // The rejected indexes must not have left a preset behind. If one were held, this call would
    // send an audition, which the count after sentSoFar() would show.
    chain->auditionStagedPreset(); // nothing held
    ASSERT_TRUE(sentSoFar(amp));
    EXPECT_EQ(count(amp, auditionKind), 0U);
}

TEST_F(SignalChainOnAmps, WithoutAnAmplifierAChosenFactoryPresetIsOnlyRecorded)
{
    startChain();
    const auto auditionedBefore = tracked_count(analytics::event_audition);
    Counted shownAgain(chain->active);
    chain->stageFactoryPreset(3);
    // The choice is remembered as the staged slot, yet isStaged stays false and nothing is shown,
    // even though auto audition is on by default.
    EXPECT_EQ(chain->stagedFactoryPresetSlot(), AmpIndex(3));
    EXPECT_FALSE(chain->isStaged.value());
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(shownAgain.count, 0);
    EXPECT_FALSE(chain->isAuditioning.value());
    EXPECT_EQ(tracked_count(analytics::event_audition), auditionedBefore);
}

// --- Edits on the amplifier ---

TEST_F(SignalChainOnAmps, AKnobEditReachesTheAmplifierAndAKnobTurnedThereReachesTheNodeTree)
{
    const auto amp = connectFactoryFilled();
    followParameters();
    const auto unit = shown().model.nodeModelChainer().ampNodeModel().talsenId();
    const auto gainOnAmp
        = [&] { return testing::node_of(amp.amp->currentDocument(), "amp")["dspUnitParameters"]["gain"]; };
    const auto before = gainOnAmp();
    // The copied cell shares its juce::Value sources with the node tree, so it shows later updates
    // without being looked up again.
    const auto cell = shown().nodeTree.node("amp").parameter("gain");
    const juce::var knobBefore = cell.value.getValue();

    chain->outgoingParameterHandler(unit, "amp", "gain", 0.8);
    // Waits for the amplifier's document and the report together, because the checks below compare
    // one with the other.
    ASSERT_TRUE(pump_until([&] { return gainOnAmp() != before && reported("amp", "gain"); }));
    EXPECT_EQ(count(amp, setParameterKind), 1U);
    const auto sent = reported("amp", "gain");
    EXPECT_NEAR(sent->normalizedValue(), 0.8, 1e-4);
    // The editor sends a normalised 0.8, while the document stores the parameter's own value. It
    // is therefore compared with valueFloat(), not with 0.8.
    EXPECT_NEAR(gainOnAmp().get<double>(), sent->valueFloat(), 1e-4);
    // The amplifier's answer to the editor's own edit: the label follows, the knob is where the user
    // put it.
    EXPECT_EQ(cell.displayText.toString().toStdString(), sent->displayValueString());
    // The test calls the handler without moving the cell, so the cell still holds its old
    // position. An answer that wrote 0.8 into it would be noticed here.
    EXPECT_EQ(cell.value.getValue(), knobBefore);
    ASSERT_TRUE(pump_until([&] { return chain->isDirty.value() && chain->canUndo.value(); }));
    EXPECT_TRUE(chain->canSave.value());

    // Turned on the amplifier: the label and the knob follow, and so does the preset shown.
    ASSERT_TRUE(amp.amp->turnKnob("amp", "gain", 0.35f));
    ASSERT_TRUE(pump_until([&] {
        // A report of gain already exists from the edit above, so the pointer is not null. The
        // loop waits for the newest one to carry the turned value.
        const auto turned = reported("amp", "gain");
        return std::abs(turned->valueFloat() - 0.35f) < 1e-5f;
    }));
    const auto turned = reported("amp", "gain");
    EXPECT_EQ(cell.displayText.toString().toStdString(), turned->displayValueString());
    EXPECT_DOUBLE_EQ(static_cast<double>(cell.value.getValue()), turned->normalizedValue());
    // The node tree and the model behind it hold the value separately, so the model's own
    // parameter is checked as well.
    const auto own = shown().model.nodeModelChainer().nodeModelForId("amp").parameters().forId("gain").lock();
    ASSERT_TRUE(own);
    EXPECT_DOUBLE_EQ(own->normalizedValue(), turned->normalizedValue());
}

TEST_F(SignalChainOnAmps, AParameterChangeTheTreeLacksIsLoggedAndIgnored)
{
    startChain();
    report(chain_report(brantor_factory_presets()[0], 1));
    const auto parameter
        = shown().model.nodeModelChainer().nodeModelForId("amp").parameters().forId("gain").lock();
    ASSERT_TRUE(parameter);
    // One case names a node the preset does not have, the other a control that an existing node
    // does not have.
    for (const auto& [node, control] : { std::pair { "drive", "gain" }, std::pair { "amp", "shimmer" } }) {
        // Works on a copy, because renaming the parameter itself would alter the preset shown. The
        // cast relies on gain being a continuous parameter.
        auto stray = std::make_shared<model::ParameterModelContinuous>(
            static_cast<const model::ParameterModelContinuous&>(*parameter));
        stray->nodeId(node);
        stray->controlId(control);
        qoru::testing::LogCapture log;
        EXPECT_NO_THROW(chain->applyParameterChange({ stray, true }));
        EXPECT_TRUE(logged(log,
            std::string("warning Parameter change of ") + node + " " + control
                + " is not in the preset shown"));
    }
    // An update that carries no parameter has to be tolerated too.
    EXPECT_NO_THROW(chain->applyParameterChange({}));
}

TEST_F(SignalChainOnAmps, BypassFlipsTheNodeOnTheAmplifierAndANodeWithoutBypassIsLeftAlone)
{
    const auto amp = connectFactoryFilled();
    followParameters();
    // Slot 0: the stomp box is bypassed, the delay is not, the amplifier has no bypass.
    ASSERT_TRUE(static_cast<bool>(shown().nodeTree.node("stomp").bypassValue().getValue()));
    // Taken once and kept: it shares its source with the tree, so the later waits see the
    // amplifier's answer arrive in it.
    const juce::Value stomp = shown().nodeTree.node("stomp").bypassValue();

    chain->bypassNode("stomp");
    ASSERT_TRUE(pump_until([&] {
        return testing::node_of(amp.amp->currentDocument(), "stomp")["dspUnitParameters"]["bypass"] == false;
    }));
    EXPECT_TRUE(pump_until([&] { return !static_cast<bool>(stomp.getValue()); }));
    // The same call a second time has to restore the bypass, which shows that bypassNode() flips
    // the current state instead of setting a fixed one.
    chain->bypassNode("stomp");
    EXPECT_TRUE(pump_until([&] {
        return testing::node_of(amp.amp->currentDocument(), "stomp")["dspUnitParameters"]["bypass"] == true;
    }));
    EXPECT_TRUE(pump_until([&] { return static_cast<bool>(stomp.getValue()); }));

    // The two bypasses above have already sent parameter commands, so the comparison needs a
    // baseline instead of zero.
    const auto sentBefore = count(amp, setParameterKind);
    chain->bypassNode("amp");
    {
        qoru::testing::LogCapture log;
        // A node that is not in the preset ends in a log line. After sentSoFar() the count shows
        // that neither this call nor the one for the amplifier node sent anything.
        chain->bypassNode("drive");
        EXPECT_TRUE(
            logged(log, "error could not bypass node drive NodeModelChainer::nodeModelForId not found"));
    }
    ASSERT_TRUE(sentSoFar(amp));
    EXPECT_EQ(count(amp, setParameterKind), sentBefore);
}

TEST_F(SignalChainOnAmps, RemovingANodePutsThePassThroughUnitInItsPlace)
{
    const auto amp = connectFactoryFilled();
    // Makes sure the wait below cannot succeed at once on a node that was a pass-through from the
    // start.
    ASSERT_FALSE(shown().model.nodeModelChainer().nodeModelForId("delay").isPassthru());
    Counted shownAgain(chain->active);

    chain->removeNode("delay");
    ASSERT_TRUE(
        pump_until([&] { return shown().model.nodeModelChainer().nodeModelForId("delay").isPassthru(); }));
    EXPECT_EQ(count(amp, replaceNodeKind), 1U);
    EXPECT_EQ(testing::node_of(amp.amp->currentDocument(), "delay")["TalsenId"], "ZELT_Passthru");
    EXPECT_EQ(shown().focusedNodeId, "delay");
    // At least one, since a single removal may lead to more than one report.
    EXPECT_GE(shownAgain.count, 1);
    EXPECT_TRUE(pump_until([&] { return chain->isDirty.value() && chain->canUndo.value(); }));
}

TEST_F(SignalChainOnAmps, WithoutAnAmplifierNodeEditsAreLoggedAndNothingThrows)
{
    startChain();
    report(chain_report(brantor_factory_presets()[0], 1));
    qoru::testing::LogCapture log;
    EXPECT_NO_THROW(chain->removeNode("delay"));
    EXPECT_NO_THROW(chain->bypassNode("delay"));
    EXPECT_NO_THROW(chain->swapNode("drive"));
    const auto lines = log.lines();
    // Two lines are expected because removeNode() logs the same text as bypassNode() here, one
    // from each call. The swap fails earlier, on looking up a node the preset lacks, and has its
    // own message.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                  "error could not bypass node delay could not lock currentVaelDevice"),
        2);
    EXPECT_TRUE(
        logged(log, "error could not find node model for drive NodeModelChainer::nodeModelForId not found"));
}

TEST_F(SignalChainOnAmps, SwappingANodeNamesItAndItsUnit)
{
    const auto amp = connectFactoryFilled();
    Recorded<NodeState> swaps(chain->changeEffectRequested);
    const auto& chainShown = shown().model.nodeModelChainer();
    chain->swapNode("amp");
    chain->swapNode("delay");
    ASSERT_EQ(swaps.values.size(), 2U);
    // The last field is true for the amplifier node and false for the delay.
    EXPECT_EQ(swaps.values[0], (NodeState { "amp", chainShown.ampNodeModel().talsenId(), false, true }));
    EXPECT_EQ(swaps.values[1],
        (NodeState { "delay", chainShown.nodeModelForId("delay").talsenId(), false, false }));
    ASSERT_TRUE(sentSoFar(amp));
    // Swapping only asks for a replacement through changeEffectRequested. The amplifier receives
    // nothing until one is chosen.
    EXPECT_EQ(count(amp, replaceNodeKind), 0U);
}

TEST_F(SignalChainOnAmps, SaveGoesToTheCurrentSlotUnlessTheSaveAsDialogIsRequired)
{
    sim::SimAmp::PlugOptions options;
    auto amp = usb.plug(VX25, options); // empty presets
    startChain();
    ASSERT_TRUE(waitSynchronised(VX25));
    ASSERT_TRUE(pump_until([&] { return chain->canEdit.value() && chain->ampIndex.value() == AmpIndex(0); }));
    EXPECT_TRUE(chain->isEmpty.value());
    EXPECT_TRUE(chain->saveAsRequired.value());
    // Empty and clean leaves nothing to clear. The edit further down makes the preset dirty, and
    // canClear turns true although it still counts as empty.
    EXPECT_FALSE(chain->canClear.value());

    Emissions<AmpIndex, bool> saveAs(chain->saveAsRequested);
    const auto savedBefore = tracked_count(analytics::event_preset_save);
    chain->saveToAmp();
    ASSERT_EQ(saveAs.calls.size(), 1U);
    EXPECT_EQ(saveAs.calls[0], std::make_tuple(AmpIndex(0), false));
    // Asks for the dialog directly, whatever saveAsRequired says. Requests for the dialog are not
    // tracked as saves; the baseline stays as it was.
    chain->startSaveAsToAmp();
    EXPECT_EQ(saveAs.calls.size(), 2U);
    EXPECT_EQ(tracked_count(analytics::event_preset_save), savedBefore);

    // An edit makes the empty preset dirty: still empty, so still through the dialog.
    chain->outgoingParameterHandler(
        shown().model.nodeModelChainer().ampNodeModel().talsenId(), "amp", "gain", 0.7);
    ASSERT_TRUE(pump_until([&] { return chain->isDirty.value(); }));
    EXPECT_TRUE(chain->isEmpty.value());
    EXPECT_TRUE(chain->canClear.value());
    chain->saveToAmp();
    EXPECT_EQ(saveAs.calls.size(), 3U);

    // Saved into slot 4 under a name: no longer empty; Save then goes straight to the slot.
    chain->saveAsToAmp(4, "MY TONE         ");
    EXPECT_EQ(tracked_count(analytics::event_preset_save), savedBefore + 1);
    ASSERT_TRUE(pump_until([&] {
        // The amplifier node is looked for first, so the name is read only from a document that
        // has one. The padding spaces are part of the stored name and have to survive the save.
        return testing::node_of(amp.amp->presetDocument(4), "amp") != nullptr
            && nlohmann::json::parse(amp.amp->presetDocument(4))["info"]["displayName"] == "MY TONE         ";
    }));
    // The save went to slot 4 while slot 0 was shown. Loading slot 4 brings the clean report that
    // settles the preset as not empty.
    chain->loadPreset(4);
    ASSERT_TRUE(
        pump_until([&] { return chain->ampIndex.value() == AmpIndex(4) && !chain->isEmpty.value(); }));
    EXPECT_EQ(chain->presetName.value()->ampName(), "MY TONE         ");
    chain->outgoingParameterHandler(
        shown().model.nodeModelChainer().ampNodeModel().talsenId(), "amp", "gain", 0.2);
    ASSERT_TRUE(pump_until([&] { return chain->isDirty.value() && !chain->saveAsRequired.value(); }));
    // The save into slot 4 may already have sent commands of this kind, so the direct save is
    // measured as one more than now.
    const auto savesBefore = count(amp, saveKind);
    chain->saveToAmp();
    EXPECT_EQ(saveAs.calls.size(), 3U);
    ASSERT_TRUE(
        pump_until([&] { return count(amp, saveKind) == savesBefore + 1 && !chain->isDirty.value(); }));
    // One event for the save into slot 4 and one for this direct save.
    EXPECT_EQ(tracked_count(analytics::event_preset_save), savedBefore + 2);
}

TEST_F(SignalChainOnAmps, ParameterQueriesAnswerFromTheUnitDefinitions)
{
    startChain();
    // The unit comes from the built-in empty preset, so these queries need neither an amplifier
    // nor a chain report.
    const std::string unit = SignalChainModel::emptyBrantorVX().nodeModelChainer().ampNodeModel().talsenId();
    EXPECT_EQ(chain->getParameterType(unit, "gain"), model::ParameterType::kParameterContinuous);
    EXPECT_EQ(chain->getParameterType(unit, "no such control"), model::ParameterType::kParameterNone);
    EXPECT_EQ(chain->getParameterDisplayUnits(unit, "no such control"), "");
    // Text that is not a number gives no value, so a caller can tell a bad entry from a valid 0.
    EXPECT_FALSE(chain->parameterEntryToNormalized(unit, "gain", "loud").has_value());
    const auto entered = chain->parameterEntryToNormalized(unit, "gain", "5");
    ASSERT_TRUE(entered.has_value());
    // Only the normalised range is checked, so the test does not depend on the scale of the unit's
    // gain.
    EXPECT_GE(*entered, 0.0);
    EXPECT_LE(*entered, 1.0);
}

// --- Lifetime ---

TEST_F(SignalChainOnAmps, ReportsArrivingAfterDestructionReachNothing)
{
    const auto amp = connectFactoryFilled();
    // Reports in flight and posted when the chain goes: a load of another slot.
    amp.amp->loadPresetFromPanel(3);
    // Destroyed without pumping after the panel load, so that the load's report finds the chain
    // gone. followParameters() must not be used in this test, because its handler dereferences
    // chain.
    chain.reset();
    // Waiting on the facade proves that the report did arrive; the pump that follows runs what was
    // still posted at that point.
    ASSERT_TRUE(pump_until([&] { return facade()->currentAmpIndex() == AmpIndex(3); }));
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(SignalChainOnAmps, ReconnectingFollowsTheNewAmplifierOnly)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    auto first = usb.plug(VX25, options);
    startChain();
    ASSERT_TRUE(waitSynchronised(VX25));
    // Holding the old facade keeps its stream usable after the unplug, and keeps its address from
    // being reused, so the ASSERT_NE further down compares two living objects.
    const auto oldFacade = facade();
    usb.unplug(first);
    ASSERT_TRUE(waitDisconnected());

    auto second = usb.plug(VX25, {}); // empty presets
    ASSERT_TRUE(waitSynchronised(VX25));
    ASSERT_NE(facade(), oldFacade);
    // The first amplifier was filled with factory presets and the second is empty, so isEmpty
    // turning true shows that the chain has moved to the new one.
    ASSERT_TRUE(pump_until([&] { return chain->isEmpty.value() && chain->canEdit.value(); }));

    // The old facade, kept alive here, reports to nobody.
    Counted shownAgain(chain->active);
    // A loaded factory preset would clear isEmpty and be shown again if the chain were still
    // subscribed to the old stream.
    oldFacade->observable().notifyCurrentSignalChain(
        chain_report(brantor_factory_presets()[1], 1, {}, false, false, true));
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(shownAgain.count, 0);
    EXPECT_TRUE(chain->isEmpty.value());
}

} // namespace
} // namespace qoru::vael::ui
