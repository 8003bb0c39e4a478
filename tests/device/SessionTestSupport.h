// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hid/SimHidPeer.h"
#include "link/ChunkReassembler.h"
#include "link/events/EventHandler.h"
#include "model/VaelDeviceModelObservable.h"

#include "TalsenMessageVX.pb.h"
#include "support/Deadlines.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qoru::test {

/// Lines recorded from any thread, and a wait for them.
class RecordedLines {
public:
    void add(std::string line);
    /// Waits at most `timeout` until at least `count` lines arrived; the lines so far.
    std::vector<std::string> waitFor(
        std::size_t count, std::chrono::milliseconds timeout = deadline(std::chrono::seconds(5)));
    std::vector<std::string> records() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
};

/// The device model's streams that the session publishes on, recorded in publication order as
/// "talking:0", "timeout:1", "disconnecting:1".
class RecordedStreams : public RecordedLines {
public:
    RecordedStreams();
    ~RecordedStreams();

    vael::model::VaelDeviceModelObservable observable;
};

/// Stands in for the device model: its queue records every event it is handed, on its own worker
/// thread like the model, as a short text ("LoadPresetEvent(4)", "ParamTypeEvent<float>!" for an
/// unsolicited one, "[A, B]" for a compound event).
class RecordingModel : public vael::events::EventHandler, public RecordedLines {
public:
    RecordingModel();
    ~RecordingModel() override;

    static std::string describe(const vael::events::EventRoot& event);

    vael::model::VaelDeviceModelObservable& observable() { return streams.observable; }
    RecordedStreams streams;

protected:
    bool matchEvent(vael::events::EventPtr event) override;
};

/// A scripted amplifier on the simulated HID bus: it reassembles each command the editor sends and
/// answers it with the next reply of its script (a list of envelopes, sent in order and chunked like
/// the real link does); heartbeats get nothing, nor does a command once the script is used up.
class ScriptedAmp : public sim::SimHidPeer {
public:
    using Envelope = std::unique_ptr<TalsenMessageVX>;

    void addReply(std::vector<Envelope> reply);
    /// Kinds of the commands received (heartbeats left out), oldest first.
    std::vector<int> commands() const;

    int onWrite(sim::SimHidDevice& device, std::span<const std::uint8_t> report) override;

private:
    mutable std::mutex mutex_;
    ChunkReassembler reassembler_;
    std::deque<std::vector<Envelope>> script_;
    std::vector<int> commands_;
};

/// Pushes `message` onto `device` as input reports, chunked like the link.
void sendToEditor(sim::SimHidDevice& device, const TalsenMessageVX& message);

} // namespace qoru::test
