// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random sequences of what a musician does, through the application state and, where a
// dialog decides, the root's flows, against simulated amplifiers: loads from the list and with the
// arrows, knobs, bypasses, effect changes, undo and redo, renames, saves, save as, new presets,
// duplicates, clears, copy and paste, reorders, auditioned and saved factory presets, a cable pulled
// and put back, a second amplifier. After every step an oracle of what every slot must hold is held
// against both amplifiers, and the window against the one connected (AmpAgreement.h): the list's
// names and stored bypass states, the header's slot, name, edited mark and audition, the bypass
// states of the chain shown; a slot the step did not mean to change must hold what it held.
//
// Each run draws the amplifiers' answers where the wire messages leave them open. A failing run
// prints its seed and its steps, shortened to the fewest that still fail.
//
// Settings (environment): VAEL_SEQUENCE_SEEDS (comma-separated seeds instead of the built-in ones),
// VAEL_SEQUENCE_STEPS (steps per run), VAEL_SEQUENCE_MINUTES (runs fresh seeds for that long instead;
// scripts/run-sequence-test sets it), VAEL_SEQUENCE_REPLAY (the steps of a failure's report, with its
// seed), VAEL_SEQUENCE_VERBOSE (prints every run's steps).
#include "AmpAgreement.h"
#include "PresetFlowsAccess.h"
#include "RootBench.h"

#include "amp/SimPresetBank.h"
#include "app/PresetClipboard.h"
#include "device_types/PresetNameVX.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "dialogs/preset/RenameDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "model/NodeModel.h"
#include "shell/root/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

namespace {

using sim::SimPresetBank;
using testing::pump_posted;
using testing::pump_until;
using Clock = std::chrono::steady_clock;
using MovedSlotReport = sim::NormalModeAmpOptions::MovedSlotReport;

// The expectations and the dragged rows below are kept by zero-based slot. The notes and messages
// add 1, so they give the slot as counted from 1.
constexpr int slotCount = SimPresetBank::slotCount;

// --- Steps ---

enum class Action {
    Load,
    Next,
    Previous,
    Knob,
    Bypass,
    ChangeEffect,
    Undo,
    Redo,
    Rename,
    Save,
    SaveAs,
    NewPreset,
    Duplicate,
    Clear,
    Copy,
    Paste,
    Reorder,
    Audition,
    Replug,
    SecondAmp,
};

// How often each is drawn, out of the sum.
const std::vector<std::pair<Action, int>> weights {
    { Action::Load, 12 },
    { Action::Next, 3 },
    { Action::Previous, 3 },
    { Action::Knob, 14 },
    { Action::Bypass, 6 },
    { Action::ChangeEffect, 4 },
    { Action::Undo, 6 },
    { Action::Redo, 4 },
    { Action::Rename, 5 },
    { Action::Save, 7 },
    { Action::SaveAs, 4 },
    { Action::NewPreset, 2 },
    { Action::Duplicate, 3 },
    { Action::Clear, 3 },
    { Action::Copy, 5 },
    { Action::Paste, 5 },
    { Action::Reorder, 6 },
    { Action::Audition, 5 },
    { Action::Replug, 1 },
    { Action::SecondAmp, 1 },
};

// These words are the format of a replay: Step::text() writes them and read_steps() looks them up
// again. They must differ from each other and hold no space and no ';', which separate the numbers
// and the steps.
const char* name_of(Action action)
{
    switch (action) {
    case Action::Load:
        return "load";
    case Action::Next:
        return "next";
    case Action::Previous:
        return "previous";
    case Action::Knob:
        return "knob";
    case Action::Bypass:
        return "bypass";
    case Action::ChangeEffect:
        return "change-effect";
    case Action::Undo:
        return "undo";
    case Action::Redo:
        return "redo";
    case Action::Rename:
        return "rename";
    case Action::Save:
        return "save";
    case Action::SaveAs:
        return "save-as";
    case Action::NewPreset:
        return "new";
    case Action::Duplicate:
        return "duplicate";
    case Action::Clear:
        return "clear";
    case Action::Copy:
        return "copy";
    case Action::Paste:
        return "paste";
    case Action::Reorder:
        return "reorder";
    case Action::Audition:
        return "audition";
    case Action::Replug:
        return "replug";
    case Action::SecondAmp:
        return "second-amp";
    }
    // Only a value outside the enumeration gets here. With no default label above, a compiler that
    // warns about unhandled enumerators can point out an action added without a word.
    return "?";
}

// One step: what the user does, with numbers that pick its slots, nodes, names and answers when it
// runs (modulo what there is then), so a step means something in every shortened sequence too.
struct Step {
    // read_steps() leaves this default standing when a word names no action.
    Action action = Action::Load;
    // Drawn over the full 32 bits and cut down with a modulo only where act() uses them, since
    // what there is to pick from depends on the state the step finds.
    std::array<std::uint32_t, 4> n {};

    // All four numbers are written, used by the action or not, so that read_steps() gives back the
    // same step.
    std::string text() const
    {
        std::ostringstream out;
        out << name_of(action) << " " << n[0] << " " << n[1] << " " << n[2] << " " << n[3];
        return out.str();
    }
};

// Steps as text() wrote them, separated by ';' (a failure's report, to run again).
std::vector<Step> read_steps(const std::string& text)
{
    std::vector<Step> steps;
    std::istringstream lines(text);
    // A piece with no word in it, such as the one after a closing ';', is skipped below.
    for (std::string line; std::getline(lines, line, ';');) {
        std::istringstream words(line);
        std::string action;
        Step step;
        if (!(words >> action))
            continue;
        for (const auto& [candidate, weight] : weights)
            if (action == name_of(candidate))
                step.action = candidate;
        // A number left out stays 0: "knob 7" is read as knob 7 0 0 0.
        for (auto& number : step.n)
            words >> number;
        steps.push_back(step);
    }
    return steps;
}

// The same seed gives the same steps on every platform, as the standard fixes the output of
// mt19937_64, and a smaller count gives the beginning of the longer sequence. Changing the weights
// or their order changes what a known seed draws, while a replay, which names its actions, stays
// the same.
std::vector<Step> draw_steps(std::uint64_t seed, std::size_t count)
{
    std::mt19937_64 rng(seed);
    int total = 0;
    for (const auto& [action, weight] : weights)
        total += weight;
    std::vector<Step> steps;
    for (std::size_t i = 0; i < count; ++i) {
        // The pick walks down the table, each weight taken off in turn. The weights add up to 99;
        // a pick of 20 passes load (12, leaving 8), next (3, leaving 5) and previous (3, leaving
        // 2), and 2 is below the 14 of knob.
        int pick = static_cast<int>(rng() % static_cast<std::uint64_t>(total));
        Step step;
        for (const auto& [action, weight] : weights) {
            if (pick < weight) {
                step.action = action;
                break;
            }
            pick -= weight;
        }
        // Each step takes five draws whatever its action, so the numbers of later steps do not
        // depend on which actions came before.
        for (auto& number : step.n)
            number = static_cast<std::uint32_t>(rng());
        steps.push_back(step);
    }
    return steps;
}

// The amplifiers of a run and their answers where the wire messages leave them open.
struct RunSetup {
    std::uint64_t seed = 0;
    sim::AmpModel first = sim::AmpModel::BrantorVX50;
    sim::AmpModel second = sim::AmpModel::BrantorVX25;
    // Given to both amplifiers when they are first plugged, so the two answer alike within a run.
    sim::NormalModeAmpOptions answers;

    static RunSetup of(std::uint64_t seed)
    {
        // The seed is altered here because draw_steps() starts its generator from the plain seed;
        // with the same start, the setup would be tied to the first steps drawn.
        std::mt19937_64 rng(seed ^ 0x5eed5eedULL);
        RunSetup setup;
        setup.seed = seed;
        const sim::AmpModel models[] = { sim::AmpModel::BrantorVX50, sim::AmpModel::BrantorVX25,
            sim::AmpModel::DravikVX25, sim::AmpModel::BrantorVX40s };
        setup.first = models[rng() % 4];
        // The two models must differ: connectedAmp() and the choice in the connection dialog tell
        // the amplifiers apart by the product id of their model.
        do {
            setup.second = models[rng() % 4];
        } while (setup.second == setup.first);
        const MovedSlotReport reports[]
            = { MovedSlotReport::None, MovedSlotReport::DisplayedSlot, MovedSlotReport::LoadedSlot };
        // The order of the draws from here on is part of what a seed means. A new draw put before
        // or between these gives old seeds other answers.
        setup.answers.movedSlotReport = reports[rng() % 3];
        setup.answers.bypassStatesWithLoad = rng() % 2 == 0;
        setup.answers.auditionEndsWhenSaved = rng() % 2 == 0;
        return setup;
    }

    std::string text() const
    {
        // Indexed by the integer value of the enumerator, so these words have to stand in the
        // order in which MovedSlotReport declares its values.
        const char* reports[] = { "none", "displayed slot", "reload" };
        std::ostringstream out;
        out << "seed " << seed << ": " << sim::AmpIdentity::of(first).name << " then "
            << sim::AmpIdentity::of(second).name
            << "; moved slot reported: " << reports[static_cast<int>(answers.movedSlotReport)]
            << "; bypass states with a load: " << (answers.bypassStatesWithLoad ? "yes" : "no")
            << "; a saved audition ends: " << (answers.auditionEndsWhenSaved ? "yes" : "no");
        return out.str();
    }
};

// What a slot must hold, as far as the oracle knows it.
struct Stored {
    std::string name; // the amplifier's form
    // A set, so the order in which the document lists its nodes plays no part in the comparison.
    std::set<std::string> bypassed;

    // Equality covers the name and the bypass states only. A knob value that changed in a slot the
    // step did not mean to touch is found by comparing whole documents in problems().
    friend bool operator==(const Stored&, const Stored&) = default;
    static Stored of(const std::string& document)
    {
        auto summary = testing::summaryOf(document);
        return { std::move(summary.name), std::move(summary.bypassed) };
    }
};

// What a step means to change: the slots of each amplifier it may write and what they must then
// hold; a reorder also gives the new order of the amplifier's presets.
struct Intent {
    // Indexed by amplifier (0 the first plugged, 1 the second), then keyed by zero-based slot. A
    // slot missing here must keep its content, or take the content that `order` gives it.
    std::array<std::map<int, Stored>, 2> writes;
    // With four slots, dragging the first behind the second gives { 1, 0, 2, 3 }: slot 0 now holds
    // what slot 1 held. No value means nothing was moved.
    std::array<std::optional<std::vector<int>>, 2> order; // slot -> the slot its preset came from
};

struct Outcome {
    bool failed = false;
    std::size_t steps = 0; // the steps run (the failing one included)
    std::string message;
    // Filled through log_ while the run lasts: each step as text() writes it, then indented lines
    // on what it came to.
    std::vector<std::string> transcript;
};

// Picked by a modulo of the size, so adding, removing or moving a word changes the names that a
// known seed or replay types.
const std::vector<std::string> nameWords { "Glass", "Velvet", "Stone", "Neon", "Drift", "Ember", "Lucky",
    "Bright", "Dusk", "Hollow", "Sparkle", "Crunch", "Quiet", "Room" };

// An empty variable counts as unset. Text that does not begin with a number gives 0, as strtoull
// does, and not the fallback.
std::uint64_t setting(const char* name, std::uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Drives one editor and up to two simulated amplifiers through a list of steps, with an oracle
// kept beside each amplifier. For each step perform() copies every slot, act() does what the user
// would do and records in an Intent what that may write, settle() waits for the answers, and
// problems() compares. The oracle is brought up to date from the Intent and never from the
// amplifier's slots after the step, otherwise a wrong write would become the expectation.
class Sequences : public testing::RootBench {
protected:
    bool followsTheAmplifierLikeTheEditor() const override { return true; }
    // Empty on purpose, like TearDown(): run() builds and drops the editor itself, since one test
    // makes many runs, among them the trials of shorten().
    void SetUp() override { }
    void TearDown() override { }

    // One run of `steps` on a fresh editor and fresh amplifiers.
    Outcome run(const RunSetup& setup, const std::vector<Step>& steps)
    {
        Outcome outcome;
        // Set before plug(), which takes the models and the answers from here.
        setup_ = setup;
        log_ = &outcome.transcript;
        // Forgets the amplifiers of the run before together with their oracles, so plug(0) makes a
        // new one and reads its slots afresh.
        amps_ = {};
        buildEditor();
        const auto stop = [&](std::string message) {
            outcome.failed = true;
            outcome.message = std::move(message);
        };
        if (!plug(0)) {
            stop("the first amplifier did not connect");
        } else {
            for (const auto& step : steps) {
                // Counted before the step runs, so that the failing step is included;
                // runAndReport() and shorten() cut their lists to this length.
                ++outcome.steps;
                if (auto problem = perform(step)) {
                    stop(*problem);
                    break;
                }
            }
        }
        // Unplugged while the editor still exists; an amplifier whose cable a step left out has
        // nothing to unplug.
        for (auto& amp : amps_) {
            if (amp.amp && amp.plugged)
                usb.unplug(amp.amp.value());
        }
        dropEditor();
        // log_ points into the local outcome, so it must not outlive this call; note() does
        // nothing while it is null.
        log_ = nullptr;
        return outcome;
    }

    // Runs, and on a failure shortens the steps to the fewest that still fail (as far as a few
    // minutes allow) and reports the seed and those steps.
    bool runAndReport(const RunSetup& setup, std::size_t stepCount)
    {
        // A replay replaces the steps only. The amplifiers and their answers still come from the
        // seed, which is why the report prints both.
        const char* replay = std::getenv("VAEL_SEQUENCE_REPLAY");
        auto steps = replay && *replay ? read_steps(replay) : draw_steps(setup.seed, stepCount);
        auto outcome = run(setup, steps);
        if (std::getenv("VAEL_SEQUENCE_VERBOSE"))
            for (const auto& line : outcome.transcript)
                std::cout << line << "\n";
        if (!outcome.failed)
            return true;
        // The steps after the failing one never ran and cannot be part of the cause.
        steps.resize(outcome.steps);
        // shorten() also cuts `steps` itself, so the line to run again, built below, holds the
        // shortened sequence.
        const auto shortened = shorten(setup, steps, outcome);
        std::ostringstream report;
        report << setup.text() << "\nfailed after " << shortened.steps << " steps: " << shortened.message
               << "\nsteps:";
        std::string again;
        for (const auto& step : steps)
            again += (again.empty() ? "" : ";") + step.text();
        for (const auto& line : shortened.transcript)
            report << "\n  " << line;
        report << "\nagain: VAEL_SEQUENCE_SEEDS=" << setup.seed << " VAEL_SEQUENCE_REPLAY=\"" << again
               << "\"";
        // ADD_FAILURE marks the test as failed and carries on; the return value is what lets the
        // caller stop drawing seeds.
        ADD_FAILURE() << report.str();
        return false;
    }

    // Removes runs of steps while the rest still fails (delta debugging).
    Outcome shorten(const RunSetup& setup, std::vector<Step>& steps, Outcome failure)
    {
        // Looked at between trials only: a trial that has begun runs to its end, so shortening can
        // take somewhat longer.
        const auto deadline = Clock::now() + std::chrono::minutes(3);
        // Eight steps are tried in chunks of 4, then 2, then 1. A single step gives a chunk of 0,
        // so the loop is passed over and the failure comes back as it was.
        std::size_t chunk = steps.size() / 2;
        while (chunk >= 1 && Clock::now() < deadline) {
            bool removed = false;
            // `start` moves on only when a chunk turned out to be needed. After a removal the
            // following steps have moved up to `start` and are tried next.
            for (std::size_t start = 0; start < steps.size() && Clock::now() < deadline;) {
                std::vector<Step> trial(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                // The last chunk may reach past the end; the minimum then leaves nothing to
                // append.
                trial.insert(trial.end(),
                    steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, steps.size())),
                    steps.end());
                auto outcome = run(setup, trial);
                // Any failure counts, not only the one first seen, so the message reported at the
                // end may differ from that of the full run.
                if (outcome.failed) {
                    // Without the removed chunk the run may fail earlier than before, and what
                    // follows the new failing step goes too.
                    trial.resize(outcome.steps);
                    steps = std::move(trial);
                    failure = std::move(outcome);
                    removed = true;
                } else {
                    start += chunk;
                }
            }
            // The same size is tried again as long as a pass removed something, because one
            // removal can make another possible. At size 1 the halving gives 0 and ends the loop.
            if (!removed)
                chunk /= 2;
        }
        return failure;
    }

private:
    struct Amp {
        sim::AmpModel model = sim::AmpModel::BrantorVX50;
        // Empty until the amplifier is first plugged. It stays set while the cable is out, so its
        // slots are still read and compared then.
        std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> amp;
        // Tells a pulled cable from one that is in; connectedAmp() passes over an amplifier
        // without it.
        bool plugged = false;
        std::vector<Stored> expected; // the oracle's view of its 60 slots
    };

    void note(const std::string& line)
    {
        if (log_)
            log_->push_back(line);
    }

    // Reads the slot from the simulated amplifier and not through the editor, so the editor's own
    // view cannot hide a wrong write. The amplifier must have been plugged at least once, as the
    // optional is not checked here.
    std::string document(int amp, int slot) const { return amps_[amp].amp->amp->presetDocument(slot); }

    // The amplifier the editor has open, or -1.
    int connectedAmp() const
    {
        if (!app->connectionManager().isConnected())
            return -1;
        const auto productId = app->connectionManager().currentDevice().productId;
        for (int i = 0; i < 2; ++i)
            if (amps_[i].amp && amps_[i].plugged
                && sim::AmpIdentity::of(amps_[i].model).normalProductId == productId)
                return i;
        return -1;
    }

    sim::NormalModeAmp& ampOf(int amp) { return *amps_[amp].amp->amp; }

    // What a step may rely on: the list has all its rows and the preset shown has a slot number.
    // plug() and Replug wait for all of this together, since the next step picks rows and reads
    // the slot at once.
    bool synchronisedWith(int amp)
    {
        auto& state = app->deviceState();
        return connectedAmp() == amp && state.connected.value() && !state.synchronizing.value()
            && !state.modalState.value().begin && ampList().items().size() == slotCount
            && app->signalChain().ampIndex.value().isSlot();
    }

    // Plugs amplifier `amp` (again, when it was before) and waits until the editor shows it, or until
    // the chooser asks which one to take (then `choose` decides: take it, or stay).
    bool plug(int amp, std::optional<bool> choose = std::nullopt)
    {
        auto& entry = amps_[amp];
        // Only the first plugging creates the amplifier. Later ones keep it and its oracle, as the
        // presets must survive a pulled cable.
        if (!entry.amp) {
            entry.model = amp == 0 ? setup_.first : setup_.second;
            sim::SimAmp::PlugOptions options;
            options.amp = setup_.answers;
            options.amp.presets = sim::PresetFill::Factory;
            entry.amp = usb.plug(entry.model, options);
            // The oracle starts from what the amplifier holds before the first step touches it.
            // From here on it changes only by what steps mean to do.
            for (int slot = 0; slot < slotCount; ++slot)
                entry.expected.push_back(Stored::of(entry.amp->amp->presetDocument(slot)));
        } else {
            usb.plugAgain(*entry.amp);
        }
        // Has to come before the waits below, since synchronisedWith() asks connectedAmp(), which
        // ignores an amplifier that is not marked as plugged.
        entry.plugged = true;
        // When the editor has the other amplifier open it asks which to take; with none open there
        // is no question, and `choose` is not looked at.
        const int before = connectedAmp();
        if (before >= 0 && before != amp) {
            if (!pump_until([&] { return dialogAs<ConnectionDialogComponent>() != nullptr; },
                    std::chrono::seconds(5)))
                return false;
            auto* chooser = dialogAs<ConnectionDialogComponent>();
            // The row is found by product id, so the order in which the devices are listed does
            // not matter.
            const auto& rows = app->deviceState().availableDevices.value();
            const auto wanted = sim::AmpIdentity::of(entry.model).normalProductId;
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (rows[row].productId == wanted)
                    chooser->connectionList.selectSingleRow(static_cast<int>(row), true);
            const bool take = choose.value_or(true);
            note(take ? "  the chooser: connect to it" : "  the chooser: stay");
            chooser->exitModalState(take ? DialogComponent::Confirm : DialogComponent::Cancel);
            pump_posted();
            // Staying must leave the editor in full agreement with the amplifier it had, so that
            // one is waited for and not the new one.
            if (!take)
                return pump_until([&] { return synchronisedWith(before); });
        }
        return pump_until([&] { return synchronisedWith(amp); }, std::chrono::seconds(10));
    }

    // Keeps the amplifier object and its oracle, so that plug() can put the same one back and its
    // presets are still checked in between.
    void unplug(int amp)
    {
        usb.unplug(*amps_[amp].amp);
        amps_[amp].plugged = false;
    }

    // Waits until the editor has heard every answer to what it sent so far, then until the message
    // thread has run what that posted: a request whose answer comes after all of them.
    void settle()
    {
        // Running what the first answers posted can send new requests. The second round waits for
        // the answers to those.
        for (int round = 0; round < 2; ++round) {
            const auto facade = connected_facade(app->connectionManager());
            // With no amplifier connected there is no answer to wait for.
            if (!facade)
                return;
            // Shared with the callback, which may be called on another thread or after the wait
            // has timed out; the flag then still exists.
            auto heard = std::make_shared<std::atomic<bool>>(false);
            // Only its address matters: it is the key under which the subscription is made and
            // taken away again.
            int token = 0;
            facade->observable().subscribeIsAmpTalking(&token, [heard](bool) { heard->store(true); });
            // Cleared after subscribing, so that a call made during the subscription is not taken
            // for the answer to the request below.
            heard->store(false);
            facade->requestIsAmpTalking();
            // Running out of time is no failure here. The comparison after the step decides, and
            // it does its own waiting.
            pump_until([&] { return heard->load(); }, std::chrono::seconds(5));
            facade->observable().unsubscribe(&token);
            pump_posted();
        }
    }

    // What is wrong after a step: the window against the amplifier it shows, every slot against the
    // oracle and against what it held before; empty when nothing is.
    std::vector<std::string> problems(
        const Intent& intent, const std::array<std::vector<std::string>, 2>& before)
    {
        std::vector<std::string> found;
        const int shown = connectedAmp();
        // The window can be compared only with the amplifier it shows; the slots below are checked
        // for both, connected or not.
        if (shown >= 0)
            for (const auto& line : testing::disagreements(*app, ampOf(shown)))
                found.push_back(line);
        for (int amp = 0; amp < 2; ++amp) {
            if (!amps_[amp].amp)
                continue;
            // perform() has already brought the oracle up to date when this runs, so `expected` is
            // in the new order, while `before` is still in the old one and needs `from`.
            const auto& order = intent.order[amp];
            for (int slot = 0; slot < slotCount; ++slot) {
                const std::string now = document(amp, slot);
                const std::string label = std::string(amp == 0 ? "first" : "second") + " amplifier, slot "
                    + std::to_string(slot + 1);
                const auto write = intent.writes[amp].find(slot);
                // A written slot is judged by name and bypass states alone, as that is all the
                // oracle knows of it. Its document is meant to differ from the one before, so the
                // checks further down are left out.
                if (write != intent.writes[amp].end()) {
                    const auto held = Stored::of(now);
                    if (!(held == write->second))
                        found.push_back(label + " holds \"" + held.name + "\" "
                            + std::to_string(held.bypassed.size()) + " bypassed, not \"" + write->second.name
                            + "\" " + std::to_string(write->second.bypassed.size()) + " bypassed");
                    continue;
                }
                // An untouched or moved slot must hold its old document character for character,
                // which also covers the knobs. If slot 0 got its preset from slot 1, it is
                // compared with what slot 1 held.
                const int from = order ? (*order)[static_cast<std::size_t>(slot)] : slot;
                // An amplifier plugged in by this step has no earlier state but the oracle's.
                if (!before[amp].empty() && now != before[amp][static_cast<std::size_t>(from)])
                    found.push_back(label + " changed: \"" + SimPresetBank::nameOf(now) + "\", it held \""
                        + SimPresetBank::nameOf(before[amp][static_cast<std::size_t>(from)]) + "\"");
                else if (!(Stored::of(now) == amps_[amp].expected[static_cast<std::size_t>(slot)]))
                    found.push_back(label + " is not what the oracle expects: \"" + SimPresetBank::nameOf(now)
                        + "\", not \"" + amps_[amp].expected[static_cast<std::size_t>(slot)].name + "\"");
            }
        }
        // A failure the editor reports counts even when every slot agrees. The dialogs are known
        // by these words, so a change to their wording has to be followed here and in
        // closeNotices().
        const auto text = dialogText();
        if (text.contains("Failed") || text.contains("did not take"))
            found.push_back("the editor says: " + text.replaceCharacter('\n', '|').toStdString());
        return found;
    }

    // Runs one step, then checks; the problem found, if any.
    std::optional<std::string> perform(const Step& step)
    {
        // Copied before the step acts, for each amplifier made so far. For one first plugged by
        // this step the list stays empty, and problems() then has only the oracle to go by.
        std::array<std::vector<std::string>, 2> before;
        for (int amp = 0; amp < 2; ++amp)
            if (amps_[amp].amp)
                for (int slot = 0; slot < slotCount; ++slot)
                    before[amp].push_back(document(amp, slot));
        note(step.text());
        Intent intent;
        // act() reports only a flow that did not get where it should, such as a missing dialog.
        // The comparison is left out then, as the intent may be half filled.
        if (const auto problem = act(step, intent))
            return problem;
        // Settled before the notices are closed, since an answer still on its way can open one.
        settle();
        closeNotices();
        std::vector<std::string> found;
        // The oracle takes what the step meant to do, whether it held or not.
        for (int amp = 0; amp < 2; ++amp) {
            if (!amps_[amp].amp)
                continue;
            auto& expected = amps_[amp].expected;
            // The order first, then the writes: a written slot is named by its place after the
            // move.
            if (const auto& order = intent.order[amp]) {
                std::vector<Stored> moved;
                for (const int from : *order)
                    moved.push_back(expected[static_cast<std::size_t>(from)]);
                expected = std::move(moved);
            }
            for (const auto& [slot, stored] : intent.writes[amp])
                expected[static_cast<std::size_t>(slot)] = stored;
        }
        // Asked again and again for up to five seconds, as a change can reach the amplifier or the
        // window a little later. The step holds as soon as one look finds no problem.
        const bool held
            = pump_until([&] { return problems(intent, before).empty(); }, std::chrono::seconds(5));
        if (held)
            return std::nullopt;
        std::string message;
        // Looked up once more, so the message gives the state at the end of the wait.
        for (const auto& line : problems(intent, before))
            message += "\n    " + line;
        return message;
    }

    // A notice left on the overlay (connected, a paste that did not fit) is clicked away.
    void closeNotices()
    {
        if (!root->dialogs().isShowing() || dialog() == nullptr)
            return;
        // A failure stays on the overlay, where problems() reads it.
        if (dialogText().contains("Failed") || dialogText().contains("did not take"))
            return;
        dialog()->exitModalState(0);
        pump_posted();
    }

    // The preset shown, as the oracle will find it stored under `ampName`.
    Stored working(int amp, const std::string& ampName) const
    {
        // Taken from the amplifier's current document, so unsaved edits are included. Callers must
        // ask before they confirm a dialog or send the command, as the preset shown may be another
        // one afterwards.
        const std::string document = amps_[amp].amp->amp->currentDocument();
        Stored stored = Stored::of(document);
        stored.name = ampName;
        return stored;
    }

    // With 14 words, a = 15 and b = 3 give "Velvet" and "Neon"; without the second line "Neon" is
    // left out. The result is in the amplifier's form, which is the form the oracle compares.
    std::string typedName(std::uint32_t a, std::uint32_t b, bool twoLines) const
    {
        const auto& first = nameWords[a % nameWords.size()];
        const auto& second = nameWords[b % nameWords.size()];
        return interface::PresetNameVX().fieldsToAmpName({ first, twoLines ? second : std::string() });
    }

    // Whether the overlay asks before presets are written over.
    bool asksToOverwrite() const
    {
        // Known by a word in its text. If the wording changes, the question is no longer seen and
        // stays unanswered.
        return root->dialogs().isShowing() && dialog() != nullptr && dialogText().contains("overwritten");
    }

    // Fills the slot chooser on the overlay (new, save as, duplicate) and confirms, answering the
    // overwrite question; the slot chosen, or none when no chooser stood there.
    std::optional<int> chooseSlot(std::uint32_t pick, const std::string& ampName, bool confirmOverwrite)
    {
        auto* chooser = dialogAs<SaveAsDialogComponent>();
        if (!chooser)
            return std::nullopt;
        // Three outcomes for the caller: no value when there is no chooser, -1 when the overwrite
        // question was declined, and otherwise the slot.
        const int slot = static_cast<int>(pick % slotCount);
        chooser->slotModel.selectSingleRow(slot, true);
        // The name goes back into its two lines, because the dialog is filled as a user would type
        // it.
        const auto fields = interface::PresetNameVX(ampName, ampName).ampNameByFields();
        chooser->nameField.line1().setText(fields[0], true);
        chooser->nameField.line2().setText(fields[1], true);
        finish(DialogComponent::Confirm);
        // An empty slot brings no question. The preset is then stored even if confirmOverwrite is
        // false, and the slot is returned.
        if (asksToOverwrite()) {
            finish(confirmOverwrite ? DialogComponent::Confirm : DialogComponent::Cancel);
            if (!confirmOverwrite)
                return -1;
        }
        return slot;
    }

    // The preset shown stored through the slot chooser on the overlay (save as, duplicate): the slot,
    // the name and the answer to the overwrite question come from the step.
    std::optional<std::string> storeThroughChooser(const Step& step, int amp, Intent& intent)
    {
        // n[2] decides two things: even gives a name of two lines, and a multiple of 5 declines to
        // overwrite. So 10 means two lines and no, 7 one line and yes.
        const auto& n = step.n;
        const auto ampName = typedName(n[0], n[1], n[2] % 2 == 0);
        // Read before the chooser is confirmed, while the amplifier still has the preset to be
        // stored as its current one.
        const auto stored = working(amp, ampName);
        const auto slot = chooseSlot(n[3], ampName, n[2] % 5 != 0);
        if (!slot)
            return std::string("no slot chooser");
        note(*slot < 0 ? "  not over the occupied slot"
                       : "  into slot " + std::to_string(*slot + 1) + " as \"" + ampName + "\"");
        // After a declined question the intent stays empty, so all slots are held to what they
        // were.
        if (*slot >= 0)
            intent.writes[amp][*slot] = stored;
        return std::nullopt;
    }

    // Clicks row `row` of a list as the list box does: the list may refuse it (a dialog of the shell
    // then asks).
    static void click(PresetListViewModel& list, int row)
    {
        if (list.shouldSelectedRowsChange(row))
            list.selection(testing::rows(row));
    }

    // Does what the user would do and fills `intent` with the slots it may write. A step that
    // finds nothing to do leaves the intent empty and returns no problem; the checks that follow
    // then demand that nothing changed. Text comes back only when the editor did not offer what it
    // had to.
    std::optional<std::string> act(const Step& step, Intent& intent)
    {
        const auto& n = step.n;
        auto& chain = app->signalChain();
        const int amp = connectedAmp();
        if (amp < 0 && step.action != Action::Replug && step.action != Action::SecondAmp) {
            note("  no amplifier shown: nothing to do");
            return std::nullopt;
        }
        // The second argument makes the command run at once and not through the message queue, so
        // a dialog it opens can be looked for on the next line.
        const auto invoke
            = [this](CommandTable::Id id) { return app->appCommandManager().invokeDirectly(id, false); };
        // Steps that work on slots need the amplifier's list in front; an earlier audition may
        // have left the factory list there.
        const auto toAmpBank = [this] {
            if (app->devices().bank.value() != PresetBank::Amp) {
                app->devices().selection(testing::rows(0));
                pump_posted();
            }
        };
        switch (step.action) {
        case Action::Load: {
            toAmpBank();
            const int slot = static_cast<int>(n[0] % slotCount);
            note("  load slot " + std::to_string(slot + 1));
            // The list may refuse the click and ask about unsaved edits. That question is left for
            // closeNotices() to dismiss, so no slot is expected to change.
            click(ampList(), slot);
            break;
        }
        case Action::Next:
        case Action::Previous:
            if (app->devices().bank.value() != PresetBank::Amp) {
                note("  the factory list is shown");
                break;
            }
            if (step.action == Action::Next)
                ampList().upOnePreset();
            else
                ampList().downOnePreset();
            break;
        case Action::Knob:
        case Action::Bypass: {
            // From here to the undo and redo steps no intent is recorded: edits belong to the
            // preset shown, and every stored slot must stay as it is.
            if (!chain.canEdit.value()) {
                note("  not editable");
                break;
            }
            const auto& chainShown = chain.active.value().model.nodeModelChainer();
            std::vector<const model::NodeModel*> nodes;
            // Pass-through nodes are left out, and for the footswitch also those that have no
            // bypass.
            for (const auto& node : chainShown)
                if (!node.isPassthru() && (step.action == Action::Knob || node.hasBypass()))
                    nodes.push_back(&node);
            if (nodes.empty())
                break;
            const auto& node = *nodes[n[0] % nodes.size()];
            if (step.action == Action::Bypass) {
                note("  footswitch of " + node.nodeId());
                chain.bypassNode(node.nodeId());
                break;
            }
            std::vector<std::string> controls;
            for (const auto& weak : node.parameters().visible())
                if (const auto parameter = weak.lock()) {
                    // A control without a parameter type is left out of the choice.
                    const auto type = chain.getParameterType(node.talsenId(), parameter->controlId());
                    if (type != model::kParameterNone)
                        controls.push_back(parameter->controlId());
                }
            if (controls.empty())
                break;
            const auto& control = controls[n[1] % controls.size()];
            // In thousandths from 0 to 1, both ends included: 2502 modulo 1001 is 500, which gives
            // 0.5.
            const double position = static_cast<double>(n[2] % 1001) / 1000.0;
            note("  " + node.nodeId() + "." + control + " to " + std::to_string(position));
            chain.outgoingParameterHandler(node.talsenId(), node.nodeId(), control, position);
            break;
        }
        case Action::ChangeEffect: {
            if (!chain.canEdit.value())
                break;
            const auto& chainShown = chain.active.value().model.nodeModelChainer();
            std::vector<const model::NodeModel*> nodes;
            // Every node can be picked here, pass-through nodes included, unlike for knob and
            // bypass.
            for (const auto& node : chainShown)
                nodes.push_back(&node);
            const auto& node = *nodes[n[0] % nodes.size()];
            // A copy, as the chain that `node` refers to may be replaced once the effect is
            // changed.
            const std::string nodeId = node.nodeId();
            chain.swapNode(nodeId);
            auto* chooser = dialogAs<ChangeEffectDialogComponent>();
            if (!chooser)
                return "no effect chooser for " + nodeId;
            std::vector<int> offered;
            // Disabled rows are left out, and so is the one already selected, because picking it
            // would change nothing.
            for (std::size_t i = 0; i < chooser->items.size(); ++i)
                if (chooser->items[i].enabled && !chooser->items[i].selected)
                    offered.push_back(static_cast<int>(i));
            if (!offered.empty()) {
                const int row = offered[n[1] % offered.size()];
                chooser->swapList.selectSingleRow(row, true);
                settle();
            }
            // One in three is cancelled. Either way no slot is written: a confirmed effect is
            // still an unsaved edit.
            const bool keep = n[2] % 3 != 0;
            note("  " + nodeId + ": " + (keep ? "done" : "cancelled"));
            // Looked up again, since the dialog may have closed while the answers came in.
            if (dialogAs<ChangeEffectDialogComponent>())
                finish(keep ? DialogComponent::Confirm : DialogComponent::Cancel);
            break;
        }
        case Action::Undo:
            note(invoke(CommandTable::undo) ? "  undone" : "  nothing to undo");
            break;
        case Action::Redo:
            note(invoke(CommandTable::redo) ? "  redone" : "  nothing to redo");
            break;
        case Action::Rename: {
            // Read before the command runs, so the expectation is tied to the slot that was shown
            // when the user asked for the rename.
            const int slot = static_cast<int>(chain.ampIndex.value().index);
            if (!invoke(CommandTable::renamePreset) || !dialogAs<RenameDialogComponent>()) {
                note("  not renamable");
                break;
            }
            const auto ampName = typedName(n[0], n[1], n[2] % 2 == 0);
            const auto fields = interface::PresetNameVX(ampName, ampName).ampNameByFields();
            auto* rename = dialogAs<RenameDialogComponent>();
            rename->nameField.line1().setText(fields[0], true);
            rename->nameField.line2().setText(fields[1], true);
            note("  slot " + std::to_string(slot + 1) + " as \"" + ampName + "\"");
            // The oracle expects a rename to store the preset as shown, with unsaved bypass
            // states, under the new name. It is recorded before Confirm, while the current
            // document is still the one being renamed.
            intent.writes[amp][slot] = working(amp, ampName);
            finish(DialogComponent::Confirm);
            break;
        }
        case Action::Save:
        case Action::SaveAs: {
            if (!chain.canSave.value()) {
                note("  nothing to save");
                break;
            }
            // A plain save takes the path through the chooser too when the application asks for a
            // new place.
            const bool viaDialog = step.action == Action::SaveAs || chain.saveAsRequired.value();
            if (!viaDialog) {
                const int slot = static_cast<int>(chain.ampIndex.value().index);
                note("  into slot " + std::to_string(slot + 1));
                // A plain save keeps the name the slot already has, so the name comes from the
                // oracle and only the bypass states from the preset shown.
                intent.writes[amp][slot]
                    = working(amp, amps_[amp].expected[static_cast<std::size_t>(slot)].name);
                invoke(CommandTable::savePreset);
                break;
            }
            chain.startSaveAsToAmp();
            pump_posted();
            return storeThroughChooser(step, amp, intent);
        }
        case Action::NewPreset: {
            if (!invoke(CommandTable::newPreset) || !dialogAs<SaveAsDialogComponent>())
                break;
            const auto ampName = typedName(n[0], n[1], n[2] % 2 == 0);
            // The overwrite question is always confirmed here, so -1 is not expected; the check
            // below covers it all the same.
            const auto slot = chooseSlot(n[3], ampName, true);
            if (!slot || *slot < 0)
                break;
            // The slot must hold the model's empty preset under the typed name. The amplifier
            // model picked afterwards does not enter this expectation.
            Stored created = Stored::of(SimPresetBank::emptyPreset(amps_[amp].model));
            created.name = ampName;
            intent.writes[amp][*slot] = created;
            note("  in slot " + std::to_string(*slot + 1) + " as \"" + ampName + "\"");
            // Then the amplifier model of the new preset.
            if (pump_until([&] { return dialogAs<ChangeEffectDialogComponent>() != nullptr; },
                    std::chrono::seconds(5))) {
                auto* chooser = dialogAs<ChangeEffectDialogComponent>();
                std::vector<int> offered;
                // The selected row may be picked as well here, unlike when an effect is changed:
                // keeping the suggested model is a valid answer.
                for (std::size_t i = 0; i < chooser->items.size(); ++i)
                    if (chooser->items[i].enabled)
                        offered.push_back(static_cast<int>(i));
                if (!offered.empty()) {
                    chooser->swapList.selectSingleRow(offered[n[2] % offered.size()], true);
                    settle();
                }
                if (dialogAs<ChangeEffectDialogComponent>())
                    finish(DialogComponent::Confirm);
            }
            break;
        }
        case Action::Duplicate: {
            if (!chain.canSaveAs.value())
                break;
            if (!invoke(CommandTable::duplicatePreset))
                break;
            return storeThroughChooser(step, amp, intent);
        }
        case Action::Clear: {
            // The current preset through its menu, or any slot through its row's clear button.
            toAmpBank();
            // Half of the time the current preset is cleared through the command, otherwise any
            // slot through its row. Only the first way depends on canClear.
            const bool current = n[0] % 2 == 0;
            const int slot = current ? static_cast<int>(chain.ampIndex.value().index)
                                     : static_cast<int>(n[1] % slotCount);
            if (current && !chain.canClear.value())
                break;
            if (current)
                invoke(CommandTable::clearPreset);
            else
                ampList().clearRequested(slot);
            if (!dialog() || !root->dialogs().isShowing())
                break;
            const bool yes = n[2] % 4 != 0;
            note("  slot " + std::to_string(slot + 1) + (yes ? "" : ": cancelled"));
            // The name is expected to become that of the empty preset as well, so nothing of the
            // old entry is kept.
            if (yes)
                intent.writes[amp][slot] = Stored::of(SimPresetBank::emptyPreset(amps_[amp].model));
            finish(yes ? DialogComponent::Confirm : DialogComponent::Cancel);
            break;
        }
        case Action::Copy: {
            // One or a few rows of the list shown.
            auto& list = app->devices().activeBankPresets();
            const bool fromAmp = app->devices().bank.value() == PresetBank::Amp;
            const int count = static_cast<int>(list.items().size());
            if (count == 0)
                break;
            const int first = static_cast<int>(n[0] % static_cast<std::uint32_t>(count));
            const int rows = 1 + static_cast<int>(n[1] % 3);
            juce::SparseSet<int> selection;
            // The range leaves out its end. Of 60 rows, first = 58 and three rows give { 58, 60 },
            // which is rows 58 and 59.
            selection.addRange({ first, std::min(count, first + rows) });
            // From here clipboard_ follows the editor's clipboard row by row. It holds the presets
            // as they are now, so later edits or saves must not show up in a paste.
            clipboard_.clear();
            for (int row = first; row < std::min(count, first + rows); ++row) {
                if (!fromAmp) {
                    // While a factory preset is auditioned, the preset shown is not that of the
                    // slot, so the stored one is expected instead.
                    clipboard_.push_back(Stored::of(SimPresetBank::factoryPreset(amps_[amp].model, row)));
                } else if (row == chain.ampIndex.value().index && !chain.isAuditioning.value()) {
                    // The slot shown is copied as shown, unsaved edits included.
                    clipboard_.push_back(
                        working(amp, amps_[amp].expected[static_cast<std::size_t>(row)].name));
                } else {
                    clipboard_.push_back(amps_[amp].expected[static_cast<std::size_t>(row)]);
                }
            }
            note("  rows " + std::to_string(first + 1) + " to "
                + std::to_string(first + static_cast<int>(clipboard_.size()))
                + (fromAmp ? "" : " of the factory list"));
            app->presetClipboard().presetCopy(selection, app->devices().bank.value());
            break;
        }
        case Action::Paste: {
            toAmpBank();
            // Whether a paste is possible and where it starts are read only after earlier requests
            // have been answered.
            settle();
            if (!app->presetClipboard().canPaste.value() || clipboard_.empty())
                break;
            const int start = ampList().currentSlot();
            if (start < 0)
                break;
            const bool yes = n[0] % 4 != 0;
            PresetFlowsAccess(*root).paste();
            pump_posted();
            // Without a question the paste goes ahead whatever `yes` says, so the intent below
            // depends on both.
            const bool asked = asksToOverwrite();
            if (asked)
                finish(yes ? DialogComponent::Confirm : DialogComponent::Cancel);
            note("  from slot " + std::to_string(start + 1) + (asked && !yes ? ": cancelled" : ""));
            // Presets that would go past the last slot are dropped: three presets pasted at slot
            // index 58 write 58 and 59 only.
            if (!asked || yes)
                for (std::size_t i = 0; i < clipboard_.size() && start + static_cast<int>(i) < slotCount; ++i)
                    intent.writes[amp][start + static_cast<int>(i)] = clipboard_[i];
            break;
        }
        case Action::Reorder: {
            toAmpBank();
            const int first = static_cast<int>(n[0] % slotCount);
            std::vector<int> rows { first };
            if (n[1] % 3 == 0)
                rows.push_back(static_cast<int>(n[2] % slotCount));
            // The binary search below needs sorted rows, and the second draw may have hit the same
            // row as the first.
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            // One value more than there are slots: the highest means behind the last row.
            const int target = static_cast<int>(n[3] % (slotCount + 1));
            std::vector<int> order;
            std::vector<int> rest;
            for (int slot = 0; slot < slotCount; ++slot)
                if (!std::binary_search(rows.begin(), rows.end(), slot))
                    rest.push_back(slot);
            // The dragged rows go in front of the row that was at `target` (or last).
            const auto insertAt
                = std::find_if(rest.begin(), rest.end(), [&](int slot) { return slot >= target; });
            // With eight slots, rows { 2, 5 } and target 4, the rest is 0 1 3 4 6 7, split before
            // 4, and the order becomes 0 1 3 2 5 4 6 7. A target that is itself dragged falls to
            // the next row that stays.
            order.assign(rest.begin(), insertAt);
            order.insert(order.end(), rows.begin(), rows.end());
            order.insert(order.end(), insertAt, rest.end());
            std::string moved;
            for (const int row : rows)
                moved += " " + std::to_string(row + 1);
            note("  rows" + moved + " before row " + std::to_string(target + 1));
            intent.order[amp] = order;
            PresetFlowsAccess(*root).moveBefore(rows, target);
            break;
        }
        case Action::Audition: {
            // The factory list, then a factory preset; a preset with unsaved edits asks first.
            if (app->devices().bank.value() != PresetBank::Factory) {
                // A refusal means the shown preset has unsaved edits, so a question must be on the
                // overlay; its absence is reported as a problem.
                if (!app->devices().shouldSelectedRowsChange(static_cast<int>(PresetBank::Factory))) {
                    pump_posted();
                    if (!dialog())
                        return std::string("no question before leaving an edited preset");
                    const bool save = n[0] % 2 == 0;
                    note(save ? "  the edited preset saved first" : "  the edits discarded");
                    if (save) {
                        const int slot = static_cast<int>(chain.ampIndex.value().index);
                        // Saving on the way out is the only slot an audition step may write. It
                        // keeps the stored name, as a plain save does.
                        intent.writes[amp][slot]
                            = working(amp, amps_[amp].expected[static_cast<std::size_t>(slot)].name);
                    }
                    // Confirm saves the edits and Alternate drops them; in both cases the editor
                    // is left to go on to the factory list by itself.
                    finish(save ? DialogComponent::Confirm : DialogComponent::Alternate);
                    settle();
                } else {
                    app->devices().selection(testing::rows(1));
                }
                pump_posted();
            }
            // If the list did not change after all, there is no factory row to click and the step
            // ends without one.
            if (app->devices().bank.value() != PresetBank::Factory)
                break;
            auto& factory = app->devices().presetsForBank(PresetBank::Factory);
            const int count = static_cast<int>(factory.items().size());
            if (count == 0)
                break;
            const int row = static_cast<int>(n[1] % static_cast<std::uint32_t>(count));
            note("  factory preset " + std::to_string(row + 1));
            click(factory, row);
            break;
        }
        case Action::Replug: {
            if (amp < 0) {
                // With nothing connected, this step puts back the first amplifier found with its
                // cable out, so a run does not stay idle.
                for (int other = 0; other < 2; ++other)
                    if (amps_[other].amp && !amps_[other].plugged) {
                        note("  the cable of the " + std::string(other == 0 ? "first" : "second")
                            + " amplifier put back");
                        if (!plug(other))
                            return std::string("not connected again");
                        return std::nullopt;
                    }
                break;
            }
            note("  the cable pulled and put back");
            unplug(amp);
            // The other of the two: index 0 gives 1, and 1 gives 0.
            const int other = 1 - amp;
            const bool otherThere = amps_[other].amp && amps_[other].plugged;
            if (otherThere) {
                // The editor closes the pulled one and waits for the user: Rescan on its no-amplifier
                // screen finds the other.
                if (!pump_until(
                        [&] { return !app->deviceState().connected.value(); }, std::chrono::seconds(10)))
                    return std::string("the pulled cable was not noticed");
                pump_posted();
                if (root->dialogs().isShowing() && dialog())
                    dialog()->exitModalState(0);
                note("  rescan");
                app->scanForDevices();
                if (!pump_until([&] { return synchronisedWith(other); }, std::chrono::seconds(10)))
                    return std::string("the other amplifier was not taken");
                // Leaving the pulled amplifier out gives later steps a time with only the other
                // one connected. A later step can plug it again, and its slots are checked
                // meanwhile.
                if (n[0] % 2 == 0) {
                    note("  (left out for now)");
                    break;
                }
            } else if (!pump_until(
                           [&] { return !app->deviceState().connected.value(); }, std::chrono::seconds(10))) {
                return std::string("the pulled cable was not noticed");
            }
            pump_posted();
            // The notice about the lost connection has to go first, as plug() looks for the
            // chooser on the same overlay.
            if (root->dialogs().isShowing() && dialog())
                dialog()->exitModalState(0);
            // The answer counts only if the other amplifier is open now; otherwise no chooser
            // appears and the amplifier must simply connect again.
            if (!plug(amp, n[1] % 2 == 0))
                return std::string("not connected again");
            break;
        }
        case Action::SecondAmp: {
            const int other = 1 - amp;
            if (amps_[other].amp && amps_[other].plugged) {
                note("  the other amplifier is plugged already");
                break;
            }
            note(std::string("  the ") + (other == 0 ? "first" : "second") + " amplifier plugged");
            if (!plug(other, n[0] % 3 != 0))
                return std::string("the chooser did not connect");
            break;
        }
        }
        return std::nullopt;
    }

    RunSetup setup_;
    std::array<Amp, 2> amps_;
    std::vector<Stored> clipboard_;
    // Points to the transcript of the outcome that run() is building, and is null between runs.
    std::vector<std::string>* log_ = nullptr;
};

// A few seeds in every run of the suite.
class SeededSequences : public Sequences, public ::testing::WithParamInterface<std::uint64_t> { };

// Each seed is a test of its own, so one that fails does not keep the others from running.
TEST_P(SeededSequences, KeepTheWindowTheModelAndTheAmplifiersInAgreement)
{
    const auto setup = RunSetup::of(GetParam());
    const auto steps = static_cast<std::size_t>(setting("VAEL_SEQUENCE_STEPS", 200));
    const bool passed = runAndReport(setup, steps);
    std::cout << setup.text() << ": " << steps << " steps " << (passed ? "passed" : "FAILED") << std::endl;
}

// The seed becomes the end of the test's name, so a single one can be picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Seeds, SeededSequences, ::testing::Values(52001, 52002, 52003),
    [](const auto& seed) { return std::to_string(seed.param); });

// The seeds of VAEL_SEQUENCE_SEEDS, then fresh seeds for VAEL_SEQUENCE_MINUTES minutes
// (scripts/run-sequence-test); skipped when neither is set.
TEST_F(Sequences, FreshSeedsForAsLongAsAsked)
{
    const auto steps = static_cast<std::size_t>(setting("VAEL_SEQUENCE_STEPS", 300));
    // 0 stands for no timed runs; the listed seeds, if there are some, are then all that is run.
    const auto minutes = setting("VAEL_SEQUENCE_MINUTES", 0);
    std::vector<std::uint64_t> seeds;
    if (const char* listed = std::getenv("VAEL_SEQUENCE_SEEDS"); listed && *listed) {
        std::istringstream in(listed);
        for (std::string seed; std::getline(in, seed, ',');)
            seeds.push_back(std::strtoull(seed.c_str(), nullptr, 10));
    }
    if (seeds.empty() && minutes == 0)
        GTEST_SKIP() << "set VAEL_SEQUENCE_MINUTES or VAEL_SEQUENCE_SEEDS (scripts/run-sequence-test)";

    std::size_t runs = 0;
    const auto runOne = [&](std::uint64_t seed) {
        const auto setup = RunSetup::of(seed);
        const bool passed = runAndReport(setup, steps);
        ++runs;
        std::cout << setup.text() << ": " << steps << " steps " << (passed ? "passed" : "FAILED")
                  << std::endl;
        return passed;
    };
    // The first failure ends the test, as its report with the shortened steps is already written.
    for (const auto seed : seeds)
        if (!runOne(seed))
            return;
    // Counted from after the listed seeds, so they take nothing from the time asked for. With 0
    // minutes the loop below does not begin.
    const auto end = Clock::now() + std::chrono::minutes(minutes);
    std::random_device fresh;
    // The time is looked at between runs only, so the last run may go past it. Two draws are
    // joined to fill the 64 bits of a seed.
    while (Clock::now() < end)
        if (!runOne((static_cast<std::uint64_t>(fresh()) << 32) | fresh()))
            return;
    // Reached only when every run passed, since each failure returns before this.
    std::cout << runs << " runs of " << steps << " steps, " << runs * steps << " steps in all, passed"
              << std::endl;
}

} // namespace
} // namespace qoru::vael::ui
