// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionTestSupport.h"

#include "hid/SimHidDevice.h"
#include "link/ChunkCutter.h"
#include "link/events/Events.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <typeinfo>

namespace qoru::test {

namespace {

// Gives session tests a recording side and an amplifier side. Events reaching RecordingModel
// become short text through describe and are stored under a lock, where a test thread can wait for
// them; RecordedStreams stores the observable's published flags the same way. ScriptedAmp rebuilds
// commands from written reports and answers through sendToEditor, which cuts a message into input
// reports.
std::string shortTypeName(const vael::events::EventRoot& event)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(event).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(event).name();
    // The demangler allocates with malloc, hence free; a null pointer after a failed call is
    // harmless here.
    std::free(demangled);
    const std::string prefix = "qoru::vael::events::";
    // Repeats because template arguments can carry the prefix too.
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
        name.erase(at, prefix.size());
    return name;
}

} // namespace

RecordingModel::RecordingModel()
{
    initialize();
}

RecordingModel::~RecordingModel()
{
    // Has to happen in this destructor: once the EventHandler base is being destroyed, the streams
    // and recorded lines are already gone and matchEvent no longer dispatches to this class.
    deinitialize();
}

std::string RecordingModel::describe(const vael::events::EventRoot& event)
{
    using namespace vael::events;
    std::string text;
    if (const auto* compound = ni::type_cast<CompoundEvents>(&event)) {
        text = "[";
        for (const auto& member : compound->events)
            text += (text.size() > 1 ? ", " : "") + describe(*member);
        text += "]";
    } else if (const auto* edited = ni::type_cast<PresetEditedStatusEvent>(&event)) {
        text = "PresetEditedStatusEvent(" + std::to_string(edited->edited) + ")";
    } else if (const auto* replaced = ni::type_cast<NodeReplacedEvent>(&event)) {
        text = "NodeReplacedEvent(" + replaced->nodeId + "," + replaced->newNodeId + "," + replaced->talsenId
            + ")";
    } else if (const auto* slot = ni::type_cast<SlotIndexEvent>(&event)) {
        text = shortTypeName(event) + "(" + std::to_string(slot->slot.index) + ")";
    } else {
        text = shortTypeName(event);
    }
    return event.unsolicited ? text + "!" : text;
}

bool RecordingModel::matchEvent(vael::events::EventPtr event)
{
    add(describe(*event));
    return true;
}

void RecordedLines::add(std::string line)
{
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    arrived_.notify_all();
}

std::vector<std::string> RecordedLines::waitFor(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // `count` is the total since construction, not the number of new lines. On a time-out the
    // shorter list is returned without an error, so the caller must compare the contents.
    arrived_.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
    return lines_;
}

std::vector<std::string> RecordedLines::records() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

RecordedStreams::RecordedStreams()
{
    observable.subscribeIsAmpTalking(this, [this](bool v) { add("talking:" + std::to_string(v)); });
    observable.subscribeCommunicationTimeout(this, [this](bool v) { add("timeout:" + std::to_string(v)); });
    observable.subscribeAmpDisconnecting(this, [this](bool v) { add("disconnecting:" + std::to_string(v)); });
}

RecordedStreams::~RecordedStreams()
{
    // The callbacks write to the RecordedLines base, so they have to be detached before it is
    // destroyed.
    observable.unsubscribe(this);
}

void ScriptedAmp::addReply(std::vector<Envelope> reply)
{
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

std::vector<int> ScriptedAmp::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

// Returns the full report size on every path, so a partial message, a heartbeat or an unanswered
// command still counts as a complete write.
int ScriptedAmp::onWrite(sim::SimHidDevice& device, std::span<const std::uint8_t> report)
{
    std::vector<Envelope> reply;
    {
        std::lock_guard lock(mutex_);
        // Byte 0 is the report id; the chunk follows.
        if (report.size() < 1 + chunk_limits::chunk_size || !reassembler_.accept(report.subspan(1)))
            return static_cast<int>(report.size());
        if (!reassembler_.isMessageWaiting())
            return static_cast<int>(report.size());
        const auto bytes = reassembler_.takeMessage();
        TalsenMessageVX message;
        if (!message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))
            || message.has_heartbeat())
            return static_cast<int>(report.size());
        // Recorded before the script is consulted, so commands() also lists commands that get no
        // reply.
        commands_.push_back(static_cast<int>(message.type_case()));
        if (script_.empty())
            return static_cast<int>(report.size());
        reply = std::move(script_.front());
        script_.pop_front();
    }
    // The reply was moved out under the lock and is sent after its release, so pushing reports
    // does not block addReply or commands.
    for (const auto& envelope : reply)
        sendToEditor(device, *envelope);
    return static_cast<int>(report.size());
}

void sendToEditor(sim::SimHidDevice& device, const TalsenMessageVX& message)
{
    std::string bytes;
    message.SerializeToString(&bytes);
    const std::span<const std::uint8_t> payload(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (std::size_t offset = 0; offset < payload.size();) {
        // A fresh zeroed report per pass keeps byte 0, the report id, at zero and stops a short
        // last chunk from carrying bytes of the previous one.
        std::array<std::uint8_t, 1 + chunk_limits::chunk_size> report {};
        const auto header = ChunkCutter::cut(payload, offset,
            std::span<std::uint8_t, chunk_limits::chunk_size>(report.data() + 1, chunk_limits::chunk_size));
        offset += header.length;
        device.pushInputReport(report);
    }
}

} // namespace qoru::test
