// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintProbe.h"

#include "app/App.h"
#include "app/DeviceListViewModel.h"
#include "app/DeviceState.h"
#include "app/Navigation.h"
#include "app/PresetBank.h"
#include "app/PresetListViewModel.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "assets/PictureCache.h"
#include "assets/Resources.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "model/NodeModel.h"
#include "shell/TalsenStandaloneWindow.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace qoru::bench {

namespace {

using namespace std::chrono_literals;
// A step has ended when nothing has been painted for this long after its last frame.
constexpr auto quiet = 150ms;
// A step that never settles ends here (something animates, or the amplifier did not answer).
constexpr auto longest_step = 4s;
// This period only decides how soon the end of a step is noticed. The reported times come from
// stamps taken in the paint and chain callbacks, so a coarser poll would not shift them.
constexpr int settle_poll_ms = 5;

} // namespace

// Covers the whole window and is painted last: the end of its paint is the end of the frame.
class PaintProbe::Overlay final : public juce::Component, private juce::ComponentListener {
public:
    Overlay(juce::Component& window, std::function<void()> onPaint)
        : window_(window)
        , onPaint_(std::move(onPaint))
    {
        // The overlay lies over every control it covers, so without this the window would stop
        // receiving its clicks.
        setInterceptsMouseClicks(false, false);
        // An opaque component lets JUCE skip painting what lies beneath it, which here would be
        // the whole window.
        setOpaque(false);
        window_.addAndMakeVisible(this);
        window_.addComponentListener(this);
        setBounds(window_.getLocalBounds());
    }
    // The overlay unregisters from the window here, so the window must outlive it.
    ~Overlay() override { window_.removeComponentListener(this); }

    void paint(juce::Graphics&) override { onPaint_(); }

private:
    void componentMovedOrResized(juce::Component&, bool, bool) override
    {
        setBounds(window_.getLocalBounds());
        // Brings the overlay above its siblings again so that it still paints last; false leaves
        // the keyboard focus where it was.
        toFront(false);
    }

    juce::Component& window_;
    std::function<void()> onPaint_;
};

// Watches a running step: runs only during tours.
class PaintProbe::Settler final : public juce::Timer {
public:
    explicit Settler(PaintProbe& probe)
        : probe_(probe)
    {
    }
    void timerCallback() override { probe_.checkStep(); }

private:
    PaintProbe& probe_;
};

PaintProbe::PaintProbe(TalsenStandaloneWindow& window, int commandFd)
    : window_(window)
    , overlay_(std::make_unique<Overlay>(window, [this] { painted(); }))
    , settler_(std::make_unique<Settler>(*this))
    , commandFd_(commandFd)
{
    auto& app = window.viewModel();
    // Only the first chain after the flag was cleared sets the time. With chains at 40 ms and 90
    // ms, chainAt_ stays at 40.
    connections_.emplace_back(app.signalChain().active.connect([this](const auto&) {
        if (!chainArrived_)
            chainAt_ = Clock::now();
        chainArrived_ = true;
    }));
    // Pending selections that no bank step asked for are ignored through awaitingLoad_. For a
    // step's own selection the clock restarts here, which leaves the debounce out of its times,
    // and a chain that came in during the debounce is forgotten.
    for (const auto bank : { vael::ui::PresetBank::Amp, vael::ui::PresetBank::Factory })
        connections_.emplace_back(
            app.devices().presetsForBank(bank).selectionPending.connect([this](const bool& pending) {
                // The debounced load goes out right after this.
                if (!pending && awaitingLoad_) {
                    awaitingLoad_ = false;
                    chainArrived_ = false;
                    stepStart_ = Clock::now();
                }
            }));
    // A first report of false does not count: only a synchronisation seen running and then ending
    // is announced, by a later paint.
    connections_.emplace_back(app.deviceState().synchronizing.connect([this](const bool& running) {
        if (running)
            sawSynchronising_ = true;
        else if (sawSynchronising_)
            synchronisedPending_ = true;
    }));

    if (commandFd_ >= 0)
        reader_ = std::thread([this] {
            std::string pending;
            char buffer[256];
            for (;;) {
                // Blocks until input comes, which is why this runs on its own thread.
                const ssize_t got = ::read(commandFd_, buffer, sizeof buffer);
                // Zero is the end of the input and a negative value a failed read; both end the
                // thread.
                if (got <= 0)
                    return;
                pending.append(buffer, static_cast<std::size_t>(got));
                // A read may end in the middle of a line or hold several. "pai" followed by
                // "nts\ncache\n" gives two commands; text without a closing newline stays in
                // pending and is never run.
                for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    // Commands touch components, so they are passed to the message thread. The
                    // overlay belongs to the probe, so its weak reference being null there tells a
                    // queued command that the probe is gone.
                    juce::MessageManager::callAsync(
                        [this, alive = juce::WeakReference<juce::Component>(overlay_.get()), line] {
                            if (alive != nullptr)
                                command(line);
                        });
                }
            }
        });
}

PaintProbe::~PaintProbe()
{
    // The timer and the connections call back into this object, so both are cut before the members
    // go.
    settler_->stopTimer();
    connections_.clear();
    // The reader ends at the end of its input; it is not waited for beyond that.
    if (reader_.joinable())
        reader_.detach();
}

std::int64_t PaintProbe::micros(Clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
}

void PaintProbe::say(const std::string& line)
{
    std::printf("probe %s\n", line.c_str());
    // Output to a pipe is buffered in blocks; without the flush, whoever waits for an answer could
    // wait long after it was printed.
    std::fflush(stdout);
}

void PaintProbe::painted()
{
    // framePaint_ needs no reset between steps: a value from an earlier step is older than the new
    // chainAt_, so the next frame replaces it. With a chain at 40 and frames at 55 and 70, it
    // becomes 55 and stays there.
    lastPaint_ = Clock::now();
    // The frame that shows what the step brought: the first one ended after its chain arrived.
    if (chainArrived_ && framePaint_ <= chainAt_)
        framePaint_ = lastPaint_;
    ++paints_;
    if (!windowReported_) {
        windowReported_ = true;
        say("window " + std::to_string(micros(lastPaint_)));
    }
    // If the device is not connected when synchronising ends, the report stays pending until a
    // frame painted while it is.
    if (synchronisedPending_ && window_.viewModel().deviceState().connected.value()) {
        synchronisedPending_ = false;
        say("synchronised " + std::to_string(micros(lastPaint_)));
    }
}

void PaintProbe::command(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string what;
    words >> verb >> what;
    auto& cache = window_.viewModel().resources().pictureCache();
    if (verb == "cache") {
        const auto counts = cache.counts();
        say("cache " + std::to_string(cache.bytesHeld()) + " " + std::to_string(cache.budget()) + " "
            + std::to_string(counts.decodes) + " " + std::to_string(counts.hits) + " "
            + std::to_string(counts.evictions) + " " + std::to_string(counts.renditions));
    } else if (verb == "paints") {
        say("paints " + std::to_string(paints_));
    } else if (verb == "tour" && (what == "amp" || what == "factory")) {
        startTour(what, bankSteps(what == "factory", 0, -1));
    } else if (verb == "tour" && what == "units") {
        startTour(what, unitSteps());
    } else if (verb == "tour" && what == "return") {
        // "tour return factory 10 5" plays slots 10 to 14. Any bank word but "factory" means the
        // amp bank, and missing numbers stay 0, which gives an empty tour that reports done at
        // once.
        std::string bank;
        int first = 0;
        int count = 0;
        words >> bank >> first >> count;
        startTour("return", bankSteps(bank == "factory", first, count));
    } else {
        say("unknown " + line);
    }
}

std::vector<PaintProbe::Step> PaintProbe::bankSteps(bool factory, int first, int count)
{
    auto& app = window_.viewModel();
    const int size = static_cast<int>(
        app.presets()
            .presetsForBank(factory ? vael::ui::PresetBank::Factory : vael::ui::PresetBank::Amp)
            .size());
    // A negative count means up to the end of the bank. Otherwise the range is cut to its size:
    // with 30 presets, first 28 and count 5, slots 28 and 29 remain.
    const int last = count < 0 ? size : std::min(size, first + count);
    std::vector<Step> steps;
    const auto bank = factory ? vael::ui::PresetBank::Factory : vael::ui::PresetBank::Amp;
    for (int slot = first; slot < last; ++slot) {
        Step step;
        step.what = std::to_string(slot);
        // As an arrow key moves the list's selection: the load (or staging) goes when the keyboard
        // debounce ends, and the step is timed from there.
        step.action = [this, &app, bank, slot] {
            app.nav().view.set(vael::ui::Navigation::View::overview);
            app.devices().bank.set(bank);
            auto& list = app.devices().presetsForBank(bank);
            // Raised before the selection changes, so that the end of its pending state is
            // recognised however soon it is signalled.
            awaitingLoad_ = true;
            list.setSelectionChangeIsFromKeyboard(true);
            list.selectSingleRow(slot, true);
            list.setSelectionChangeIsFromKeyboard(false);
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

// Builds one step for each enabled replacement of each node in the chain as it is now. The steps
// hold copies of the ids, because running them changes that chain. Without a device the list is
// empty.
std::vector<PaintProbe::Step> PaintProbe::unitSteps()
{
    auto& app = window_.viewModel();
    const auto device = app.connectionManager().currentVaelDevice().lock();
    std::vector<Step> steps;
    if (device == nullptr)
        return steps;
    const auto& chain = app.signalChain().active.value().model.nodeModelChainer();
    for (const auto& node : chain) {
        const std::string nodeId = node.nodeId();
        for (const auto& unit : device->availableNodeTypesForReplacement(nodeId)) {
            if (!unit.enabled())
                continue;
            Step step;
            step.what = nodeId + ":" + unit.talsenId();
            step.action = [&app, device, nodeId, unitId = unit.talsenId()] {
                app.signalChain().setFocusedNode(nodeId);
                app.nav().view.set(vael::ui::Navigation::View::effectDetail);
                device->replaceNode(unitId, nodeId);
            };
            // A chain report alone does not prove the replacement happened, so this looks for the
            // requested unit in the node. Existence is checked before the lookup.
            step.arrived = [&app, nodeId, unitId = unit.talsenId()] {
                const auto& nodes = app.signalChain().active.value().model.nodeModelChainer();
                return nodes.nodeModelExistsForId(nodeId)
                    && nodes.nodeModelForId(nodeId).talsenId() == unitId;
            };
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

// Replaces whatever steps were left, so a tour started during another ends the first without its
// "done" line.
void PaintProbe::startTour(const std::string& tour, std::vector<Step> steps)
{
    tour_ = tour;
    steps_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    stepsDone_ = 0;
    nextStep();
}

void PaintProbe::nextStep()
{
    if (steps_.empty()) {
        settler_->stopTimer();
        window_.viewModel().nav().view.set(vael::ui::Navigation::View::overview);
        say("done " + tour_ + " " + std::to_string(stepsDone_));
        return;
    }
    // The marks are reset before the action runs, since the action may itself trigger callbacks
    // that set them. For bank steps stepStart_ is provisional until the debounce ends, while the
    // decode count covers the debounce too.
    chainArrived_ = false;
    stepDecodes_ = window_.viewModel().resources().pictureCache().counts().decodes;
    stepStart_ = Clock::now();
    steps_.front().action();
    settler_->startTimer(settle_poll_ms);
}

void PaintProbe::checkStep()
{
    if (steps_.empty())
        return;
    const auto now = Clock::now();
    const Step& step = steps_.front();
    const bool arrived = step.arrived ? step.arrived() : chainArrived_;
    // Even when the step's own test passes, a frame newer than both the chain and the step start
    // is required. With a chain at 40 ms and frames at 55 and 70, the step settles at the first
    // poll from 220 ms on.
    const bool settled = !awaitingLoad_ && arrived && framePaint_ > chainAt_ && framePaint_ > stepStart_
        && now - lastPaint_ >= quiet;
    if (!settled && now - stepStart_ < longest_step)
        return;
    const auto decodes = window_.viewModel().resources().pictureCache().counts().decodes - stepDecodes_;
    // Gives -1 for a moment not later than the step's start, meaning it did not occur within this
    // step.
    auto since = [this](Clock::time_point at) {
        return at > stepStart_ ? std::chrono::duration<double, std::milli>(at - stepStart_).count() : -1.0;
    };
    // The frame of the step, when its chain arrived, and the last frame before the window rested
    // (later reports of the amplifier: the selected slot, the audition).
    char figure[96];
    // The example above prints "55.00 40.00 70.00". A step that ran out of time has -1.00 as its
    // first figure, even if a frame was recorded.
    std::snprintf(figure, sizeof figure, "%.2f %.2f %.2f", settled ? since(framePaint_) : -1.0,
        since(chainAt_), since(lastPaint_));
    // Must come before pop_front, because step refers to the front element.
    say("step " + tour_ + " " + step.what + " " + std::to_string(decodes) + " " + figure);
    steps_.pop_front();
    // Steps that timed out are counted as well.
    ++stepsDone_;
    nextStep();
}

} // namespace qoru::bench
