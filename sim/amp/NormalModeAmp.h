// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/AmpModel.h"
#include "amp/ReportDelivery.h"
#include "amp/SimPresetBank.h"
#include "hid/SimHidPeer.h"
#include "link/ChunkReassembler.h"

#include "TalsenMessageVX.pb.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qoru::sim {

/// How a simulated amplifier in normal mode starts.
struct NormalModeAmpOptions {
    /// A version every model's supported range holds.
    static constexpr const char* defaultFirmwareVersion = "2.1.12";

    std::string firmwareVersion = defaultFirmwareVersion;
    PresetFill presets = PresetFill::Empty;
    /// One report per 1 ms USB frame each way, like USB full speed: a write waits for the first frame
    /// after the previous write's, and answers leave one report per frame (see ReportDelivery).
    bool pacedLikeUsbFullSpeed = false;
    /// Keep every exchange for transcript(); a long benchmark turns it off (the observer and the
    /// received kinds are kept either way).
    bool keepTranscript = true;

    // What the amplifier does where the wire messages leave it open. The defaults are one
    // plausible amplifier; tests run the editor against the others as well, so that it relies on
    // none of them.

    /// How the amplifier tells of its new loaded slot after a shift or a swap that moved its loaded
    /// preset (its loaded slot always follows the preset, working copy and edited flag included).
    enum class MovedSlotReport {
        None, ///< it does not: the editor has to follow the preset itself
        DisplayedSlot, ///< 47 with the new slot, after the shift's or swap's status
        LoadedSlot, ///< it reloads the preset from its new slot (unsaved edits go): [38] 37
    };
    MovedSlotReport movedSlotReport = MovedSlotReport::DisplayedSlot;
    /// Every load of a slot (33, a write or clear that loads, the front panel) reports the loaded
    /// preset's bypass states (46) after the loaded slot (37).
    bool bypassStatesWithLoad = true;
    /// A save of the auditioned working copy (53, 54) ends the audition: the slot saved into becomes
    /// the loaded slot, reported (37) after the save's status. Without it the audition goes on.
    bool auditionEndsWhenSaved = true;
};

/// A simulated amplifier in normal mode, behind a SimHidDevice (plug it in with SimAmp::plug). It
/// reassembles the editor's 64-byte output reports, parses each envelope with the project's schema,
/// applies it to its state and answers with zero or more NOT_LAST_ACK reports and then one
/// IS_LAST_ACK, cut into chunks exactly like the editor's link cuts its own messages.
///
/// State: 60 preset documents (opaque JSON text, edited with a JSON parser), the current preset (its
/// working copy) with its slot and edited ("dirty") flag, the audition flag, the USB gain, the
/// quick-access slots (8 on the Brantor VX50, 2 on the others), the firmware version text, the tuner
/// and the modal phases. Slots count from 0 in this API (slot 0 is the wire's slot 1).
///
/// Answers (command kind -> reports, then the last acknowledgement; kinds are envelope field numbers):
///   113 modal status   -> 113 with the same context, state OK
///   102 firmware       -> 103 version
///   105 read slot      -> 31 the slot's document
///   104 current preset -> 32 working copy, its slot, edited flag
///    45 set current    -> 32 as for 104 (the edited flag says whether the new working copy differs
///                         from what its slot stores)
///    62 audition state -> 63
///   106 / 108 / 202    -> 107 gain / 109 quick-access slots / 203 connected
///    34 set parameter  -> [38 edited] 35 echoing node, parameter and value
///    39 replace node   -> [38 edited] 40 node and unit; the node gets the unit's default values
///    33 load slot      -> [38 not edited] 37 the slot [46 its bypass states]
///    58 audition       -> [38 not edited] 59 the document;  60 exit audition -> 61 success (the
///                         working copy stays the auditioned preset, as the editor's model keeps it)
///    53 save           -> [38 not edited] 50 name and slot of the working copy; an auditioned
///                         working copy: see auditionEndsWhenSaved
///    54 save to slot   -> [38 not edited, when it is the current slot] 50 name and slot; saved into
///                         the current slot, the working copy takes the name (it is that slot's
///                         preset, stored under it); an auditioned working copy: see
///                         auditionEndsWhenSaved (50, [38], 37 [46], then 50 again)
///    55 write slot     -> 56 document and slot; with isLoadPreset: 56, 37 [46], then 56 again as the
///                         last acknowledgement (see below). Without it the working copy stays what
///                         it was, also when the slot written is its own: the editor loads it after.
///    51 clear slot     -> [38 not edited, when it is the current slot] 52 the slot; with
///                         isLoadPreset for another slot than the current one: 52, 37 [46], then 52
///                         again
///    41 shift / 43 swap -> 42 / 44 echoing the two slots. The loaded slot follows the loaded preset;
///                         when its number changed, the shift's or swap's status goes first and the
///                         report of movedSlotReport (47, or [38] 37 [46]) is the last acknowledgement
///                         (its slot counts after the move, so it must not come before the status).
///   201 heartbeat      -> nothing
///   anything else      -> 200 UNSUPPORTED
/// [38 ...] is a PresetEditedStatus NOT_LAST_ACK report, sent only when the edited flag changes;
/// [46 ...] a CurrentLoadedPresetIndexBypassStatus with a bit for every node but the amplifier, sent
/// with bypassStatesWithLoad.
///
/// The three commands the editor reads no answer of its own for:
///    57 rename slot    -> 56 with the renamed document and its slot: the editor's model stores the
///                         document, which now carries the new name (a 50 would make it store its
///                         working copy into that slot instead).
///   114 set USB gain   -> 107 with the gain now set, which the editor's model stores and publishes.
///   116 set QA slots   -> 109 with the whole list now set, one entry per quick-access position of
///                         this model (a shorter list changes only the positions it names, a longer
///                         one is cut), which the editor's model stores and publishes.
/// A command that loads a slot as well as writing it reports the load (37) between the write and a
/// repeat of the write as the last acknowledgement: the editor's model applies a command's reports in
/// order, so the write must come first, while an unsolicited 37 after the acknowledgement could
/// overtake it.
///
/// Refusals (200 as the last acknowledgement): a slot outside 1 to 60 (61 for a shift target), a
/// quick-access entry above 60 or a non-finite gain (INVALID_PARAM or PARAM_OUT_OF_BOUNDS), a node id
/// the working copy lacks (INVALID_NODE_ID), a parameter without a value or an unknown unit
/// (INVALID_PARAM), every command during a factory restore (FACTORY_RESTORE_IN_PROGRESS), the command
/// a test armed with refuseNext. A message that does not reassemble or parse gets no answer and is
/// counted as malformed.
///
/// Threads: the SimHidPeer callbacks run on the editor's writing thread; every other member may be
/// called from any thread. The exchange observer runs on whichever thread produced the message.
class NormalModeAmp : public SimHidPeer {
public:
    using Clock = std::chrono::steady_clock;
    using ParameterValue = std::variant<float, int, bool, std::string>;

    using Options = NormalModeAmpOptions;
    static constexpr const char* defaultFirmwareVersion = NormalModeAmpOptions::defaultFirmwareVersion;

    explicit NormalModeAmp(AmpModel model, Options options = {});
    ~NormalModeAmp() override;

    AmpModel model() const { return model_; }
    /// The device this amplifier answers through; SimAmp::plug binds it.
    void bind(const std::shared_ptr<SimHidDevice>& device);

    // --- State, read back (slots from 0; -1 for a quick-access entry without a slot) ---
    std::string presetDocument(int slot) const;
    std::string currentDocument() const;
    int currentSlot() const;
    bool isDirty() const;
    bool isAuditioning() const;
    float usbGain() const;
    std::vector<int> qaSlots() const;
    std::string firmwareVersion() const;
    bool isTunerOn() const;
    /// Whether the phase that `beginContext` opens (SYNC_BEGIN, BACKUP_BEGIN, RESTORE_BEGIN,
    /// FACTORY_RESTORE_BEGIN, VAEL_BUSY_BEGIN) is open.
    bool inPhase(ModalContext beginContext) const;
    std::size_t qaSlotCount() const;

    // --- State, set up by a test (no report is sent) ---
    void setPresetDocument(int slot, std::string document);
    void setFirmwareVersion(std::string version);
    void setUsbGain(float valueDB);

    // --- Reports on the amplifier's own initiative (UNSOLICITED) ---
    /// A knob turned on the amplifier: the working copy takes the value; 36, then 38 when the edited
    /// flag changes. False (nothing sent) when the working copy has no such node.
    bool turnKnob(const std::string& nodeId, const std::string& parameterId, ParameterValue value);
    /// A slot loaded on the front panel: the working copy becomes the slot's preset; 37 [46].
    void loadPresetFromPanel(int slot);
    /// A slot shown on the front panel without loading it: 47.
    void displayPresetFromPanel(int slot);
    /// 38 with the flag, which the amplifier also takes as its own.
    void reportPresetEdited(bool edited);
    /// A node's unit replaced on the amplifier: the working copy takes it; 40. False for an unknown
    /// node or unit.
    bool replaceNodeFromPanel(const std::string& nodeId, const std::string& unitId);
    /// 113 FACTORY_RESTORE_BEGIN; until the end, every command is refused with status 5.
    void beginFactoryRestore();
    /// Puts the factory presets into every slot, loads slot 0 and sends 113 FACTORY_RESTORE_END.
    void endFactoryRestore();
    /// 200 with the given status.
    void reportUnsupported(ErrorType status = FACTORY_RESTORE_IN_PROGRESS);

    // --- Fault knobs (the HID device's own knobs, failNextReads / failNextWrites, fail the next N
    //     reads or writes; see SimHidDevice) ---
    /// While set, commands are taken and applied but never answered.
    void staySilent(bool silent);
    /// Every answer leaves this long after its command arrived (for example past the editor's
    /// acknowledgement time-out). Zero for none.
    void setAnswerDelay(std::chrono::milliseconds delay);
    /// The next `count` answers end with a last acknowledgement of a kind the command does not take:
    /// 203 ConnectionStatus, or 103 FirmwareVersionStatus when 203 would be right.
    void answerWithWrongKind(int count = 1);
    /// The next command of `kind` (an envelope field number) is not applied and is answered with a
    /// 200 of `status` as its last acknowledgement.
    void refuseNext(int kind, ErrorType status = INVALID_PARAM);
    /// The next message sent is preceded by `count` reports of an unknown chunk type.
    void injectGarbageChunks(int count);
    /// The next message sent is preceded by a chunked message that passes 4000 bytes and never ends.
    void injectOversizedMessage();
    enum class UnplugPoint {
        InCommand, ///< at the first chunk of the next command of several chunks; that write fails
        InAnswer, ///< after the first half of the chunks of the next message sent
    };
    void unplugMidMessage(UnplugPoint point);

    // --- Observation ---
    struct Exchange {
        bool toAmp = true; ///< sent by the editor (true) or by the amplifier
        ResponseType responseType = UNSOLICITED;
        int kind = 0; ///< envelope field number; 0 for a message that did not parse
        std::string text; ///< the envelope in protobuf's one-line text form
    };
    using ExchangeObserver = std::function<void(const Exchange&)>;
    void observeExchange(ExchangeObserver observer);
    std::vector<Exchange> transcript() const;
    void clearTranscript();
    /// Kinds of the parsed messages received from the editor, heartbeats included, oldest first.
    std::vector<int> receivedKinds() const;
    std::size_t malformedMessages() const;
    /// Waits at most `timeout` until `count` messages (parsed or malformed) were received in all.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    /// The shortest time between two consecutive reports written to the amplifier, or sent by it
    /// (between their frames when paced).
    std::chrono::nanoseconds shortestWriteGap() const;
    std::chrono::nanoseconds shortestReportGap() const { return delivery_.shortestGap(); }
    /// The frames the paced answers used.
    ReportDelivery::FrameRecord reportFrames() const { return delivery_.frames(); }

    bool onOpen(SimHidDevice& device) override;
    int onWrite(SimHidDevice& device, std::span<const std::uint8_t> report) override;
    void onClose(SimHidDevice& device) override;

private:
    using Envelope = std::unique_ptr<TalsenMessageVX>;
    struct Reply {
        std::vector<Envelope> reports; ///< NOT_LAST_ACK reports, in order
        Envelope last; ///< the IS_LAST_ACK; null for no answer
    };

    Reply handleLocked(const TalsenMessageVX& message);
    Reply handleModalLocked(const ModalStatusMessage& message);
    Reply handleParameterLocked(const SetDspUnitParameter& message);
    Reply handleReplaceNodeLocked(const ReplaceNode& message);
    Reply handleWriteSlotLocked(const SavePresetAs& message);
    Reply handleClearSlotLocked(const ClearPreset& message);
    Reply handleQaSlotsLocked(const QASlotsSet& message);
    /// Stores `document` (the working copy under `name`) into `slot`: 53 and 54.
    Reply handleSaveLocked(int slot, std::string document, const std::string& name);
    /// After a shift or swap whose status is `status`: the loaded preset is in `movedSlot` now.
    Reply handleMoveLocked(int movedSlot, Envelope status);

    /// Appends a 38 report to `reply` when `edited` changes the flag.
    void setDirtyLocked(bool edited, Reply& reply);
    void setDirtyLocked(bool edited, std::vector<Envelope>& reports, ResponseType responseType);
    void loadLocked(int slot);
    /// The reports of a load of `slot`: 37 and, with bypassStatesWithLoad, 46.
    std::vector<Envelope> loadedReportsLocked(int slot, ResponseType responseType) const;
    /// Loads `slot` and appends the reports: [38 not edited] 37 [46].
    void loadAndReportLocked(int slot, Reply& reply);
    /// The reply's last report becomes its last acknowledgement.
    static void endWithLastReport(Reply& reply);
    Envelope currentPresetStatusLocked(ResponseType responseType) const;

    void answerLocked(Reply reply, Clock::time_point receivedAt);
    /// Cuts the messages into reports, applies the armed send faults and hands them to the delivery.
    void sendLocked(std::vector<Envelope> messages, Clock::time_point due);
    void sendUnsolicitedLocked(Envelope message);
    /// Under the lock, `makeReport` changes the state and returns the unsolicited report to send (null
    /// for none, which makes the result false); the observer hears of it after the lock is released.
    template <typename MakeReport> bool report(MakeReport makeReport);
    void recordLocked(const TalsenMessageVX& message, bool toAmp);
    void notifyObserver(std::vector<Exchange> records);
    std::vector<Exchange> takePendingRecordsLocked();

    const AmpModel model_;
    const Options options_;
    ReportDelivery delivery_;

    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::weak_ptr<SimHidDevice> device_;
    ChunkReassembler reassembler_;
    SimPresetBank bank_;
    std::string current_;
    int currentSlot_ = 0;
    bool dirty_ = false;
    bool auditioning_ = false;
    float usbGain_ = 0.0F;
    std::vector<int> qaSlots_;
    std::string firmwareVersion_;
    bool tunerOn_ = false;
    std::vector<bool> phases_; ///< by begin context / 2
    bool factoryRestoring_ = false;

    bool silent_ = false;
    std::chrono::milliseconds answerDelay_ { 0 };
    int wrongKind_ = 0;
    std::optional<std::pair<int, ErrorType>> refusal_; ///< the kind to refuse next, and how
    int garbageChunks_ = 0;
    bool oversized_ = false;
    std::optional<UnplugPoint> unplug_;

    std::vector<Exchange> transcript_;
    std::vector<Exchange> pendingRecords_;
    std::vector<int> receivedKinds_;
    std::size_t malformed_ = 0;
    std::optional<Clock::time_point> lastWrite_;
    std::chrono::nanoseconds shortestWriteGap_ = std::chrono::nanoseconds::max();

    std::mutex observerMutex_;
    ExchangeObserver observer_;
};

} // namespace qoru::sim
