// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "device_types/Device.h"
#include "device_types/ModalState.h"
#include "device_types/UnsupportedErrorType.h"
#include "link/events/Event.h"
#include "link/events/EventHandler.h"
#include "model/Backup.h"
#include "model/GlobalSettingsModel.h"
#include "model/MarkerState.h"
#include "model/Notify.h"
#include "model/ParameterIdentifier.h"
#include "model/PresetListModel.h"
#include "model/SignalChainModel.h"
#include "model/UndoStack.h"
#include "model/VaelDeviceModelEventHandler.h"
#include "model/VaelDeviceModelObservable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::model {

class MutableSignalChainModel;
class NodeModel;

/// The editor's copy of the state of one connected amplifier: the presets of its slots, the current
/// preset being edited, the global settings, the firmware version, the amplifier's edited and
/// audition flags, the undo history of the current preset and one marker.
///
/// Every change arrives as an event in the model's own queue and is applied on the model's thread
/// (the worker of its VaelDeviceModelEventHandler), one event at a time in queue order; every
/// stream is published there, with no lock held, so callbacks may call the accessors. The public
/// commands only queue an event. What the amplifier has to follow (undo, redo, marker restores,
/// the end of a backup) is queued to the device event handler set with eventHandler().
///
/// Threads: the accessors may be called from any thread. The slot index and the two flags are
/// atomics; the current preset, the slot list, the settings and the history are guarded by one
/// mutex that the model's thread holds while it changes them and the accessors hold while they
/// copy, and presets are handed out as deep copies, so nothing a caller holds is written later.
/// A new slot index is stored under that mutex together with the preset it goes with, so a reader
/// that sees the new index and then copies the current preset gets that preset.
class VaelDeviceModel : public VaelDeviceModelObservable {
public:
    using MarkerState = model::MarkerState;

    /// Starts the model's thread at once; every preset document is read for `family`.
    explicit VaelDeviceModel(interface::Device family);
    /// Stops the model's thread first (queued events are dropped unhandled), then releases the rest.
    ~VaelDeviceModel() override;

    VaelDeviceModel(const VaelDeviceModel&) = delete;
    VaelDeviceModel& operator=(const VaelDeviceModel&) = delete;

    // Accessors, any thread.
    interface::Device deviceFamily() const { return family; }
    interface::AmpIndex currentAmpIndex() const { return ampIndex.load(); }
    /// A deep copy of the current preset: no parameter object is shared with the model.
    SignalChainModel currentSignalChainModel() const;
    /// Replaces the current preset with a deep copy of `preset`; publishes nothing.
    void currentSignalChainModel(const SignalChainModel& preset);
    /// A deep copy of the slot list.
    PresetListModel presetListModel() const;
    GlobalSettingsModel globalSettingsModel() const;
    bool isDirty() const { return dirtyFlag.load(); }
    VaelDeviceModelObservable& observable() { return *this; }
    /// The labels of the undo history, oldest first.
    std::vector<std::string> undoLabels() const;

    /// The handler through which the model sends to the amplifier (not owned; it must outlive the
    /// model or be reset to null first). Set once, before any event is queued; null drops what the
    /// model would send.
    void eventHandler(events::EventHandler* handler) { deviceEventHandler.store(handler); }

    /// Queues a ready-made event into the model's own queue. Throws std::invalid_argument
    /// "null items may not be placed in the queue" for a null event. A full queue drops the event.
    void sendMessage(events::EventPtr event);
    /// Creates an E from `args` and queues it as above.
    template <typename E, typename... Args> void sendMessage(Args&&... args)
    {
        sendMessage(events::EventPtr(new E(std::forward<Args>(args)...)));
    }

    // Commands: each queues one event into the model's own queue and returns; nothing is sent to
    // the amplifier.
    void load(const interface::AmpIndex& slot);
    void load(const char* presetDocument);
    void setPreset(const char* presetDocument, const interface::AmpIndex& slot);
    void saveCurrent();
    void saveCurrent(const interface::AmpIndex& slot);
    void saveCurrentAs(const std::string& name, const interface::AmpIndex& slot);
    void clearPreset(const interface::AmpIndex& slot);
    void dirty(bool edited);
    /// Converts the knob position through the parameter's model and queues the typed parameter
    /// event, `fromAmp` set unless `notify` is PresetDocument. Throws std::runtime_error
    /// "NodeModelChainer::nodeModelForId not found" for a node the current preset lacks; a parameter
    /// the node lacks, or one of type none, queues nothing.
    void parameterNormalized(
        const std::string& nodeId, const std::string& parameterId, double knobPosition, Notify notify);
    void swapPresets(interface::AmpIndex a, interface::AmpIndex b);
    void movePreset(interface::AmpIndex from, interface::AmpIndex to);
    void deleteNode(const std::string& nodeId);
    void insertNodeAfter(
        const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId);
    void insertNodeBefore(
        const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId);
    void replaceNode(const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId);
    void moveNode(std::size_t from, std::size_t to);

    // The base's publication of a ready-made value stays reachable beside the model's own.
    using VaelDeviceModelObservable::notifyCurrentSignalChain;

private:
    friend class VaelDeviceModelEventHandler;
    using ChainOperation
        = std::function<void(MutableSignalChainModel&, const std::string&, const NodeModel&)>;

    // Everything below runs on the model's thread.

    /// Publishes CurrentSignalChain for `preset` (a deep copy) and, for PresetLoad, the selection.
    /// An empty `context` drops the marker first.
    void notifyCurrentSignalChain(const SignalChainModel& preset, Notify kind, const std::string& context);

    // Presets and slots.
    void _load(const interface::AmpIndex& slot);
    void _load(const interface::AmpIndex& slot, const std::vector<bool>& bypassStatus);
    void _load(const char* presetDocument, bool keepHistory, bool wasAuditioning);
    /// As above for the amplifier's report of its current preset: `shownSlot` (unless -1) is the
    /// slot the amplifier shows, selected together with the preset and published before it.
    void _load(const char* presetDocument, bool keepHistory, bool wasAuditioning,
        const interface::AmpIndex& shownSlot);
    void loadSlot(
        const interface::AmpIndex& slot, const std::vector<bool>& bypassStatus, const char* outOfBoundsText);
    void _selection(const interface::AmpIndex& slot);
    /// Publishes `slot`, a slot of the list, as the loaded one: SelectedPresetIndex, or during an
    /// audition the auditioned preset again under that slot.
    void publishLoadedSlot(const interface::AmpIndex& slot);
    /// Publishes SelectedPresetIndex for `slot`, a slot of the list.
    void notifySelection(const interface::AmpIndex& slot);
    void _setPreset(const char* presetDocument, const interface::AmpIndex& slot);
    void _saveCurrent(const interface::AmpIndex& slot);
    void _saveCurrentAs(const std::string& name, const interface::AmpIndex& slot);
    void _swapPresets(interface::AmpIndex a, interface::AmpIndex b);
    void _movePreset(interface::AmpIndex from, interface::AmpIndex to);
    /// After a swap or a move of slots: the loaded preset is now in `slot`; the selection follows it.
    void followLoadedPreset(const interface::AmpIndex& slot);
    void _clearPreset(interface::AmpIndex slot);
    void _onDisconnection();
    void _zeroPresetList();
    void _dirty(bool edited);
    void _auditioning(bool value, bool publish);
    /// Gives the current preset the info, nodes and family of `preset` under the state lock.
    void makeCurrent(const SignalChainModel& preset);
    /// Publishes CurrentPresetList with a deep copy of the list.
    void publishPresetList();

    // Undo history and marker.
    void _captureUndo(const std::string& label);
    void _clearUndoHistory();
    void _notifyUndoRedoState();
    bool _undoStackEmpty() const;
    void _undo();
    void _redo();
    /// Serialises the snapshot at `target`, moves the position there and sends the document.
    void stepTo(std::size_t target);
    void _captureMarker(std::string label);
    void _restoreMarker();
    void _clearMarker();

    // Node and parameter edits.
    void _deleteNode(const std::string& nodeId);
    void _replaceNode(const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId,
        bool unsolicited);
    void _insertNodeBefore(const std::string& talsenId, const std::string& nodeId,
        const std::string& newNodeId, bool unsolicited);
    void _insertNodeAfter(const std::string& talsenId, const std::string& nodeId,
        const std::string& newNodeId, bool unsolicited);
    void _nodeOperation(const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId,
        const ChainOperation& chainOperation, bool unsolicited);
    void _moveNode(std::size_t from, std::size_t to);
    template <typename T>
    void _parameterValue(const std::string& nodeId, const std::string& parameterId, T value, bool fromAmp);

    // Settings, status reports and backup.
    void _usbGain(float gainDb);
    void _firmwareVersion(const std::string& version);
    void _qaSlots(std::vector<interface::AmpIndex> slots);
    void _modalStatus(bool begin, interface::ModalState::Type type);
    void _connectionStatus(bool talking);
    /// `origin`: that of the command the report answers (0 for none); see CommandRefused.
    void _unsupported(interface::UnsupportedErrorType errorType, std::uint64_t origin);
    void _setBackupExecutor(std::shared_ptr<backup::Backup> backup);
    void _executeBackup();

    /// Queues `event` to the device event handler; dropped while none is set.
    void sendToDevice(events::EventPtr event);

    std::atomic<interface::AmpIndex> ampIndex { interface::AmpIndex {} };
    SignalChainModel currentPreset;
    PresetListModel presetList;
    GlobalSettingsModel globalSettings;
    std::atomic<bool> dirtyFlag { false };
    std::atomic<bool> auditioningFlag { false };
    std::string firmwareVersion;
    const interface::Device family;
    UndoStack<SignalChainModel> undoStack;
    std::optional<MarkerState> marker;
    std::atomic<events::EventHandler*> deviceEventHandler { nullptr };
    std::shared_ptr<backup::Backup> backupExecutor;
    ParameterIdentifier lastParameter;
    // Guards currentPreset (and its parameter objects), presetList, globalSettings and undoStack
    // against copies made on other threads. Held only while a field changes or is copied, never
    // while publishing.
    mutable std::mutex stateMutex;
    // Last, so every field exists before the thread starts and outlives it.
    VaelDeviceModelEventHandler handler;
};

} // namespace qoru::vael::model
