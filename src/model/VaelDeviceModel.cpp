// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VaelDeviceModel.h"

#include "base/LogEscape.h"
#include "device_types/PresetNameVX.h"
#include "link/events/Events.h"
#include "model/EmbeddedDeviceData.h"
#include "model/MutableGlobalSettingsModel.h"
#include "model/MutablePresetInfo.h"
#include "model/MutableSignalChainModel.h"
#include "model/NodeModelFactory.h"
#include "model/ParameterModelFactory.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qoru::vael::model {

using interface::AmpIndex;
namespace ev = qoru::vael::events;

namespace {

// Slots are compared as unsigned numbers, so slot -1 lies beyond every list.
bool below(const AmpIndex& slot, std::size_t size)
{
    return static_cast<std::uint64_t>(slot.index) < size;
}

bool equals(const AmpIndex& slot, std::size_t size)
{
    return static_cast<std::uint64_t>(slot.index) == size;
}

// One of the chain's node operations as the step of _nodeOperation.
std::function<void(MutableSignalChainModel&, const std::string&, const NodeModel&)> chainStep(
    void (NodeModelChainer::*operation)(const std::string&, const NodeModel&))
{
    return [operation](MutableSignalChainModel& preset, const std::string& nodeId, const NodeModel& node) {
        (preset.mutableNodeModelChainer().*operation)(nodeId, node);
    };
}

interface::PresetName nameCopy(const interface::PresetName& name)
{
    return interface::PresetName(name.displayName(), name.ampName());
}

// The context of a publication of the current preset that keeps its history (and the node the user
// was looking at).
constexpr char historyKept[] = "undo";

// `preset` under the amplifier's name `ampName`, its family kept.
SignalChainModel renamed(const SignalChainModel& preset, const std::string& ampName)
{
    MutableSignalChainModel result(preset);
    result.family(preset.family());
    MutablePresetInfo info(result.presetInfo());
    info.presetName(interface::PresetNameVX::fromAmpName(ampName, true));
    result.presetInfo(info);
    return result;
}

} // namespace

VaelDeviceModel::VaelDeviceModel(interface::Device family)
    : family(family)
    , handler(this)
{
}

VaelDeviceModel::~VaelDeviceModel()
{
    // The thread goes before any field it uses.
    handler.deinitialize();
}

// ---- accessors -------------------------------------------------------------------------------

SignalChainModel VaelDeviceModel::currentSignalChainModel() const
{
    std::lock_guard lock(stateMutex);
    return currentPreset.copy();
}

void VaelDeviceModel::currentSignalChainModel(const SignalChainModel& preset)
{
    SignalChainModel own = preset.copy();
    std::lock_guard lock(stateMutex);
    // copy() leaves the family unknown; the caller's family is what the preset was read for.
    MutableSignalChainModel current(own);
    current.family(preset.family());
    currentPreset = current;
}

PresetListModel VaelDeviceModel::presetListModel() const
{
    std::lock_guard lock(stateMutex);
    return presetList.copy();
}

GlobalSettingsModel VaelDeviceModel::globalSettingsModel() const
{
    std::lock_guard lock(stateMutex);
    return globalSettings;
}

std::vector<std::string> VaelDeviceModel::undoLabels() const
{
    std::lock_guard lock(stateMutex);
    return undoStack.labels();
}

// ---- queuing ---------------------------------------------------------------------------------

void VaelDeviceModel::sendMessage(ev::EventPtr event)
{
    handler.sendMessage(std::move(event));
}

void VaelDeviceModel::load(const AmpIndex& slot)
{
    sendMessage<ev::LoadPresetEvent>(slot);
}

void VaelDeviceModel::load(const char* presetDocument)
{
    sendMessage<ev::AuditionPresetEvent>(std::string(presetDocument ? presetDocument : ""));
}

void VaelDeviceModel::setPreset(const char* presetDocument, const AmpIndex& slot)
{
    sendMessage<ev::SavePresetAsEvent>(slot, std::string(presetDocument ? presetDocument : ""), false);
}

void VaelDeviceModel::saveCurrent()
{
    saveCurrent(ampIndex.load());
}

void VaelDeviceModel::saveCurrent(const AmpIndex& slot)
{
    std::string name;
    {
        std::lock_guard lock(stateMutex);
        name = currentPreset.presetInfo().displayName();
    }
    sendMessage<ev::SaveCurrentPresetToEvent>(slot, std::move(name));
}

void VaelDeviceModel::saveCurrentAs(const std::string& name, const AmpIndex& slot)
{
    sendMessage<ev::SaveCurrentPresetToEvent>(slot, name);
}

void VaelDeviceModel::clearPreset(const AmpIndex& slot)
{
    sendMessage<ev::ClearPresetEvent>(slot, false);
}

void VaelDeviceModel::dirty(bool edited)
{
    sendMessage<ev::PresetEditedStatusEvent>(edited);
}

void VaelDeviceModel::parameterNormalized(
    const std::string& nodeId, const std::string& parameterId, double knobPosition, Notify notify)
{
    const bool fromAmp = notify != Notify::PresetDocument;
    ev::EventPtr event;
    {
        std::lock_guard lock(stateMutex);
        const NodeModel& node = currentPreset.nodeModelChainer().nodeModelForId(nodeId);
        const auto parameter = node.parameters().forId(parameterId).lock();
        if (!parameter)
            return;
        switch (parameter->type()) {
        case kParameterContinuous:
            event.reset(new ev::ParamTypeEvent<float>(
                nodeId, parameterId, parameter->convertNormalizedToValueFloat(knobPosition), fromAmp));
            break;
        case kParameterDiscrete:
            event.reset(new ev::ParamTypeEvent<int>(
                nodeId, parameterId, parameter->convertNormalizedToValueInt(knobPosition), fromAmp));
            break;
        case kParameterList:
            event.reset(new ev::ParamTypeEvent<std::string>(
                nodeId, parameterId, parameter->convertNormalizedToValueString(knobPosition), fromAmp));
            break;
        case kParameterListBool:
            event.reset(new ev::ParamTypeEvent<bool>(
                nodeId, parameterId, parameter->convertNormalizedToValueBool(knobPosition), fromAmp));
            break;
        default:
            return;
        }
    }
    sendMessage(std::move(event));
}

void VaelDeviceModel::swapPresets(AmpIndex a, AmpIndex b)
{
    sendMessage<ev::SwapPresetEvent>(a, b);
}

void VaelDeviceModel::movePreset(AmpIndex from, AmpIndex to)
{
    sendMessage<ev::ShiftPresetEvent>(from, to);
}

void VaelDeviceModel::deleteNode(const std::string& nodeId)
{
    sendMessage<ev::DeleteNodeEvent>(nodeId);
}

void VaelDeviceModel::insertNodeAfter(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId)
{
    sendMessage<ev::NodeInsertedAfterEvent>(nodeId, newNodeId, talsenId);
}

void VaelDeviceModel::insertNodeBefore(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId)
{
    sendMessage<ev::NodeInsertedBeforeEvent>(nodeId, newNodeId, talsenId);
}

void VaelDeviceModel::replaceNode(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId)
{
    sendMessage<ev::NodeReplacedEvent>(nodeId, newNodeId, talsenId);
}

void VaelDeviceModel::moveNode(std::size_t from, std::size_t to)
{
    sendMessage<ev::MoveNodeEvent>(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
}

void VaelDeviceModel::sendToDevice(ev::EventPtr event)
{
    if (ev::EventHandler* device = deviceEventHandler.load())
        device->sendMessage(std::move(event));
}

// ---- publication of the current preset -------------------------------------------------------

void VaelDeviceModel::notifyCurrentSignalChain(
    const SignalChainModel& preset, Notify kind, const std::string& context)
{
    if (context.empty())
        marker.reset();
    CurrentSignalChainInfo info;
    info.signalChain = preset.copy();
    info.index = ampIndex.load();
    info.isDirty = dirtyFlag.load();
    info.isAuditioning = auditioningFlag.load();
    info.slotLoaded = kind == Notify::PresetLoad;
    info.nodeId = context;
    VaelDeviceModelObservable::notifyCurrentSignalChain(std::move(info));
    if (kind == Notify::PresetLoad) {
        notifySelectedPresetIndex(interface::PresetListInfo {
            nameCopy(preset.presetInfo().presetName()), ampIndex.load(), dirtyFlag.load() });
    }
}

void VaelDeviceModel::makeCurrent(const SignalChainModel& preset)
{
    std::lock_guard lock(stateMutex);
    currentPreset = preset;
}

void VaelDeviceModel::publishPresetList()
{
    // Only this thread writes the list, so reading it here needs no lock.
    notifyCurrentPresetList(presetList.copy());
}

// ---- presets and slots -----------------------------------------------------------------------

void VaelDeviceModel::_load(const AmpIndex& slot)
{
    loadSlot(slot, {}, "VaelDeviceModel::_load PresetListModel::signalChainModel out of bounds");
}

void VaelDeviceModel::_load(const AmpIndex& slot, const std::vector<bool>& bypassStatus)
{
    loadSlot(
        slot, bypassStatus, "VaelDeviceModel::_load bypass PresetListModel::signalChainModel out of bounds");
}

void VaelDeviceModel::loadSlot(
    const AmpIndex& slot, const std::vector<bool>& bypassStatus, const char* outOfBoundsText)
{
    if (slot.index == AmpIndex::none)
        return;
    _clearUndoHistory();
    if (!below(slot, presetList.size())) {
        SPDLOG_ERROR("{}", outOfBoundsText);
        return;
    }
    // The slot's preset as the amplifier stores it, bypass states included: a load reported without
    // the states (or with fewer bits than nodes) plays what the slot stores.
    MutableSignalChainModel loaded(presetList.storedPreset(slot));
    // The bits name the nodes that are not the amplifier, in chain order. An empty slot or a unit
    // without a bypass switch has no state to take: its bit is passed over rather than failing the
    // whole load, which would leave the model on another preset than the amplifier.
    std::size_t ampNodesSkipped = 0;
    for (std::size_t bit = 0; bit < bypassStatus.size();) {
        const std::size_t position = bit + ampNodesSkipped;
        const NodeModel& node = loaded.nodeModelChainer().nodeModelForIndex(position);
        if (node.isAmpNode()) {
            ++ampNodesSkipped;
            continue;
        }
        if (node.hasBypass())
            loaded.mutableNodeModelChainer().bypassNode(position, bypassStatus[bit]);
        ++bit;
    }
    {
        // The slot changes with its preset, so a reader never sees the one without the other.
        std::lock_guard lock(stateMutex);
        currentPreset = loaded;
        ampIndex.store(slot);
    }
    _captureUndo("Loaded preset " + std::to_string(slot.index + 1));
    notifyCurrentSignalChain(currentPreset, Notify::PresetLoad, "");
}

void VaelDeviceModel::_load(const char* presetDocument, bool keepHistory, bool wasAuditioning)
{
    _load(presetDocument, keepHistory, wasAuditioning, AmpIndex {});
}

void VaelDeviceModel::_load(
    const char* presetDocument, bool keepHistory, bool wasAuditioning, const AmpIndex& shownSlot)
{
    const std::string previousName = currentPreset.presetInfo().displayName();
    bool selects = false;
    if (shownSlot.index != AmpIndex::none) {
        selects = below(shownSlot, presetList.size());
        if (!selects)
            SPDLOG_ERROR("VaelDeviceModel::_selection PresetListModel::signalChainModel out of bounds");
    }
    // The shown slot and the preset change in one step under the lock; a document that fails still
    // leaves the slot selected, as the amplifier shows it.
    std::exception_ptr failure;
    {
        std::lock_guard lock(stateMutex);
        try {
            currentPreset.deserialize(nlohmann::json::parse(presetDocument ? presetDocument : ""), family);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (selects)
            ampIndex.store(shownSlot);
    }
    if (selects)
        notifySelection(shownSlot);
    if (failure)
        std::rethrow_exception(failure);
    const bool auditionContinues = wasAuditioning && auditioningFlag.load()
        && currentPreset.presetInfo().displayName() == previousName;
    std::string context;
    if (keepHistory || auditionContinues) {
        context = historyKept;
    } else {
        _clearUndoHistory();
        _captureUndo("Auditioned preset");
    }
    notifyCurrentSignalChain(currentPreset, Notify::PresetDocument, context);
}

void VaelDeviceModel::_selection(const AmpIndex& slot)
{
    if (slot.index == AmpIndex::none)
        return;
    if (!below(slot, presetList.size())) {
        SPDLOG_ERROR("VaelDeviceModel::_selection PresetListModel::signalChainModel out of bounds");
        return;
    }
    ampIndex.store(slot);
    publishLoadedSlot(slot);
}

void VaelDeviceModel::publishLoadedSlot(const AmpIndex& slot)
{
    // An audition keeps the window on the auditioned preset, so the slot is not shown as selected
    // (that would end the audition in the window while the amplifier goes on); the preset is
    // published again with the slot it belongs to now, which a save or the audition's end goes back
    // to. Its history and marker stay.
    if (auditioningFlag.load())
        notifyCurrentSignalChain(currentPreset, Notify::PresetDocument, historyKept);
    else
        notifySelection(slot);
}

void VaelDeviceModel::notifySelection(const AmpIndex& slot)
{
    notifySelectedPresetIndex(interface::PresetListInfo {
        nameCopy(presetList.signalChainModel(slot).presetInfo().presetName()), slot, dirtyFlag.load() });
}

void VaelDeviceModel::_setPreset(const char* presetDocument, const AmpIndex& slot)
{
    const SignalChainModel parsed(nlohmann::json::parse(presetDocument ? presetDocument : ""), family);
    // The list keeps presets without bypass states, and beside them the states the slot stores.
    BypassStates stored = bypassStatesOf(parsed);
    MutableSignalChainModel preset(parsed);
    preset.family(parsed.family());
    preset.mutableNodeModelChainer().clearAllBypass();
    {
        std::lock_guard lock(stateMutex);
        if (equals(slot, presetList.size())) {
            presetList.pushBack(preset, std::move(stored));
        } else if (!below(slot, presetList.size())) {
            SPDLOG_WARN(
                "*** VaelDeviceModel::setPreset index out of bounds\n*** Could be fast disconnect/connect "
                "during sync");
            return;
        } else {
            presetList.replace(slot, preset, std::move(stored));
        }
    }
    publishPresetList();
}

void VaelDeviceModel::_saveCurrent(const AmpIndex& slot)
{
    _saveCurrentAs(currentPreset.presetInfo().displayName(), slot);
}

void VaelDeviceModel::_saveCurrentAs(const std::string& name, const AmpIndex& slot)
{
    // Until the amplifier's current preset has arrived the model holds only the default preset, with
    // no name and no product: kept in a slot, it could never be read back, nor a backup holding it.
    if (!currentPreset.presetInfo().hasName())
        throw std::runtime_error("VaelDeviceModel::saveCurrentAs there is no current preset to save");
    // The amplifier stores its working copy, bypass states included.
    BypassStates stored = bypassStatesOf(currentPreset);
    MutableSignalChainModel saved(currentPreset.copy());
    saved.mutableNodeModelChainer().clearAllBypass();
    MutablePresetInfo info(saved.presetInfo());
    const bool renamedSlot = info.ampName() != name;
    const bool republishSelection = renamedSlot && slot == ampIndex.load();
    std::unique_ptr<interface::PresetName> newName = interface::PresetNameVX::fromAmpName(name, true);
    const interface::PresetName selected = nameCopy(*newName);
    info.presetName(std::move(newName));
    saved.presetInfo(info);
    {
        std::lock_guard lock(stateMutex);
        presetList.replace(slot, saved, std::move(stored));
        // Stored into its own slot, the working copy is that slot's preset under the new name: a
        // later save of it must not bring the old name back, nor may an undo, which sends a snapshot
        // back whole. The name belongs to the slot, not to one step of the history.
        if (renamedSlot && slot == ampIndex.load()) {
            currentPreset = renamed(currentPreset, name);
            undoStack.changeEach([&name](SignalChainModel& snapshot) { snapshot = renamed(snapshot, name); });
            if (marker)
                marker->snapshot = renamed(marker->snapshot, name);
        }
    }
    publishPresetList();
    if (republishSelection) {
        notifySelectedPresetIndex(interface::PresetListInfo { selected, slot, dirtyFlag.load() });
    }
}

void VaelDeviceModel::_swapPresets(AmpIndex a, AmpIndex b)
{
    {
        std::lock_guard lock(stateMutex);
        presetList.swap(a, b);
    }
    publishPresetList();
    followLoadedPreset(PresetListModel::slotAfterSwap(ampIndex.load(), a, b));
}

void VaelDeviceModel::_movePreset(AmpIndex from, AmpIndex to)
{
    {
        std::lock_guard lock(stateMutex);
        presetList.move(from, to);
    }
    publishPresetList();
    followLoadedPreset(PresetListModel::slotAfterMove(ampIndex.load(), from, to));
}

void VaelDeviceModel::followLoadedPreset(const AmpIndex& slot)
{
    // The loaded preset keeps its working copy where the move took it. Left at its old number, the
    // slot would name another preset, and a plain save would overwrite that one. When and how the
    // amplifier reports its new slot is open: a report (displayed or loaded slot) names the same slot.
    const AmpIndex before = ampIndex.load();
    if (slot == before)
        return;
    {
        std::lock_guard lock(stateMutex);
        ampIndex.store(slot);
    }
    // A marker's reload must find the same preset.
    if (marker && marker->ampIndex == before)
        marker->ampIndex = slot;
    publishLoadedSlot(slot);
}

void VaelDeviceModel::_clearPreset(AmpIndex slot)
{
    const char* const emptyText = family == interface::Device::BrantorVX ? presets::vx::brantor::EmptyPreset
                                                                         : presets::vx::dravik::EmptyPreset;
    const SignalChainModel empty(nlohmann::json::parse(emptyText), family);
    {
        std::lock_guard lock(stateMutex);
        if (!below(slot, presetList.size())) {
            SPDLOG_WARN("*** VaelDeviceModel::clearPreset index out of bounds\n*** Could be fast "
                        "disconnect/connect during sync");
            throw std::runtime_error("VaelDeviceModel::clearPreset index out of bounds");
        }
        presetList.replace(slot, empty);
    }
    publishPresetList();
    if (slot == ampIndex.load())
        _load(slot);
}

void VaelDeviceModel::_onDisconnection()
{
    _zeroPresetList();
}

void VaelDeviceModel::_zeroPresetList()
{
    {
        std::lock_guard lock(stateMutex);
        presetList.clear();
    }
    publishPresetList();
}

void VaelDeviceModel::_dirty(bool edited)
{
    if (edited == dirtyFlag.load())
        return;
    dirtyFlag.store(edited);
    notifyPresetIsDirty(edited);
}

void VaelDeviceModel::_auditioning(bool value, bool publish)
{
    if (value != auditioningFlag.load())
        auditioningFlag.store(value);
    if (publish)
        notifyIsAuditioning(value);
}

// ---- undo history and marker -----------------------------------------------------------------

void VaelDeviceModel::_captureUndo(const std::string& label)
{
    const SignalChainModel snapshot = currentPreset.copy();
    {
        std::lock_guard lock(stateMutex);
        undoStack.capture(snapshot, label);
    }
    _notifyUndoRedoState();
}

void VaelDeviceModel::_clearUndoHistory()
{
    {
        std::lock_guard lock(stateMutex);
        undoStack.clear();
    }
    _notifyUndoRedoState();
}

void VaelDeviceModel::_notifyUndoRedoState()
{
    notifyUndoRedoState(interface::UndoRedoState { undoStack.canUndo(), undoStack.canRedo() });
}

bool VaelDeviceModel::_undoStackEmpty() const
{
    return undoStack.empty();
}

void VaelDeviceModel::_undo()
{
    if (undoStack.empty() || (undoStack.index() == 0 && !undoStack.pendingChange()))
        return;
    if (undoStack.pendingChange())
        _captureUndo("Parameter changed");
    stepTo(undoStack.index() - 1);
}

void VaelDeviceModel::_redo()
{
    if (undoStack.empty() || undoStack.index() >= undoStack.size() - 1)
        return;
    if (undoStack.pendingChange()) {
        // Sending the next snapshot would overwrite the unrecorded edits on the amplifier; they
        // become the newest step instead, which ends the redo tail.
        _captureUndo("Parameter changed");
        return;
    }
    stepTo(undoStack.index() + 1);
}

void VaelDeviceModel::stepTo(std::size_t target)
{
    // Serialised before the position moves: a snapshot that cannot be written leaves the history
    // where it was, matching what the amplifier holds.
    std::string document = undoStack.at(target).item.serializeToString();
    {
        std::lock_guard lock(stateMutex);
        undoStack.index(target);
    }
    if (auditioningFlag.load())
        sendToDevice(std::make_unique<ev::AuditionPresetEvent>(std::move(document)));
    else
        sendToDevice(std::make_unique<ev::CurrentPresetSetEvent>(std::move(document)));
    _notifyUndoRedoState();
}

void VaelDeviceModel::_captureMarker(std::string label)
{
    marker = MarkerState { currentPreset.copy(), std::move(label), dirtyFlag.load(), auditioningFlag.load(),
        ampIndex.load() };
}

void VaelDeviceModel::_restoreMarker()
{
    if (!marker)
        return;
    if (marker->auditioning)
        sendToDevice(std::make_unique<ev::AuditionPresetEvent>(marker->snapshot.serializeToString()));
    else if (marker->dirty)
        sendToDevice(std::make_unique<ev::CurrentPresetSetEvent>(marker->snapshot.serializeToString()));
    else
        sendToDevice(std::make_unique<ev::LoadPresetEvent>(marker->ampIndex));
}

void VaelDeviceModel::_clearMarker()
{
    marker.reset();
}

// ---- node and parameter edits ----------------------------------------------------------------

void VaelDeviceModel::_deleteNode(const std::string& nodeId)
{
    MutableSignalChainModel edited(currentPreset);
    edited.mutableNodeModelChainer().deleteNode(nodeId);
    makeCurrent(edited);
    _captureUndo("Effect removed");
    notifyCurrentSignalChain(currentPreset, Notify::NodeOperation, nodeId);
}

void VaelDeviceModel::_replaceNode(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId, bool unsolicited)
{
    // The parameter changes made before the replacement become a step of their own.
    if (undoStack.pendingChange())
        _captureUndo("Parameter Changed");
    _nodeOperation(talsenId, nodeId, newNodeId, chainStep(&NodeModelChainer::replaceNode), unsolicited);
}

void VaelDeviceModel::_insertNodeBefore(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId, bool unsolicited)
{
    _nodeOperation(talsenId, nodeId, newNodeId, chainStep(&NodeModelChainer::insertBefore), unsolicited);
}

void VaelDeviceModel::_insertNodeAfter(
    const std::string& talsenId, const std::string& nodeId, const std::string& newNodeId, bool unsolicited)
{
    _nodeOperation(talsenId, nodeId, newNodeId, chainStep(&NodeModelChainer::insertAfter), unsolicited);
}

void VaelDeviceModel::_nodeOperation(const std::string& talsenId, const std::string& nodeId,
    const std::string& newNodeId, const ChainOperation& chainOperation, bool unsolicited)
{
    const NodeModel node = NodeModelFactory::instance().create(talsenId, family, newNodeId);
    MutableSignalChainModel edited(currentPreset);
    chainOperation(edited, nodeId, node);
    makeCurrent(edited);
    // The editor's own changes are recorded when the user's action ends.
    if (unsolicited)
        _captureUndo(nodeId == newNodeId ? "Effect swapped" : "Effect added");
    notifyCurrentSignalChain(currentPreset, Notify::NodeOperation, newNodeId);
}

void VaelDeviceModel::_moveNode(std::size_t from, std::size_t to)
{
    MutableSignalChainModel edited(currentPreset);
    edited.mutableNodeModelChainer().move(from, to);
    makeCurrent(edited);
    _captureUndo("Effect moved");
    notifyCurrentSignalChain(currentPreset, Notify::NodeOperation, "");
}

template <typename T>
void VaelDeviceModel::_parameterValue(
    const std::string& nodeId, const std::string& parameterId, T value, bool fromAmp)
{
    // Looked up before any bookkeeping: a report for a node or parameter the preset lacks must not
    // record a step or become the last parameter.
    const NodeModelChainer& chain = currentPreset.nodeModelChainer();
    if (!chain.nodeModelExistsForId(nodeId)) {
        SPDLOG_WARN("*** VaelDeviceModel::parameterValue unknown node {} (parameter {})", log_escape(nodeId),
            log_escape(parameterId));
        return;
    }
    const auto parameter = chain.nodeModelForId(nodeId).parameters().forId(parameterId).lock();
    if (!parameter) {
        SPDLOG_WARN("*** VaelDeviceModel::parameterValue unknown parameter {} of node {}",
            log_escape(parameterId), log_escape(nodeId));
        return;
    }

    // A run of changes to one knob in the editor is one step, recorded (as the preset before the
    // change) when another knob is turned.
    if (lastParameter.empty()) {
        lastParameter = ParameterIdentifier { nodeId, parameterId };
    } else if (!lastParameter.isEqualTo(nodeId, parameterId)) {
        lastParameter = ParameterIdentifier { nodeId, parameterId };
        if (!fromAmp)
            _captureUndo("Parameter changed");
    }

    {
        std::lock_guard lock(stateMutex);
        parameter->value(value);
    }
    ParameterModelUpdate update;
    update.parameter = ParameterModelFactory().makeCopy(parameter);
    update.updateControl = fromAmp || parameterId == "bypass";
    notifyParamterChanged(update);

    if (!undoStack.pendingChange()) {
        {
            std::lock_guard lock(stateMutex);
            undoStack.pendingChange(true);
        }
        _notifyUndoRedoState();
    }
}

template void VaelDeviceModel::_parameterValue<float>(const std::string&, const std::string&, float, bool);
template void VaelDeviceModel::_parameterValue<int>(const std::string&, const std::string&, int, bool);
template void VaelDeviceModel::_parameterValue<std::string>(
    const std::string&, const std::string&, std::string, bool);
template void VaelDeviceModel::_parameterValue<bool>(const std::string&, const std::string&, bool, bool);

// ---- settings, status reports and backup -----------------------------------------------------

void VaelDeviceModel::_usbGain(float gainDb)
{
    {
        std::lock_guard lock(stateMutex);
        MutableGlobalSettingsModel settings(globalSettings);
        settings.setUsbGain(gainDb);
        globalSettings = settings;
    }
    notifyUsbGain(gainDb);
}

void VaelDeviceModel::_firmwareVersion(const std::string& version)
{
    firmwareVersion = version;
    notifyFirmwareVersion(version);
}

void VaelDeviceModel::_qaSlots(std::vector<AmpIndex> slots)
{
    // The report is outside input: a slot the amplifier does not have would be shown, and written
    // into a backup that the restore then refuses. Such an entry is dropped; its position reads as
    // unassigned, so the positions after it keep their place.
    for (std::size_t position = 0; position < slots.size(); ++position) {
        AmpIndex& slot = slots[position];
        if (slot.index < AmpIndex::none || slot.index >= GlobalSettingsModel::maxQASlotNumber) {
            SPDLOG_WARN(
                "*** VaelDeviceModel::qaSlots quick-access position {}: slot index {} is outside 0..{}; "
                "dropped",
                position + 1, slot.index, GlobalSettingsModel::maxQASlotNumber - 1);
            slot = AmpIndex();
        }
    }
    {
        std::lock_guard lock(stateMutex);
        MutableGlobalSettingsModel settings(globalSettings);
        settings.setQASlots(slots);
        globalSettings = settings;
    }
    notifyQASlots(interface::QASlots { std::move(slots) });
}

void VaelDeviceModel::_modalStatus(bool begin, interface::ModalState::Type type)
{
    using Type = interface::ModalState::Type;
    if (type == Type::SyncBegin)
        return;
    if (type == Type::SyncEnd) {
        // The history of a connection starts with what the amplifier holds once it is read.
        _clearUndoHistory();
        _captureUndo("Current preset");
    }
    notifyModalState(interface::ModalState { begin, type });
    if (type == Type::BackupBegin)
        _executeBackup();
    if (type == Type::RestoreBegin || type == Type::FactoryRestoreBegin)
        _zeroPresetList();
}

void VaelDeviceModel::_connectionStatus(bool talking)
{
    notifyIsAmpTalking(talking);
    notifyCommunicationTimeout(!talking);
}

void VaelDeviceModel::_unsupported(interface::UnsupportedErrorType errorType, std::uint64_t origin)
{
    if (errorType == interface::UnsupportedErrorType::FactoryRestoreInProgress) {
        if (ev::EventHandler* device = deviceEventHandler.load())
            device->clearQueue();
    }
    const int code = static_cast<int>(errorType);
    notifyUnsupportedMessage(code);
    SPDLOG_WARN("*** VaelDeviceModelEventHandler received Unsupported Event! {}", code);
    // The answer to a command whose sender asked to hear of its refusals.
    if (origin != 0)
        notifyCommandRefused(interface::CommandRefusal { origin, code });
}

void VaelDeviceModel::_setBackupExecutor(std::shared_ptr<backup::Backup> backup)
{
    backupExecutor = std::move(backup);
}

void VaelDeviceModel::_executeBackup()
{
    using State = interface::BackupRestoreState;
    notifyBackupRestoreState(State { State::Backup, State::Started, {} });
    State outcome { State::Backup, State::Succeeded, {} };
    try {
        if (!backupExecutor)
            throw std::logic_error("backup executor not set!");
        backupExecutor->execute(this);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed backup: {}", e.what());
        outcome.status = State::Failed;
        outcome.message = e.what();
    } catch (...) {
        SPDLOG_ERROR("Failed backup: {}", "unknown error");
        outcome.status = State::Failed;
        outcome.message = "unknown error";
    }
    // Every backup needs its own executor.
    backupExecutor.reset();
    // The amplifier leaves its backup mode whatever the outcome.
    sendToDevice(std::make_unique<ev::ModalStatusEvent>(false, interface::ModalState::Type::BackupEnd));
    notifyBackupRestoreState(std::move(outcome));
}

} // namespace qoru::vael::model
