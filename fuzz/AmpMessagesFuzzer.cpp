// SPDX-License-Identifier: GPL-3.0-or-later
// Amplifier messages after decoding, routed into a fresh device model as a connected amplifier's
// are: the session's own handler (its receive and command threads, its batching of a command's
// reports and its acknowledgement wait) and the real translator and device model, with a transport
// of this target's own that hands over the input's envelopes one at a time. Each step waits until
// the session has routed the previous one, so a run is the same every time.
//
// Input layout: one byte whose low bit picks the family (Brantor VX or Dravik VX), then records:
//   tag % 4 == 0: a command, one byte picking it from amp_commands() and one its slot (modulo 60);
//                 it is sent only while no command waits for its last acknowledgement (the
//                 session sends one at a time);
//   otherwise:    a message, two bytes of length (little-endian) and that many bytes of one encoded
//                 envelope, decoded as the link decodes a reassembled message.
//
// Invariant, once the session is closed and the model has applied every event: every preset the
// model holds (each slot, and the current one once there is one) writes, reads back for the family
// and writes the same text again.
#include "AmpCommands.h"
#include "FuzzSupport.h"
#include "PresetRoundTrip.h"
#include "device/SessionModelPort.h"
#include "device/VaelDeviceBaseEventHandler.h"
#include "link/IMessageTransport.h"
#include "link/TalsenMessageVXDecoder.h"
#include "link/events/Events.h"
#include "link/messaging/TalsenMessageTranslatorVX.h"
#include "model/VaelDeviceModel.h"

#include "TalsenMessageVX.pb.h"


#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace qoru::vael;
using interface::AmpIndex;
using Envelope = std::unique_ptr<TalsenMessageVX>;

// Far beyond any step of a run: reaching it means the session is stuck, which is a finding.
constexpr auto stuck = 20s;
// More records than the model's queue can be sure to hold are not read.
constexpr std::size_t most_records = 128;

[[noreturn]] void fault(const char* what)
{
    qoru::fuzz::fault("amplifier messages", what);
}

/// The link as the session sees it, fed by the fuzz input: one envelope at a time, handed over only
/// while the receive thread waits in awaitInput, which it reaches again once it has routed the last.
class ScriptedTransport final : public messaging::IMessageTransport {
public:
    bool isDeviceConnected() override { return true; }
    void sendMessage(Envelope message) override { trySendMessage(std::move(message)); }
    bool writeMessage(Envelope message) override { return trySendMessage(std::move(message)); }
    bool trySendMessage(Envelope message) override
    {
        {
            std::lock_guard lock(mutex);
            ++sent;
            sentKind = message ? static_cast<int>(message->type_case()) : 0;
        }
        changed.notify_all();
        return true;
    }
    void pollDevice() override { awaitInput(stuck); }
    qoru::LinkInput awaitInput(std::chrono::milliseconds) override
    {
        std::unique_lock lock(mutex);
        receiver = std::this_thread::get_id();
        ++polls;
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return next || stopped; });
        waiting = false;
        return next ? qoru::LinkInput::Reports : qoru::LinkInput::Nothing;
    }
    void processMessages() override { }
    void serviceMessages() override { }
    bool isMessageWaiting() override
    {
        std::lock_guard lock(mutex);
        return next != nullptr;
    }
    Envelope receiveMessage() override
    {
        std::lock_guard lock(mutex);
        return std::move(next);
    }

    /// Hands `message` to the receive thread and returns once the session has routed it.
    void deliver(Envelope message)
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, stuck, [this] { return waiting && !next; })) {
            fault("the receive thread stopped reading");
        }
        next = std::move(message);
        const long handedOver = polls;
        changed.notify_all();
        if (!changed.wait_for(lock, stuck, [&] { return polls > handedOver && waiting; })) {
            fault("the receive thread did not come back from routing a message");
        }
    }

    /// Waits until `count` commands have reached the link; the kind of the last one.
    int awaitSent(long count)
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, stuck, [&] { return sent >= count; })) {
            fault("a command never reached the link");
        }
        return sentKind;
    }

    long sentCount()
    {
        std::lock_guard lock(mutex);
        return sent;
    }

    bool isReceiveThread()
    {
        std::lock_guard lock(mutex);
        return std::this_thread::get_id() == receiver;
    }

    /// From now on awaitInput returns at once, so the session can close.
    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopped = true;
        }
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    Envelope next;
    bool stopped = false;
    bool waiting = false;
    long polls = 0;
    long sent = 0;
    int sentKind = 0;
    std::thread::id receiver;
};

/// The model's side of the session: every event goes to the device model; those the command thread
/// hands over (the answers that end an acknowledgement wait) are counted.
class CountingPort final : public interface::SessionModelPort {
public:
    CountingPort(model::VaelDeviceModel& model, ScriptedTransport& transport)
        : model(model)
        , transport(transport)
    {
    }

    void deliver(events::EventPtr event) override
    {
        const bool answer = !transport.isReceiveThread();
        model.sendMessage(std::move(event));
        if (answer) {
            {
                std::lock_guard lock(mutex);
                ++answers;
            }
            answered.notify_all();
        }
    }
    model::VaelDeviceModelObservable& streams() override { return model.observable(); }

    long answerCount()
    {
        std::lock_guard lock(mutex);
        return answers;
    }

    void awaitAnswers(long count)
    {
        std::unique_lock lock(mutex);
        if (!answered.wait_for(lock, stuck, [&] { return answers >= count; })) {
            fault("a last acknowledgement did not end the command's wait");
        }
    }

private:
    model::VaelDeviceModel& model;
    ScriptedTransport& transport;
    std::mutex mutex;
    std::condition_variable answered;
    long answers = 0;
};

/// Waits until the model has applied everything queued before: a firmware report with a text no
/// input can produce goes last, and its publication ends the wait.
void drain(model::VaelDeviceModel& deviceModel)
{
    static const std::string marker = "drained \x01";
    std::mutex mutex;
    std::condition_variable seen;
    bool done = false;
    int token = 0;
    deviceModel.observable().subscribeFirmwareVersion(&token, [&](const std::string& version) {
        if (version != marker) {
            return;
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        seen.notify_all();
    });
    deviceModel.sendMessage(std::make_unique<events::FirmwareVersionRequestedEvent>(marker));
    {
        std::unique_lock lock(mutex);
        if (!seen.wait_for(lock, stuck, [&] { return done; })) {
            fault("the device model did not apply its queue");
        }
    }
    deviceModel.observable().unsubscribe(&token);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_link_logging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto family = (data[0] & 1) != 0 ? interface::Device::BrantorVX : interface::Device::DravikVX;
    const messaging::TalsenMessageTranslatorVX reader;
    const qoru::TalsenMessageVXDecoder decoder;

    model::VaelDeviceModel deviceModel(family);
    auto transport = std::make_shared<ScriptedTransport>();
    auto translator = std::make_shared<messaging::TalsenMessageTranslatorVX>();
    auto port = std::make_unique<CountingPort>(deviceModel, *transport);
    CountingPort& answers = *port;
    // Never reached: the run waits for every answer it expects, and the session closes at its end.
    auto session
        = std::make_unique<interface::VaelDeviceBaseEventHandler>(std::move(port), std::chrono::hours(1));
    session->setupMsgTransportAndTranslator(transport, translator);

    bool commandWaits = false;
    int sentKind = 0;
    std::size_t at = 1;
    for (std::size_t records = 0; at < size && records < most_records; ++records) {
        const std::uint8_t tag = data[at++];
        if (tag % 4 == 0) {
            if (size - at < 2) {
                break;
            }
            const auto& commands = qoru::fuzz::amp_commands();
            const auto& make = commands[data[at] % commands.size()];
            const AmpIndex slot(data[at + 1] % 60);
            at += 2;
            if (commandWaits) {
                continue;
            }
            const long before = transport->sentCount();
            session->queueCommand(make(slot));
            sentKind = transport->awaitSent(before + 1);
            commandWaits = true;
            continue;
        }
        if (size - at < 2) {
            break;
        }
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        auto bytes = std::make_unique<std::vector<std::uint8_t>>(data + at, data + at + length);
        at += length;
        Envelope envelope = decoder.decodeMessage(std::move(bytes));
        if (!envelope) {
            continue;
        }
        // Whether this message ends the command's wait, as the session decides it.
        bool ends = false;
        if (commandWaits && envelope->responsetype() == IS_LAST_ACK
            && reader.isValidAck(sentKind, static_cast<int>(envelope->type_case()))) {
            ends = reader.talsenMessageToEvent(std::make_unique<TalsenMessageVX>(*envelope)) != nullptr;
        }
        const long answered = answers.answerCount();
        transport->deliver(std::move(envelope));
        if (ends) {
            answers.awaitAnswers(answered + 1);
            commandWaits = false;
        }
    }

    transport->stop();
    session.reset();
    drain(deviceModel);

    const auto presets = deviceModel.presetListModel();
    for (const auto& preset : presets.presetList()) {
        qoru::fuzz::expect_round_trip(preset, family, "amplifier messages", "a slot's preset");
    }
    // A model that was never given a current preset holds none, only the empty default.
    static const std::string none = model::SignalChainModel().serializeToString();
    const auto current = deviceModel.currentSignalChainModel();
    if (current.serializeToString() != none) {
        qoru::fuzz::expect_round_trip(current, family, "amplifier messages", "the current preset");
    }
    return 0;
}
