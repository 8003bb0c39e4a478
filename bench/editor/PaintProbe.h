// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class TalsenStandaloneWindow;

namespace qoru::bench {

// The editor benchmark's eyes inside the simulated editor: it notes the end of every paint of the
// main window (a transparent component over everything, painted last), and on command runs tours
// through the editor (every preset of a bank loaded, every unit of every slot shown in the detail
// view) the way the views' own actions do, reporting for each step how long it took from the action
// to the last frame painted, and how many pictures it decoded.
//
// Commands arrive one per line on a file descriptor (read by a thread of its own that sleeps in
// read()); reports go to standard output as lines beginning "probe ", with times in microseconds of
// the steady clock (CLOCK_MONOTONIC, the same in every process of the machine):
//   probe window <t>                    the first paint of the main window
//   probe synchronised <t>              the first paint after the first synchronisation ended
//   probe step <tour> <what> <decodes> <frame ms> <chain ms> <last frame ms>
//                                       from the step's action (a preset loaded or staged when the
//                                       keyboard debounce of a list selection ends, a unit
//                                       put in a slot and its detail view shown) to the end of the
//                                       first frame painted after its chain arrived, to the chain's
//                                       arrival, and to the last frame before the window rested
//   probe done <tour> <steps>
//   probe cache <bytes held> <budget> <decodes> <hits> <evictions> <renditions>
//   probe paints <count>                the paints of the main window so far
// Commands: "tour amp", "tour factory", "tour units", "tour return <amp|factory> <first> <count>",
// "cache", "paints". Nothing of it runs between commands: at rest it costs no wake-up.
//
// Message thread, but for the command reader.
class PaintProbe {
public:
    PaintProbe(TalsenStandaloneWindow& window, int commandFd);
    ~PaintProbe();
    PaintProbe(const PaintProbe&) = delete;
    PaintProbe& operator=(const PaintProbe&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    class Overlay;
    class Settler;
    struct Step {
        std::string what;
        std::function<void()> action;
        // Whether the chain that the step waits for has arrived; none: any chain report.
        std::function<bool()> arrived;
    };

    static std::int64_t micros(Clock::time_point at);
    void painted();
    void command(const std::string& line);
    void startTour(const std::string& tour, std::vector<Step> steps);
    void nextStep();
    void checkStep();
    std::vector<Step> bankSteps(bool factory, int first, int count);
    std::vector<Step> unitSteps();
    void say(const std::string& line);

    TalsenStandaloneWindow& window_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<Settler> settler_;
    std::vector<vael::ui::ScopedConnection> connections_;
    int commandFd_;
    std::thread reader_;

    std::uint64_t paints_ = 0;
    bool windowReported_ = false;
    bool sawSynchronising_ = false;
    bool synchronisedPending_ = false;
    Clock::time_point lastPaint_ {};
    Clock::time_point framePaint_ {};
    Clock::time_point chainAt_ {};

    std::string tour_;
    std::deque<Step> steps_;
    int stepsDone_ = 0;
    Clock::time_point stepStart_ {};
    std::uint64_t stepDecodes_ = 0;
    bool chainArrived_ = false;
    // A step's selection waits for the keyboard debounce to send its load.
    bool awaitingLoad_ = false;
};

} // namespace qoru::bench
