// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/NormalModeAmp.h"

#include "hid/SimHidRegistry.h"
#include "link/ChunkCutter.h"
#include "link/ChunkType.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <iterator>
#include <thread>
#include <utility>

namespace qoru::sim {

namespace {

using nlohmann::json;
using Envelope = std::unique_ptr<TalsenMessageVX>;

// Plays the amplifier's end of the HID link. onWrite joins incoming chunks into a message,
// handleLocked applies it to the state and builds a Reply of interim reports and one last answer,
// and answerLocked passes these to sendLocked, which cuts them into reports for delivery_. Panel
// actions change the same state and go out through sendLocked too, marked UNSOLICITED. Methods
// ending in Locked need mutex_ held by the caller. Exchanges gather in pendingRecords_ under that
// lock and reach the observer only after it is released.
constexpr int busyPhaseCount = 6; // begin contexts 0, 2, 4, 6 (tuner, unused), 8, 10
constexpr std::uint8_t garbageChunkType = 0x36;

Envelope envelope(ResponseType responseType)
{
    auto message = std::make_unique<TalsenMessageVX>();
    message->set_responsetype(responseType);
    return message;
}

// Slots count from 0 in this class and from 1 on the wire, so slot 0 goes out as 1. Handlers
// subtract 1 on the way in; a QA slot sent as 0 is stored as -1 and reported as 0 again.
int toWire(int slot)
{
    return slot + 1;
}

// With the default response type this is the complete answer to a refused command.
// reportUnsupported passes UNSOLICITED instead.
Envelope unsupported(ErrorType status, ResponseType responseType = IS_LAST_ACK)
{
    auto message = envelope(responseType);
    message->mutable_unsupportedmessagestatus()->set_status(status);
    return message;
}

Envelope loadedSlot(int slot, ResponseType responseType)
{
    auto message = envelope(responseType);
    message->mutable_currentloadedpresetindexstatus()->set_currentloadedpresetindex(toWire(slot));
    return message;
}

Envelope editedStatus(bool edited, ResponseType responseType)
{
    auto message = envelope(responseType);
    message->mutable_preseteditedstatus()->set_presetedited(edited);
    return message;
}

Envelope modalStatus(ModalContext context, ResponseType responseType)
{
    auto message = envelope(responseType);
    message->mutable_modalstatusmessage()->set_context(context);
    message->mutable_modalstatusmessage()->set_state(OK);
    return message;
}

Envelope newPresetSaved(const std::string& document, int slot, ResponseType responseType)
{
    auto message = envelope(responseType);
    auto* status = message->mutable_newpresetsavedstatus();
    status->set_presetdata(document);
    status->set_presetslot(toWire(slot));
    return message;
}

Envelope clearedSlot(int slot, ResponseType responseType)
{
    auto message = envelope(responseType);
    message->mutable_clearpresetstatus()->set_slotindex(toWire(slot));
    return message;
}

Envelope presetSaved(const std::string& name, int slot, ResponseType responseType = IS_LAST_ACK)
{
    auto message = envelope(responseType);
    message->mutable_presetsavedstatus()->set_name(name);
    message->mutable_presetsavedstatus()->set_slot(toWire(slot));
    return message;
}

// The parameter value of a set/status message as JSON, or nothing when the message carries none.
template <typename Parameter> std::optional<json> valueOf(const Parameter& parameter)
{
    // A float is widened to double for the JSON, so 0.5 stays 0.5 but 0.1 becomes about
    // 0.100000001. Text comparisons of preset documents see that longer number.
    switch (parameter.type_case()) {
    case Parameter::kFloatParameter:
        return json(static_cast<double>(parameter.floatparameter()));
    case Parameter::kStringParameter:
        return json(parameter.stringparameter());
    case Parameter::kSint32Parameter:
        return json(parameter.sint32parameter());
    case Parameter::kBoolParameter:
        return json(parameter.boolparameter());
    case Parameter::TYPE_NOT_SET:
        break;
    }
    return std::nullopt;
}

// The visitor matches the exact alternative, so a bool is not sent as an integer through an
// implicit conversion. Whatever is not float, int or bool goes to the string setter.
template <typename Parameter> void setValue(Parameter& parameter, const NormalModeAmp::ParameterValue& value)
{
    std::visit(
        [&parameter](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                parameter.set_floatparameter(v);
            else if constexpr (std::is_same_v<T, int>)
                parameter.set_sint32parameter(v);
            else if constexpr (std::is_same_v<T, bool>)
                parameter.set_boolparameter(v);
            else
                parameter.set_stringparameter(v);
        },
        value);
}

json toJson(const NormalModeAmp::ParameterValue& value)
{
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                return json(static_cast<double>(v));
            else
                return json(v);
        },
        value);
}

using Report = ReportDelivery::Report;

// Byte 0 of each report stays 0 and the chunk starts at byte 1, the same layout onWrite expects.
// The offset advances by the payload length the cutter returns, which must be above zero for the
// loop to end. An empty message gives no reports.
std::vector<Report> reportsOf(const std::string& bytes)
{
    std::vector<Report> reports;
    const std::span<const std::uint8_t> message(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (std::size_t offset = 0; offset < message.size();) {
        Report report(chunk_limits::report_size, 0);
        const auto header = ChunkCutter::cut(message, offset,
            std::span<std::uint8_t, chunk_limits::chunk_size>(report.data() + 1, chunk_limits::chunk_size));
        offset += header.length;
        reports.push_back(std::move(report));
    }
    return reports;
}

// Type goes to byte 1, length to byte 2 and the fill from byte 3, so a length of 5 fills bytes 3
// to 7. The caller must keep 3 + length within report_size, since the fill is not bounded here.
Report chunkReport(std::uint8_t type, std::uint8_t length, std::uint8_t fill)
{
    Report report(chunk_limits::report_size, 0);
    report[1] = type;
    report[2] = length;
    std::fill(report.begin() + 3, report.begin() + 3 + length, fill);
    return report;
}

// Chunks that open a message and keep it going past the largest envelope, without ever ending it.
std::vector<Report> oversizedReports()
{
    const auto length = static_cast<std::uint8_t>(chunk_limits::max_payload);
    std::vector<Report> reports { chunkReport(
        static_cast<std::uint8_t>(ChunkType::MessageBegin), length, 0x55) };
    // The first chunk already counts as sent. A total equal to the limit still gets another chunk,
    // so the sum ends above it: with payloads of 60 and a limit of 120, two continuations follow
    // and 180 bytes are sent.
    for (std::size_t sent = length; sent <= chunk_limits::max_message; sent += length)
        reports.push_back(chunkReport(static_cast<std::uint8_t>(ChunkType::MessageContinue), length, 0x55));
    return reports;
}

// A phase begins with an even context and ends with the odd one after it, so 8 and 9 both give
// index 4. A context taken from a message can lie past the table, so the result must be compared
// with phases_.size() before use.
std::size_t phaseIndex(int beginContext)
{
    return static_cast<std::size_t>(beginContext / 2);
}

Envelope displayedSlot(int slot, ResponseType responseType)
{
    auto message = envelope(responseType);
    message->mutable_currentdisplayedpresetindexstatus()->set_currentdisplayedpresetindex(toWire(slot));
    return message;
}

} // namespace

// The later initialisers read options_, because the argument has been moved from by then. Members
// are initialised in the order the class declares them, so options_ has to stay ahead of delivery_
// and bank_, and bank_ ahead of current_, which copies slot 0.
NormalModeAmp::NormalModeAmp(AmpModel model, Options options)
    : model_(model)
    , options_(std::move(options))
    , delivery_(options_.pacedLikeUsbFullSpeed)
    , bank_(model, options_.presets)
    , current_(bank_.at(0))
    , qaSlots_(model == AmpModel::BrantorVX50 ? 8 : 2)
    , firmwareVersion_(options_.firmwareVersion)
    , phases_(busyPhaseCount, false)
{
    // Each QA slot starts on the preset with its own index, so a model with two of them reports 1
    // and 2 on the wire.
    for (std::size_t i = 0; i < qaSlots_.size(); ++i)
        qaSlots_[i] = static_cast<int>(i);
}

NormalModeAmp::~NormalModeAmp() = default;

// The device is held weakly and locked only when it is to be unplugged, so binding does not keep
// it alive. delivery_ is bound after mutex_ is released.
void NormalModeAmp::bind(const std::shared_ptr<SimHidDevice>& device)
{
    {
        std::lock_guard lock(mutex_);
        device_ = device;
    }
    delivery_.bind(device);
}

// --- State ---

std::string NormalModeAmp::presetDocument(int slot) const
{
    std::lock_guard lock(mutex_);
    return bank_.at(slot);
}

// Returns the working copy. Knob turns and parameter commands change it while the bank keeps the
// stored document, so the two differ until a save or a load.
std::string NormalModeAmp::currentDocument() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

int NormalModeAmp::currentSlot() const
{
    std::lock_guard lock(mutex_);
    return currentSlot_;
}

bool NormalModeAmp::isDirty() const
{
    std::lock_guard lock(mutex_);
    return dirty_;
}

bool NormalModeAmp::isAuditioning() const
{
    std::lock_guard lock(mutex_);
    return auditioning_;
}

float NormalModeAmp::usbGain() const
{
    std::lock_guard lock(mutex_);
    return usbGain_;
}

std::vector<int> NormalModeAmp::qaSlots() const
{
    std::lock_guard lock(mutex_);
    return qaSlots_;
}

std::string NormalModeAmp::firmwareVersion() const
{
    std::lock_guard lock(mutex_);
    return firmwareVersion_;
}

bool NormalModeAmp::isTunerOn() const
{
    std::lock_guard lock(mutex_);
    return tunerOn_;
}

// An odd context has to be turned away first: it ends a phase and shares its index with the begin
// context, so 9 would otherwise answer for 8. A context past the table is simply not in a phase.
bool NormalModeAmp::inPhase(ModalContext beginContext) const
{
    std::lock_guard lock(mutex_);
    const std::size_t index = phaseIndex(beginContext);
    return beginContext % 2 == 0 && index < phases_.size() && phases_[index];
}

std::size_t NormalModeAmp::qaSlotCount() const
{
    std::lock_guard lock(mutex_);
    return qaSlots_.size();
}

// When the slot is the loaded one, the working copy is replaced and its edits are lost. It is read
// back from the bank because document has been moved from. No report is sent, so the host learns
// of the change only by asking.
void NormalModeAmp::setPresetDocument(int slot, std::string document)
{
    std::lock_guard lock(mutex_);
    bank_.set(slot, std::move(document));
    if (slot == currentSlot_) {
        current_ = bank_.at(slot);
        dirty_ = false;
    }
}

void NormalModeAmp::setFirmwareVersion(std::string version)
{
    std::lock_guard lock(mutex_);
    firmwareVersion_ = std::move(version);
}

void NormalModeAmp::setUsbGain(float valueDB)
{
    std::lock_guard lock(mutex_);
    usbGain_ = valueDB;
}

// --- Unsolicited reports ---

template <typename MakeReport> bool NormalModeAmp::report(MakeReport makeReport)
{
    // makeReport runs under mutex_, so it can change state and build the message in one step. A
    // null envelope means nothing happened: nothing is sent and the result is false. The observer
    // is called after the inner block, with the lock released.
    std::vector<Exchange> records;
    {
        std::lock_guard lock(mutex_);
        Envelope message = makeReport();
        if (!message)
            return false;
        sendUnsolicitedLocked(std::move(message));
        records = takePendingRecordsLocked();
    }
    notifyObserver(std::move(records));
    return true;
}

bool NormalModeAmp::turnKnob(const std::string& nodeId, const std::string& parameterId, ParameterValue value)
{
    std::vector<Exchange> records;
    {
        std::lock_guard lock(mutex_);
        // The edit is made on a copy and returned only on success, so an unknown node or parameter
        // leaves current_ as it was and sends nothing.
        auto edited = SimPresetBank::withParameter(current_, nodeId, parameterId, toJson(value));
        if (!edited)
            return false;
        current_ = std::move(*edited);
        auto message = envelope(UNSOLICITED);
        auto* status = message->mutable_dspunitparameterstatus();
        status->set_nodeid(nodeId);
        status->set_parameterid(parameterId);
        setValue(*status, value);
        // The parameter status goes first and the edited status second. The second is added only
        // when the preset was clean before, so a run of knob turns reports the edited state once.
        std::vector<Envelope> messages;
        messages.push_back(std::move(message));
        setDirtyLocked(true, messages, UNSOLICITED);
        sendLocked(std::move(messages), Clock::now());
        records = takePendingRecordsLocked();
    }
    notifyObserver(std::move(records));
    return true;
}

// The slot is not checked here, so the caller must pass a valid one. Unlike a load by command, the
// edited flag is dropped without a report of its own; the host sees only the loaded slot and, if
// enabled, the bypass states.
void NormalModeAmp::loadPresetFromPanel(int slot)
{
    std::vector<Exchange> records;
    {
        std::lock_guard lock(mutex_);
        loadLocked(slot);
        sendLocked(loadedReportsLocked(slot, UNSOLICITED), Clock::now());
        records = takePendingRecordsLocked();
    }
    notifyObserver(std::move(records));
}

// Reports another slot on the display only. The loaded preset, currentSlot_ and the edits stay as
// they are.
void NormalModeAmp::displayPresetFromPanel(int slot)
{
    report([&] {
        auto message = envelope(UNSOLICITED);
        message->mutable_currentdisplayedpresetindexstatus()->set_currentdisplayedpresetindex(toWire(slot));
        return message;
    });
}

// Sends the status even when the flag already has this value, unlike setDirtyLocked, so a repeated
// report can be produced on purpose.
void NormalModeAmp::reportPresetEdited(bool edited)
{
    report([&] {
        dirty_ = edited;
        return editedStatus(edited, UNSOLICITED);
    });
}

bool NormalModeAmp::replaceNodeFromPanel(const std::string& nodeId, const std::string& unitId)
{
    // The return type is spelled out because the lambda returns both nullptr and an Envelope,
    // which cannot be deduced as one type. An unknown unit or node gives null, and report then
    // returns false.
    return report([&]() -> Envelope {
        const auto defaults = SimPresetBank::unitDefaults(model_, unitId);
        auto replaced
            = defaults ? SimPresetBank::withUnit(current_, nodeId, unitId, *defaults) : std::nullopt;
        if (!replaced)
            return nullptr;
        current_ = std::move(*replaced);
        auto message = envelope(UNSOLICITED);
        message->mutable_replacenodestatus()->set_nodeidreplaced(nodeId);
        message->mutable_replacenodestatus()->set_talsenidreplaced(unitId);
        return message;
    });
}

// From here until endFactoryRestore, handleLocked refuses every command except the heartbeat,
// which gets no answer at all. The bank itself is replaced only at the end.
void NormalModeAmp::beginFactoryRestore()
{
    report([&] {
        factoryRestoring_ = true;
        phases_[phaseIndex(FACTORY_RESTORE_BEGIN)] = true;
        return modalStatus(FACTORY_RESTORE_BEGIN, UNSOLICITED);
    });
}

void NormalModeAmp::endFactoryRestore()
{
    report([&] {
        // The bank must be replaced before slot 0 is loaded, or the working copy would still come
        // from the old presets. USB gain and QA slots are not reset.
        bank_ = SimPresetBank(model_, PresetFill::Factory);
        loadLocked(0);
        factoryRestoring_ = false;
        phases_[phaseIndex(FACTORY_RESTORE_BEGIN)] = false;
        return modalStatus(FACTORY_RESTORE_END, UNSOLICITED);
    });
}

void NormalModeAmp::reportUnsupported(ErrorType status)
{
    report([&] { return unsupported(status, UNSOLICITED); });
}

// --- Fault knobs ---

void NormalModeAmp::staySilent(bool silent)
{
    // Silence holds back answers only. Commands still take effect and are recorded, and panel
    // reports still go out.
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

// The delay counts from the moment the completing report was received. It applies to answers and
// not to unsolicited reports.
void NormalModeAmp::setAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    answerDelay_ = delay;
}

// Applies to the next count answers. The command itself is still carried out; only its last
// message is exchanged for one of another kind.
void NormalModeAmp::answerWithWrongKind(int count)
{
    std::lock_guard lock(mutex_);
    wrongKind_ = count;
}

// Holds one refusal at a time: a second call replaces the first. It stays armed until a message of
// that kind arrives, and is then used up.
void NormalModeAmp::refuseNext(int kind, ErrorType status)
{
    std::lock_guard lock(mutex_);
    refusal_ = std::make_pair(kind, status);
}

// The chunks go out ahead of whatever is sent next, be it an answer or a panel report. Nothing is
// sent by this call itself.
void NormalModeAmp::injectGarbageChunks(int count)
{
    std::lock_guard lock(mutex_);
    garbageChunks_ = count;
}

void NormalModeAmp::injectOversizedMessage()
{
    std::lock_guard lock(mutex_);
    oversized_ = true;
}

// InCommand takes effect on the next begin or continue chunk the host writes, InAnswer on the next
// call of sendLocked. Each fires once.
void NormalModeAmp::unplugMidMessage(UnplugPoint point)
{
    std::lock_guard lock(mutex_);
    unplug_ = point;
}

// --- Observation ---

void NormalModeAmp::observeExchange(ExchangeObserver observer)
{
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

std::vector<NormalModeAmp::Exchange> NormalModeAmp::transcript() const
{
    // Stays empty when keepTranscript is off. The observer gets its records in either case.
    std::lock_guard lock(mutex_);
    return transcript_;
}

void NormalModeAmp::clearTranscript()
{
    std::lock_guard lock(mutex_);
    transcript_.clear();
}

// Holds every message that could be parsed, heartbeats and refused commands included, in order of
// arrival. Unparseable ones are counted in malformed_ instead.
std::vector<int> NormalModeAmp::receivedKinds() const
{
    std::lock_guard lock(mutex_);
    return receivedKinds_;
}

std::size_t NormalModeAmp::malformedMessages() const
{
    std::lock_guard lock(mutex_);
    return malformed_;
}

// The count is a running total of parsed and malformed messages, and clearing the transcript does
// not reset it. After three messages, waiting for one more means passing 4. Returns false when the
// timeout passes first.
bool NormalModeAmp::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return received_.wait_for(lock, timeout, [&] { return receivedKinds_.size() + malformed_ >= count; });
}

std::chrono::nanoseconds NormalModeAmp::shortestWriteGap() const
{
    std::lock_guard lock(mutex_);
    return shortestWriteGap_;
}

// --- The HID side ---

bool NormalModeAmp::onOpen(SimHidDevice& device)
{
    (void)device;
    std::lock_guard lock(mutex_);
    // Drops the part of a message that an earlier session may have left, so its chunks cannot be
    // joined to the first command of this one.
    reassembler_.clear();
    return true;
}

void NormalModeAmp::onClose(SimHidDevice& device)
{
    (void)device;
    std::lock_guard lock(mutex_);
    reassembler_.clear();
    delivery_.clear();
}

// Returns the full report size even when the chunk is malformed or its message is refused, because
// the write itself succeeded. Only an unplug during a command gives -1.
int NormalModeAmp::onWrite(SimHidDevice& device, std::span<const std::uint8_t> report)
{
    (void)device;
    std::optional<Clock::time_point> frame;
    if (options_.pacedLikeUsbFullSpeed) {
        // A full-speed interrupt endpoint takes one report per frame, on the host's fixed 1 ms grid:
        // the write blocks until the first frame that follows the previous write's. The frame is
        // claimed before the wait, so a late wake-up does not push the next write back.
        {
            std::lock_guard lock(mutex_);
            // With a 1 ms interval and the last write in frame 5, a call at 5.3 ms gets frame 6,
            // while one at 7.4 ms gets frame 8. The first write has no predecessor and starts from
            // the current time.
            const auto earliest = lastWrite_
                ? std::max(Clock::now(), *lastWrite_ + ReportDelivery::pacingInterval)
                : Clock::now();
            frame = ReportDelivery::frameAtOrAfter(earliest);
            // The gap is measured between claimed frames, not wake-up times, and must be taken
            // before lastWrite_ is overwritten below.
            if (lastWrite_)
                shortestWriteGap_
                    = std::min(shortestWriteGap_, std::chrono::nanoseconds(*frame - *lastWrite_));
            lastWrite_ = frame;
        }
        // The wait happens without mutex_, so getters, panel actions and fault knobs are not held
        // up by a paced write.
        std::this_thread::sleep_until(*frame);
    }

    std::vector<Exchange> records;
    std::shared_ptr<SimHidDevice> unplugNow;
    {
        std::lock_guard lock(mutex_);
        // Taken after the paced wait, so the answer delay starts when the report has arrived and
        // not when the host began writing.
        const auto now = Clock::now();
        if (!frame) {
            if (lastWrite_)
                shortestWriteGap_ = std::min(shortestWriteGap_, std::chrono::nanoseconds(now - *lastWrite_));
            lastWrite_ = now;
        }

        // Byte 0 is skipped. A short report leaves zeros at the end of the chunk, a long one is
        // cut, and a report of one byte or none gives a chunk of zeros.
        std::array<std::uint8_t, chunk_limits::chunk_size> chunk {};
        if (report.size() > 1)
            std::copy_n(report.begin() + 1, std::min(report.size() - 1, chunk.size()), chunk.begin());
        const auto type = static_cast<ChunkType>(chunk[0]);

        // The chunk is withheld from the reassembler, so the command stays unfinished. The detach
        // itself waits until the lock is released; if the device is already gone, the write
        // returns as usual.
        if (unplug_ == UnplugPoint::InCommand
            && (type == ChunkType::MessageBegin || type == ChunkType::MessageContinue)) {
            unplug_.reset();
            unplugNow = device_.lock();
        } else if (!reassembler_.accept(chunk)) {
            // A rejected chunk counts as a malformed message, and waiters are woken because
            // waitForReceived includes that count.
            ++malformed_;
            received_.notify_all();
        } else if (reassembler_.isMessageWaiting()) {
            const auto bytes = reassembler_.takeMessage();
            TalsenMessageVX message;
            // A message that cannot be parsed gets no answer. It leaves a record with kind 0 and
            // its size, so a transcript still shows that something arrived.
            if (!message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
                ++malformed_;
                Exchange record { true, UNSOLICITED, 0,
                    "unparseable message of " + std::to_string(bytes->size()) + " bytes" };
                if (options_.keepTranscript)
                    transcript_.push_back(record);
                pendingRecords_.push_back(std::move(record));
            } else {
                // The kind is stored before the command is handled, but a waiter needs mutex_ to
                // look at it. By the time it wakes, the state has changed and the answer has been
                // queued.
                receivedKinds_.push_back(static_cast<int>(message.type_case()));
                recordLocked(message, true);
                answerLocked(handleLocked(message), now);
            }
            received_.notify_all();
        }
        records = takePendingRecordsLocked();
    }
    notifyObserver(std::move(records));
    if (unplugNow) {
        // onClose takes mutex_, so the device is detached here, outside the locked block.
        SimHidRegistry::instance().detach(unplugNow);
        return -1;
    }
    return static_cast<int>(report.size());
}

// --- Commands ---

NormalModeAmp::Reply NormalModeAmp::handleLocked(const TalsenMessageVX& message)
{
    Reply reply;
    const auto kind = message.type_case();
    // The empty Reply has no last message, and answerLocked takes that as nothing to send.
    if (kind == TalsenMessageVX::kHeartbeat)
        return reply;
    // Checked ahead of the armed refusal, so a command sent during a restore does not use that
    // refusal up.
    if (factoryRestoring_) {
        reply.last = unsupported(FACTORY_RESTORE_IN_PROGRESS);
        return reply;
    }
    if (refusal_ && refusal_->first == static_cast<int>(kind)) {
        reply.last = unsupported(refusal_->second);
        refusal_.reset();
        return reply;
    }

    // Simple cases fill this message, or replace it, and break to the common end. Cases that send
    // interim reports return a Reply of their own.
    auto last = envelope(IS_LAST_ACK);
    switch (kind) {
    case TalsenMessageVX::kModalStatusMessage:
        return handleModalLocked(message.modalstatusmessage());
    case TalsenMessageVX::kFirmwareVersionRequest:
        last->mutable_firmwareversionstatus()->set_version(firmwareVersion_);
        break;
    case TalsenMessageVX::kRetrievePreset: {
        // Wire slot 1 becomes index 0. The index comes from the host, so it has to be checked
        // before the bank is read.
        const int slot = message.retrievepreset().slot() - 1;
        if (!SimPresetBank::isValidSlot(slot)) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        last->mutable_presetjsonmessage()->set_data(bank_.at(slot));
        last->mutable_presetjsonmessage()->set_slotindex(toWire(slot));
        break;
    }
    case TalsenMessageVX::kCurrentPresetRequest:
        last = currentPresetStatusLocked(IS_LAST_ACK);
        break;
    case TalsenMessageVX::kCurrentPresetSet:
        current_ = message.currentpresetset().currentpresetdata();
        // Edited means different from the stored text, so sending back exactly what the slot holds
        // clears the flag. No separate edited status is sent, because the answer carries the flag.
        dirty_ = current_ != bank_.at(currentSlot_);
        last = currentPresetStatusLocked(IS_LAST_ACK);
        break;
    case TalsenMessageVX::kAuditionStateRequest:
        last->mutable_auditionstatestatus()->set_isauditioning(auditioning_);
        break;
    case TalsenMessageVX::kUsbGainRequest:
        last->mutable_usbgainstatus()->set_valuedb(usbGain_);
        break;
    case TalsenMessageVX::kUsbGainSet: {
        const float gain = message.usbgainset().valuedb();
        // NaN and infinity are refused and the old gain is kept. Any finite value is accepted as
        // it is.
        if (!std::isfinite(gain)) {
            last = unsupported(PARAM_OUT_OF_BOUNDS);
            break;
        }
        usbGain_ = gain;
        last->mutable_usbgainstatus()->set_valuedb(usbGain_);
        break;
    }
    case TalsenMessageVX::kQASlotsRequest:
        for (const int slot : qaSlots_)
            last->mutable_qaslotsstatus()->add_slots(static_cast<std::uint32_t>(toWire(slot)));
        break;
    case TalsenMessageVX::kQASlotsSet:
        return handleQaSlotsLocked(message.qaslotsset());
    case TalsenMessageVX::kConnectionStatusRequest:
        last->mutable_connectionstatus()->set_isconnected(true);
        break;
    case TalsenMessageVX::kSetDspUnitParameter:
        return handleParameterLocked(message.setdspunitparameter());
    case TalsenMessageVX::kReplaceNode:
        return handleReplaceNodeLocked(message.replacenode());
    case TalsenMessageVX::kLoadPreset: {
        const int slot = message.loadpreset().presetindex() - 1;
        if (!SimPresetBank::isValidSlot(slot)) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        loadAndReportLocked(slot, reply);
        endWithLastReport(reply);
        return reply;
    }
    case TalsenMessageVX::kAuditionPreset:
        // An audition stores nothing, so it has no edits: the flag is reported when it changes.
        setDirtyLocked(false, reply);
        // Only the working copy is replaced. currentSlot_ and the bank stay, so a later save
        // without a slot writes the auditioned document to the slot that was loaded before.
        current_ = message.auditionpreset().presetdata();
        auditioning_ = true;
        last->mutable_auditionpresetstatus()->set_presetdata(current_);
        break;
    case TalsenMessageVX::kExitAuditionPreset:
        // Only the flag changes here; the working copy is left as it stands.
        auditioning_ = false;
        last->mutable_exitauditionpresetstatus()->set_issuccess(true);
        break;
    case TalsenMessageVX::kSaveCurrentPreset:
        return handleSaveLocked(currentSlot_, current_, SimPresetBank::nameOf(current_));
    case TalsenMessageVX::kSaveCurrentPresetTo: {
        const auto& save = message.savecurrentpresetto();
        const int slot = save.presetslot() - 1;
        // The rename works on a copy, so it can run before the slot is checked. Nothing is stored
        // unless both the slot and the new name are accepted.
        auto named = SimPresetBank::withName(current_, save.presetname());
        if (!SimPresetBank::isValidSlot(slot) || !named) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        return handleSaveLocked(slot, std::move(*named), save.presetname());
    }
    case TalsenMessageVX::kSavePresetAs:
        return handleWriteSlotLocked(message.savepresetas());
    case TalsenMessageVX::kRenamePresetAt: {
        const auto& rename = message.renamepresetat();
        const int slot = rename.presetslot() - 1;
        // Unlike in the case above, the slot must be checked first, because the document is read
        // from the bank at that index.
        std::optional<std::string> named;
        if (SimPresetBank::isValidSlot(slot))
            named = SimPresetBank::withName(bank_.at(slot), rename.presetname());
        if (!named) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        bank_.set(slot, std::move(*named));
        last = newPresetSaved(bank_.at(slot), slot, IS_LAST_ACK);
        break;
    }
    case TalsenMessageVX::kClearPreset:
        return handleClearSlotLocked(message.clearpreset());
    case TalsenMessageVX::kShiftPreset: {
        const int from = message.shiftpreset().indextoshiftfrom() - 1;
        const int to = message.shiftpreset().indextoshiftto() - 1;
        // The target may equal slotCount, one past the last index, while the source must be a real
        // slot. With 60 slots, wire target 61 is accepted and 62 is refused.
        if (!SimPresetBank::isValidSlot(from) || to < 0 || to > SimPresetBank::slotCount) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        bank_.shift(from, to);
        last->mutable_shiftpresetstatus()->set_indextoshiftfrom(toWire(from));
        last->mutable_shiftpresetstatus()->set_indextoshiftto(toWire(to));
        // The bank has already moved its documents. The loaded slot is worked out from its old
        // position, so currentSlot_ must not change before this call.
        return handleMoveLocked(SimPresetBank::slotAfterShift(currentSlot_, from, to), std::move(last));
    }
    case TalsenMessageVX::kSwapPreset: {
        const int a = message.swappreset().indexa() - 1;
        const int b = message.swappreset().indexb() - 1;
        if (!SimPresetBank::isValidSlot(a) || !SimPresetBank::isValidSlot(b)) {
            last = unsupported(INVALID_PARAM);
            break;
        }
        bank_.swap(a, b);
        last->mutable_swappresetstatus()->set_indexa(toWire(a));
        last->mutable_swappresetstatus()->set_indexb(toWire(b));
        return handleMoveLocked(SimPresetBank::slotAfterSwap(currentSlot_, a, b), std::move(last));
    }
    default:
        last = unsupported(UNSUPPORTED);
        break;
    }
    reply.last = std::move(last);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleModalLocked(const ModalStatusMessage& message)
{
    const ModalContext context = message.context();
    if (context == TUNER_ENABLE || context == TUNER_DISABLE) {
        tunerOn_ = context == TUNER_ENABLE;
    } else {
        // Context 4 sets phases_[2] and context 5 clears it. The tuner contexts are kept apart in
        // tunerOn_. A context past the table changes nothing but is still acknowledged.
        const std::size_t index = phaseIndex(context);
        if (index < phases_.size())
            phases_[index] = context % 2 == 0;
    }
    Reply reply;
    reply.last = modalStatus(context, IS_LAST_ACK);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleParameterLocked(const SetDspUnitParameter& message)
{
    Reply reply;
    // Two refusals are told apart: a message without a value gives INVALID_PARAM, and a node or
    // parameter the document does not take gives INVALID_NODE_ID. Neither changes the working
    // copy.
    const auto value = valueOf(message);
    if (!value) {
        reply.last = unsupported(INVALID_PARAM);
        return reply;
    }
    auto edited = SimPresetBank::withParameter(current_, message.nodeid(), message.parameterid(), *value);
    if (!edited) {
        reply.last = unsupported(INVALID_NODE_ID);
        return reply;
    }
    current_ = std::move(*edited);
    setDirtyLocked(true, reply);
    reply.last = envelope(IS_LAST_ACK);
    auto* status = reply.last->mutable_setdspunitparameterstatus();
    status->set_nodeid(message.nodeid());
    status->set_parameterid(message.parameterid());
    // The answer echoes the value in the type it was sent in, read from the message and not from
    // the JSON, where a float has become a double.
    switch (message.type_case()) {
    case SetDspUnitParameter::kFloatParameter:
        status->set_floatparameter(message.floatparameter());
        break;
    case SetDspUnitParameter::kStringParameter:
        status->set_stringparameter(message.stringparameter());
        break;
    case SetDspUnitParameter::kSint32Parameter:
        status->set_sint32parameter(message.sint32parameter());
        break;
    case SetDspUnitParameter::kBoolParameter:
        status->set_boolparameter(message.boolparameter());
        break;
    case SetDspUnitParameter::TYPE_NOT_SET:
        break;
    }
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleReplaceNodeLocked(const ReplaceNode& message)
{
    Reply reply;
    const std::string& nodeId = message.nodeidtoreplace();
    const std::string& unitId = message.talsenidtoreplacewith();
    // Checked separately so that an unknown node and an unknown unit get different error codes.
    // Past this point a failure is reported as INVALID_PARAM.
    if (!SimPresetBank::hasNode(current_, nodeId)) {
        reply.last = unsupported(INVALID_NODE_ID);
        return reply;
    }
    const auto defaults = SimPresetBank::unitDefaults(model_, unitId);
    // The defaults may be absent, so they are dereferenced only after the test. The result is a
    // new document, and current_ stays untouched on failure.
    auto replaced = defaults ? SimPresetBank::withUnit(current_, nodeId, unitId, *defaults) : std::nullopt;
    if (!replaced) {
        reply.last = unsupported(INVALID_PARAM);
        return reply;
    }
    current_ = std::move(*replaced);
    setDirtyLocked(true, reply);
    reply.last = envelope(IS_LAST_ACK);
    reply.last->mutable_replacenodestatus()->set_nodeidreplaced(nodeId);
    reply.last->mutable_replacenodestatus()->set_talsenidreplaced(unitId);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleWriteSlotLocked(const SavePresetAs& message)
{
    Reply reply;
    const int slot = message.presetslot() - 1;
    if (!SimPresetBank::isValidSlot(slot)) {
        reply.last = unsupported(INVALID_PARAM);
        return reply;
    }
    bank_.set(slot, message.presetdata());
    // Without the load flag only the bank changes; the working copy and its edits stay, and one
    // message answers the command.
    if (!message.isloadpreset()) {
        reply.last = newPresetSaved(bank_.at(slot), slot, IS_LAST_ACK);
        return reply;
    }
    // With the load flag the saved status is sent twice, around the load: saved, edited status if
    // there were edits, loaded slot, bypass states if enabled, then saved again as the last
    // answer.
    reply.reports.push_back(newPresetSaved(bank_.at(slot), slot, NOT_LAST_ACK));
    loadAndReportLocked(slot, reply);
    reply.last = newPresetSaved(bank_.at(slot), slot, IS_LAST_ACK);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleSaveLocked(int slot, std::string document, const std::string& name)
{
    Reply reply;
    // Stored as a copy, because document may be moved into current_ further down.
    bank_.set(slot, document);
    if (auditioning_ && options_.auditionEndsWhenSaved) {
        // The auditioned preset is that slot's preset now, and the amplifier plays it from there.
        reply.reports.push_back(presetSaved(name, slot, NOT_LAST_ACK));
        // Loading from the slot just written ends the audition, since loadLocked clears
        // auditioning_. The saved status frames the load reports on both sides.
        loadAndReportLocked(slot, reply);
        reply.last = presetSaved(name, slot);
        return reply;
    }
    // Stored into its own slot, the working copy is what the slot now holds, under the name it was
    // stored under: a later plain save stores that name again.
    if (slot == currentSlot_) {
        current_ = std::move(document);
        setDirtyLocked(false, reply);
    }
    // After a save to another slot, the working copy, its edits and currentSlot_ stay as they
    // were. Only the bank has the new document.
    reply.last = presetSaved(name, slot);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleMoveLocked(int movedSlot, Envelope status)
{
    Reply reply;
    // The loaded preset keeps playing, edits included, from wherever the move took it.
    const bool moved = movedSlot != currentSlot_;
    // The comparison above needs the old value, so the slot is updated only after it.
    currentSlot_ = movedSlot;
    if (!moved || options_.movedSlotReport == NormalModeAmpOptions::MovedSlotReport::None) {
        reply.last = std::move(status);
        return reply;
    }
    // handleLocked built the status as a last answer. Since another message follows now, it has to
    // be marked as an interim one.
    status->set_responsetype(NOT_LAST_ACK);
    reply.reports.push_back(std::move(status));
    if (options_.movedSlotReport == NormalModeAmpOptions::MovedSlotReport::DisplayedSlot) {
        reply.last = displayedSlot(currentSlot_, IS_LAST_ACK);
        return reply;
    }
    loadAndReportLocked(currentSlot_, reply);
    endWithLastReport(reply);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleClearSlotLocked(const ClearPreset& message)
{
    Reply reply;
    const int slot = message.slotindex() - 1;
    if (!SimPresetBank::isValidSlot(slot)) {
        reply.last = unsupported(INVALID_PARAM);
        return reply;
    }
    bank_.clear(slot);
    if (slot == currentSlot_) {
        // The editor's model reloads its current slot when it clears it.
        setDirtyLocked(false, reply);
        loadLocked(slot);
    } else if (message.isloadpreset()) {
        // Reached only for a slot other than the loaded one. The cleared status is sent both
        // before the load reports and as the last answer.
        reply.reports.push_back(clearedSlot(slot, NOT_LAST_ACK));
        loadAndReportLocked(slot, reply);
    }
    reply.last = clearedSlot(slot, IS_LAST_ACK);
    return reply;
}

NormalModeAmp::Reply NormalModeAmp::handleQaSlotsLocked(const QASlotsSet& message)
{
    Reply reply;
    // The whole list is checked before anything is stored, so one bad entry leaves the assignment
    // as it was. Values from 0 to slotCount pass; 0 is stored as -1.
    for (const std::uint32_t wire : message.slots())
        if (wire > static_cast<std::uint32_t>(SimPresetBank::slotCount)) {
            reply.last = unsupported(INVALID_PARAM);
            return reply;
        }
    // A short list changes only the first QA slots and surplus entries are ignored. With two QA
    // slots, a list of one replaces the first and keeps the second.
    const auto count = std::min<std::size_t>(qaSlots_.size(), static_cast<std::size_t>(message.slots_size()));
    for (std::size_t i = 0; i < count; ++i)
        qaSlots_[i] = static_cast<int>(message.slots(static_cast<int>(i))) - 1;
    reply.last = envelope(IS_LAST_ACK);
    // Answers with all QA slots, including those the command left alone, so the host sees the
    // resulting assignment.
    for (const int slot : qaSlots_)
        reply.last->mutable_qaslotsstatus()->add_slots(static_cast<std::uint32_t>(toWire(slot)));
    return reply;
}

void NormalModeAmp::setDirtyLocked(bool edited, Reply& reply)
{
    setDirtyLocked(edited, reply.reports, NOT_LAST_ACK);
}

// Reports a change and not a state: when the flag already has this value, nothing is added. The
// caller's list decides where the status falls among the other messages.
void NormalModeAmp::setDirtyLocked(bool edited, std::vector<Envelope>& reports, ResponseType responseType)
{
    if (dirty_ == edited)
        return;
    dirty_ = edited;
    reports.push_back(editedStatus(edited, responseType));
}

// Replaces the working copy and drops edits and audition silently. Callers that owe the host an
// edited status must call setDirtyLocked first, since afterwards the flag shows no change.
void NormalModeAmp::loadLocked(int slot)
{
    current_ = bank_.at(slot);
    currentSlot_ = slot;
    dirty_ = false;
    auditioning_ = false;
}

void NormalModeAmp::loadAndReportLocked(int slot, Reply& reply)
{
    // Must come before loadLocked, which clears dirty_ itself and would leave no change to report.
    setDirtyLocked(false, reply);
    loadLocked(slot);
    for (auto& loaded : loadedReportsLocked(slot, NOT_LAST_ACK))
        reply.reports.push_back(std::move(loaded));
}

// Needs at least one report, which loadAndReportLocked provides by adding the loaded slot. The
// report was built as NOT_LAST_ACK, so its type is rewritten when it becomes the answer.
void NormalModeAmp::endWithLastReport(Reply& reply)
{
    reply.last = std::move(reply.reports.back());
    reply.reports.pop_back();
    reply.last->set_responsetype(IS_LAST_ACK);
}

std::vector<Envelope> NormalModeAmp::loadedReportsLocked(int slot, ResponseType responseType) const
{
    std::vector<Envelope> reports;
    reports.push_back(loadedSlot(slot, responseType));
    if (options_.bypassStatesWithLoad) {
        auto states = envelope(responseType);
        auto* status = states->mutable_currentloadedpresetindexbypassstatus();
        status->set_currentloadedpresetindex(toWire(slot));
        // The bypass bits come from the working copy and not from the bank, so the slot must be
        // loaded before this is called.
        for (const bool bypassed : SimPresetBank::bypassBitsOf(current_))
            status->add_bypassstatus(bypassed);
        reports.push_back(std::move(states));
    }
    return reports;
}

// Document, slot and edited flag are read under one lock, so the three belong to the same moment.
Envelope NormalModeAmp::currentPresetStatusLocked(ResponseType responseType) const
{
    auto message = envelope(responseType);
    auto* status = message->mutable_currentpresetstatus();
    status->set_currentpresetdata(current_);
    status->set_currentslotindex(toWire(currentSlot_));
    status->set_currentpresetdirtystatus(dirty_);
    return message;
}

// --- Sending ---

void NormalModeAmp::answerLocked(Reply reply, Clock::time_point receivedAt)
{
    // The command has already taken effect here, so silence drops the answer together with its
    // interim reports but not the change of state.
    if (!reply.last || silent_)
        return;
    if (wrongKind_ > 0) {
        --wrongKind_;
        const bool connectionStatusIsRight = reply.last->type_case() == TalsenMessageVX::kConnectionStatus;
        reply.last = envelope(IS_LAST_ACK);
        if (connectionStatusIsRight)
            reply.last->mutable_firmwareversionstatus()->set_version(firmwareVersion_);
        else
            reply.last->mutable_connectionstatus()->set_isconnected(true);
    }
    reply.reports.push_back(std::move(reply.last));
    // Interim reports and the last answer go out as one batch, in order and with one due time.
    sendLocked(std::move(reply.reports), receivedAt + answerDelay_);
}

void NormalModeAmp::sendUnsolicitedLocked(Envelope message)
{
    std::vector<Envelope> messages;
    messages.push_back(std::move(message));
    sendLocked(std::move(messages), Clock::now());
}

void NormalModeAmp::sendLocked(std::vector<Envelope> messages, Clock::time_point due)
{
    std::vector<Report> reports;
    // Counts the member itself down to zero, so the garbage precedes this batch only.
    for (; garbageChunks_ > 0; --garbageChunks_)
        reports.push_back(chunkReport(garbageChunkType, 5, 0xEE));
    if (oversized_) {
        oversized_ = false;
        auto junk = oversizedReports();
        std::move(junk.begin(), junk.end(), std::back_inserter(reports));
    }
    for (const auto& message : messages) {
        // Messages are recorded as they are queued, before any cut below. A transcript can thus
        // show an answer that the host did not get in full.
        recordLocked(*message, false);
        std::string bytes;
        message->SerializeToString(&bytes);
        // The limit only triggers a warning; the message is still cut and sent.
        if (bytes.size() > chunk_limits::max_message)
            std::cerr << "(qoru::sim::NormalModeAmp) Sending a message of " << bytes.size()
                      << " bytes, more than the link takes.\n";
        auto chunks = reportsOf(bytes);
        std::move(chunks.begin(), chunks.end(), std::back_inserter(reports));
    }

    std::function<void()> afterLast;
    if (unplug_ == UnplugPoint::InAnswer) {
        unplug_.reset();
        // Half of the batch is kept, rounded down: 7 reports leave 3, and a single one leaves
        // none. Injected garbage counts towards the total.
        reports.resize(reports.size() / 2);
        // The callback captures the weak reference and not this object, so a waiting callback does
        // not keep the device alive.
        afterLast = [device = device_] {
            if (auto plugged = device.lock())
                SimHidRegistry::instance().detach(plugged);
        };
    }
    delivery_.deliver(std::move(reports), due, std::move(afterLast));
}

void NormalModeAmp::recordLocked(const TalsenMessageVX& message, bool toAmp)
{
    Exchange record { toAmp, message.responsetype(), static_cast<int>(message.type_case()),
        message.ShortDebugString() };
    // The transcript is optional, but a pending record is always queued, because the observer does
    // not depend on that option.
    if (options_.keepTranscript)
        transcript_.push_back(record);
    pendingRecords_.push_back(std::move(record));
}

std::vector<NormalModeAmp::Exchange> NormalModeAmp::takePendingRecordsLocked()
{
    // Leaves the list empty, so a record is handed to the observer once, by whichever call takes
    // it first.
    return std::exchange(pendingRecords_, {});
}

void NormalModeAmp::notifyObserver(std::vector<Exchange> records)
{
    // Held during the callbacks, so observeExchange on another thread waits until the batch is
    // through. mutex_ must already be released here, which lets an observer query the amplifier's
    // state.
    std::lock_guard lock(observerMutex_);
    if (!observer_)
        return;
    for (const auto& record : records)
        observer_(record);
}

} // namespace qoru::sim
