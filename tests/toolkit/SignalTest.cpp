// SPDX-License-Identifier: GPL-3.0-or-later
// The emission rules of the in-house signal, and what connections do once their signal is gone.
#include "toolkit/signal/Signal.h"
#include "toolkit/signal/ScopedConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qoru::vael::ui::Connection;
using qoru::vael::ui::ScopedConnection;
using qoru::vael::ui::Signal;

// A signal under test with a trace of which slot ran with which argument ("a1 b1 ...").
struct Stage {
    // Held by pointer so that a slot can destroy the signal in the middle of an emission; whoever
    // emits again has to check for null first.
    std::unique_ptr<Signal<void(int)>> signal = std::make_unique<Signal<void(int)>>();
    std::vector<std::string> trace;
    // In order of connection, so connections[1] is the second slot. The cases use these indices to
    // disconnect a particular slot from inside another.
    std::vector<Connection> connections;

    // Connects a slot that records its name and then does `then`.
    void slot(const std::string& name, std::function<void(int)> then = {})
    {
        // The slot captures `this`, so a stage must not move once it has slots.
        connections.push_back(signal->connect([this, name, then](int value) {
            // Recorded before `then` runs, so a slot that throws or destroys the signal still
            // leaves its entry in the trace.
            trace.push_back(name + std::to_string(value));
            if (then)
                then(value);
        }));
    }
    std::string joined() const
    {
        std::string text;
        for (const std::string& entry : trace)
            text += (text.empty() ? "" : " ") + entry;
        return text;
    }
};

struct EmissionCase {
    std::string name;
    // Sets up the slots alone; the emitting is done by the test body, the same for each case.
    std::function<void(Stage&)> arrange;
    // Emits 1, then 2 (when the first emission did not throw).
    std::string expected;
};

class EmissionRules : public ::testing::TestWithParam<EmissionCase> { };

TEST_P(EmissionRules, CallsTheSlotsTheRulesName)
{
    Stage stage;
    GetParam().arrange(stage);
    try {
        (*stage.signal)(1);
        // Null when a slot has reset the signal during the first emission.
        if (stage.signal)
            (*stage.signal)(2);
    } catch (const std::runtime_error& e) {
        // An exception also skips the second emission, so the trace of such a case ends with this
        // entry and holds no "a2".
        stage.trace.push_back(std::string("threw:") + e.what());
    }
    EXPECT_EQ(stage.joined(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Signal, EmissionRules,
    ::testing::Values(EmissionCase { "InConnectionOrder",
                          [](Stage& s) {
                              s.slot("a");
                              s.slot("b");
                              s.slot("c");
                          },
                          "a1 b1 c1 a2 b2 c2" },
        EmissionCase { "SlotConnectedDuringEmissionRunsFromTheNext",
            [](Stage& s) {
                s.slot("a", [&s](int v) {
                    // Connected while 1 is being emitted, "late" is not called for it. It first
                    // runs with 2, at the end of the order, after "b".
                    if (v == 1)
                        s.slot("late");
                });
                s.slot("b");
            },
            "a1 b1 a2 b2 late2" },
        // A slot disconnected by an earlier slot of the same emission is not called any more:
        // its owner may just have been destroyed.
        EmissionCase { "SlotDisconnectedDuringEmissionIsNotCalledByIt",
            [](Stage& s) {
                // Runs again in the second emission, where the connection is already cut:
                // disconnecting twice has no effect.
                s.slot("a", [&s](int) { s.connections[1].disconnect(); });
                s.slot("b");
                s.slot("c");
            },
            "a1 c1 a2 c2" },
        EmissionCase { "SlotDisconnectingItselfRunsOnce",
            [](Stage& s) {
                // connections[0] is the slot that is running. It finishes its call, giving "a1",
                // and is missing from the second emission.
                s.slot("a", [&s](int) { s.connections[0].disconnect(); });
                s.slot("b");
            },
            "a1 b1 b2" },
        EmissionCase { "ReentrantEmissionRunsToItsEndFirst",
            [](Stage& s) {
                s.slot("a", [&s](int v) {
                    // Without the condition the slot would emit from within its own emission for
                    // ever. With 10 it does nothing more, so "a10 b10" completes before the outer
                    // emission reaches "b1".
                    if (v == 1)
                        (*s.signal)(10);
                });
                s.slot("b");
            },
            "a1 a10 b10 b1 a2 b2" },
        EmissionCase { "ThrowingSlotEndsTheEmission",
            [](Stage& s) {
                s.slot("a");
                s.slot("b", [](int) { throw std::runtime_error("slot"); });
                s.slot("c");
            },
            "a1 b1 threw:slot" },
        EmissionCase { "SignalDestroyedByASlotCallsNoFurtherSlot",
            [](Stage& s) {
                // The signal dies while its own emission is still on the stack, so the emission
                // has to end without touching it or the remaining slot.
                s.slot("a", [&s](int) { s.signal.reset(); });
                s.slot("b");
            },
            "a1" }),
    [](const auto& p) { return p.param.name; });

TEST(Signal, ScopedConnectionEndsWithItsOwnerAndAPlainOneDoesNot)
{
    Signal<void()> signal;
    int scopedCalls = 0;
    int plainCalls = 0;
    {
        ScopedConnection scoped = signal.connect([&] { ++scopedCalls; });
        // Connection is a plain handle: when it goes out of scope the slot stays connected, so
        // this counter reaches 2 while the scoped one stops at 1.
        Connection plain = signal.connect([&] { ++plainCalls; });
        signal();
    }
    signal();
    EXPECT_EQ(scopedCalls, 1);
    EXPECT_EQ(plainCalls, 2);
}

TEST(Signal, ScopedConnectionMovesAndReassignsWithoutLosingOrLeakingASlot)
{
    Signal<void()> signal;
    int first = 0;
    int second = 0;
    ScopedConnection a = signal.connect([&] { ++first; });
    ScopedConnection b = std::move(a);
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(b.connected());
    // Assigning over a live scoped connection disconnects the slot it held, which is why `first`
    // stays 0.
    b = signal.connect([&] { ++second; }); // the first slot ends here
    signal();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Gives the connection up without cutting it. The slot no longer ends with `b`, and the next
    // emission raises `second` to 2.
    Connection released = b.release();
    signal();
    EXPECT_TRUE(released.connected());
    EXPECT_EQ(second, 2);
}

TEST(Signal, ConnectionsOfADestroyedSignalAreInert)
{
    // Declared outside the block so that both outlive the signal. Later calls on them, and the
    // destructor of `scoped`, must cope with a signal that no longer exists.
    Connection plain;
    ScopedConnection scoped;
    {
        Signal<void()> signal;
        plain = signal.connect([] {});
        scoped = signal.connect([] {});
        EXPECT_TRUE(plain.connected());
    }
    EXPECT_FALSE(plain.connected());
    plain.disconnect();
    plain.disconnect();
    scoped.disconnect();
}

TEST(Signal, AnEmptyFunctionConnectsNothing)
{
    Signal<void(int)> signal;
    Connection connection = signal.connect({});
    EXPECT_FALSE(connection.connected());
    // Emitting with no slot has to do nothing; an empty function stored as a slot would fail when
    // called here.
    signal(1);
}

TEST(Signal, ValueArgumentsReachEverySlotWhole)
{
    Signal<void(std::vector<int>, int)> rowsDropped;
    std::vector<std::vector<int>> seen;
    // This slot moves its argument away. Had both slots been given the same vector, the second
    // would find it empty and record { 7 } instead of { 3, 4, 7 }.
    rowsDropped.connect([&](std::vector<int> rows, int) { seen.push_back(std::move(rows)); });
    rowsDropped.connect([&](std::vector<int> rows, int at) {
        rows.push_back(at);
        seen.push_back(rows);
    });
    rowsDropped({ 3, 4 }, 7);
    EXPECT_EQ(seen, (std::vector<std::vector<int>> { { 3, 4 }, { 3, 4, 7 } }));
}

} // namespace
