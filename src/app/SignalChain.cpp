// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignalChain.h"

#include "app/DeviceState.h"
#include "app/NodeTreeFactory.h"
#include "app/VaelAnalytics.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/PresetNameVX.h"
#include "model/MutablePresetInfo.h"
#include "model/MutableSignalChainModel.h"
#include "model/ZELTCache.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace qoru::vael::ui {

using interface::AmpIndex;
using interface::Device;
using interface::PresetName;

namespace {

constexpr char undoNodeId[] = "undo";
constexpr char removeEffectLabel[] = "Remove Effect";

// A copy of `preset` with parameter objects of its own and the same family. A preset as received
// shares its parameters with every other copy of it: the device model's stored report, the other
// subscribers' copies, the facade's factory list, which other threads read. The preset shown has its
// parameter values written on the message thread (applyParameterChange), so it must share nothing.
model::SignalChainModel own_copy(const model::SignalChainModel& preset)
{
    model::MutableSignalChainModel writable(preset);
    writable.family(preset.family());
    writable.mutableNodeModelChainer().replaceParametersWithCopies();
    return writable;
}

void track(const char* event, const std::map<std::string, std::string>& properties = {})
{
    analytics::VaelAnalytics::instance().track(event, properties);
}

} // namespace

SignalChain::SignalChain(interface::VaelDeviceConnectionManager& manager, DeviceState& deviceState)
    : manager_(manager)
    , deviceState_(deviceState)
    , unsubscriber_(manager.observable(), this)
{
    // A behaviour: it reports the manager's current facade at once, on this thread, and every new
    // facade on the connecting thread before its handshake.
    manager_.observable().subscribeSetupSubscriptions(this, [this](bool ready) {
        if (ready)
            subscribeDevice();
    });

    auto& connected = deviceState_.connected;
    bindings_.add(dependency_binding(auditionRequired, std::tie(isStaged, connected),
        [](bool staged, bool online) { return staged && online; }));
    bindings_.add(dependency_binding(canSave, std::tie(connected, isDirty, isStaged, isAuditioning),
        [](bool online, bool dirty, bool staged, bool auditioning) {
            return online && ((dirty && !staged) || auditioning);
        }));
    bindings_.add(dependency_binding(canEdit, std::tie(connected, isStaged, isAuditioning),
        [](bool online, bool staged, bool auditioning) { return online && !staged && !auditioning; }));
    bindings_.add(dependency_binding(saveAsRequired, std::tie(canEdit, isEmpty, isAuditioning),
        [](bool editable, bool empty, bool auditioning) { return !editable || empty || auditioning; }));
    bindings_.add(dependency_binding(canClear, std::tie(canEdit, isEmpty, isDirty),
        [](bool editable, bool empty, bool dirty) { return editable && (!empty || dirty); }));
    bindings_.bind(canEdit, canSaveAs);
    bindings_.bind(canEdit, canRename);
}

SignalChain::~SignalChain()
{
    // Then, in reverse order of declaration: the manager's subscription, the facade's (each waits
    // for a report in flight, which only posts) and the bindings.
    liveness_.end();
}

// --- State ---

void SignalChain::subscribeDevice()
{
    const auto facade = manager_.currentVaelDevice().lock();
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    auto& streams = facade->observable();
    streams.subscribePresetIsDirty(this, [poster = poster_, this](bool dirty) {
        poster.post([this, dirty] {
            isDirty.set(dirty);
            stateChanged();
        });
    });
    streams.subscribeIsAuditioning(this, [poster = poster_, this](bool auditioning) {
        poster.post([this, auditioning] {
            isAuditioning.set(auditioning);
            stateChanged();
        });
    });
    streams.subscribeCurrentSignalChain(this, [poster = poster_, this](model::CurrentSignalChainInfo info) {
        poster.post([this, info = std::move(info)] { onChainReport(info); });
    });
    streams.subscribeSelectedPresetIndex(this, [poster = poster_, this](interface::PresetListInfo selected) {
        poster.post([this, selected = std::move(selected)] {
            renameShown(selected.index, selected.presetName);
            updateInfo(selected.index, selected.presetName, selected.isDirty, false);
        });
    });
    streams.subscribeUndoRedoState(this, [poster = poster_, this](interface::UndoRedoState state) {
        poster.post([this, state] {
            canUndo.set(state.canUndo);
            canRedo.set(state.canRedo);
        });
    });
}

void SignalChain::onChainReport(const model::CurrentSignalChainInfo& info)
{
    if (!info.index.isSlot() && !info.isAuditioning)
        return;

    // Built first: a preset the tree cannot be built from leaves everything as it was.
    NodeTree tree;
    try {
        tree = to_node_tree(info.signalChain);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Ignoring the current preset report of slot {}: {}", info.index.index, e.what());
        return;
    }

    // An amplifier may follow its loaded-slot report with the slot's bypass states, a second report
    // of the same load: it is one load.
    const bool sameLoad = info.slotLoaded && lastLoadReport_ == info.index;
    lastLoadReport_ = info.slotLoaded ? info.index : AmpIndex();
    if (info.index.isSlot() && !info.isAuditioning && info.slotLoaded && !sameLoad)
        track(analytics::event_preset_load);

    const std::string previousFocus = active.value().focusedNodeId;
    Active next { own_copy(info.signalChain), std::move(tree), info.nodeId };
    // A preset restored by undo or redo, and the first report of an audition, keep the node the user
    // was looking at.
    if (info.nodeId == undoNodeId || (info.isAuditioning && !isAuditioning.value()))
        next.focusedNodeId = previousFocus;

    updateInfo(info.index, info.signalChain.presetInfo().presetName(), info.isDirty, info.isAuditioning);

    // An edit of a dirty preset does not change whether it counts as empty: only another slot, or a
    // clean report of the same one, decides that.
    if (info.index != lastChainIndex_) {
        isEmpty.set(info.signalChain.isEmpty());
        lastChainIndex_ = info.index;
    } else if (!info.isDirty) {
        isEmpty.set(info.signalChain.isEmpty());
    }

    active.set(std::move(next));

    if (previousFocus != info.nodeId)
        focusedNodeChanged();

    if (removePending_) {
        removePending_ = false;
        if (const auto facade = connectedFacade())
            facade->userActionComplete(removeEffectLabel);
    }
}

void SignalChain::updateInfo(const AmpIndex& index, const PresetName& name, bool dirty, bool auditioning)
{
    if (!index.isSlot() && !auditioning)
        return;
    ampIndex.set(index);
    presetName.set(copyPresetName(name));
    isDirty.set(dirty);
    isAuditioning.set(auditioning);
    isStaged.set(false);
    hasStagedPreset_ = false;
    stateChanged();
}

void SignalChain::renameShown(const AmpIndex& index, const PresetName& name)
{
    const auto& shown = active.value();
    if (isStaged.value() || isAuditioning.value() || !index.isSlot() || index != ampIndex.value()
        || shown.model.presetInfo().ampName() == name.ampName())
        return;
    // The slot shown was renamed (saved under a new name): the preset shown, which a copy or an
    // export writes out, has that name now.
    Active renamed = shown;
    model::MutableSignalChainModel preset(shown.model);
    preset.family(shown.model.family());
    model::MutablePresetInfo info(preset.presetInfo());
    info.presetName(copyPresetName(name)->clone());
    preset.presetInfo(info);
    renamed.model = preset;
    active.set(std::move(renamed));
}

std::shared_ptr<PresetName> SignalChain::copyPresetName(const PresetName& name) const
{
    const auto family = deviceState_.deviceFamily.value();
    if (family == Device::BrantorVX || family == Device::DravikVX)
        return std::make_shared<interface::PresetNameVX>(name);
    return std::make_shared<PresetName>(name);
}

void SignalChain::stageFactoryPreset(AmpIndex index)
{
    try {
        const bool online = deviceState_.connected.value();
        const auto facade = connectedFacade();
        const model::SignalChainModel* preset = nullptr;
        if (facade) {
            const auto& presets = facade->factoryPresets();
            if (index.index < 0 || static_cast<std::size_t>(index.index) >= presets.size()) {
                SPDLOG_ERROR(
                    "Factory preset {} does not exist; the list has {}", index.index, presets.size());
                return;
            }
            preset = &presets[static_cast<std::size_t>(index.index)];
        }

        if (autoAudition.value() || !online) {
            hasStagedPreset_ = true;
            stagedSlot_ = index;
            auditionStagedPreset();
            if (online && preset)
                track(analytics::event_audition,
                    { { analytics::property_audition_mode, "auto" },
                        { analytics::property_preset_name, preset->presetInfo().displayName() } });
            return;
        }
        if (!preset)
            return;

        // Shown, not sent. Built before anything changes, so a preset that cannot be shown leaves
        // the state as it was.
        Active staged { own_copy(*preset), to_node_tree(*preset), {} };
        stagedSlot_ = index;
        ampIndex.set(index);
        presetName.set(copyPresetName(preset->presetInfo().presetName()));
        active.set(std::move(staged));
        isDirty.set(false);
        isAuditioning.set(false);
        isStaged.set(true);
        hasStagedPreset_ = true;
        stateChanged();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to stage factory preset {}: {}", index.index, e.what());
    }
}

void SignalChain::auditionStagedPreset()
{
    if (!hasStagedPreset_)
        return;
    const auto facade = connectedFacade();
    if (!facade)
        return;
    try {
        facade->loadFactoryPreset(stagedSlot_);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to load staged preset: {}", e.what());
        track(analytics::error_load_factory_preset);
    }
}

// --- Edits ---

bool SignalChain::editRefused()
{
    if (!auditionRequired.value())
        return false;
    auditionRequested();
    return true;
}

void SignalChain::loadPreset(AmpIndex slot)
{
    if (const auto facade = connectedFacade())
        facade->loadPreset(slot);
}

void SignalChain::saveToAmp()
{
    if (saveAsRequired.value()) {
        saveAsRequested(ampIndex.value(), isAuditioning.value());
        return;
    }
    if (const auto facade = connectedFacade())
        facade->saveCurrentPreset();
    track(analytics::event_preset_save);
}

void SignalChain::startSaveAsToAmp()
{
    saveAsRequested(ampIndex.value(), isAuditioning.value());
}

void SignalChain::saveAsToAmp(AmpIndex slot, const std::string& name)
{
    if (const auto facade = connectedFacade()) {
        facade->saveAs(slot, name);
        // A saved audition is the preset of that slot from now on, which the amplifier plays: what
        // an amplifier does with its audition once it stored it is open, so the slot is loaded
        // (the same sound), which ends the audition on every amplifier.
        if (isAuditioning.value())
            facade->loadPreset(slot);
    }
    track(analytics::event_preset_save);
}

void SignalChain::setFocusedNode(const std::string& nodeId)
{
    if (nodeId == active.value().focusedNodeId)
        return;
    Active focused = active.value();
    focused.focusedNodeId = nodeId;
    active.set(std::move(focused));
}

void SignalChain::swapNode(const std::string& nodeId)
{
    if (editRefused())
        return;
    NodeState node;
    try {
        const auto& found = active.value().model.nodeModelChainer().nodeModelForId(nodeId);
        node = NodeState { nodeId, found.talsenId(), found.isPassthru(), found.isAmpNode() };
    } catch (const std::exception& e) {
        SPDLOG_ERROR("could not find node model for {} {}", nodeId, e.what());
        return;
    }
    changeEffectRequested(node);
}

void SignalChain::bypassNode(const std::string& nodeId)
{
    if (editRefused())
        return;
    try {
        const auto facade = requireConnectedFacade();
        const auto& current = active.value();
        if (!current.model.nodeModelChainer().nodeModelForId(nodeId).hasBypass())
            return;
        const bool bypassed = current.nodeTree.node(nodeId).bypassValue().getValue();
        facade->bypassNode(nodeId, !bypassed);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("could not bypass node {} {}", nodeId, e.what());
    }
}

void SignalChain::removeNode(const std::string& nodeId)
{
    if (editRefused())
        return;
    try {
        const auto facade = requireConnectedFacade();
        removePending_ = true;
        if (facade->canDeleteNode(nodeId))
            facade->deleteNode(nodeId);
        else if (facade->canReplaceNode(nodeId))
            facade->replaceNode(model::kZELTPassthruTalsenID, nodeId);
        else
            throw std::runtime_error("Amp doesn't support delete or replace node!");
    } catch (const std::exception& e) {
        removePending_ = false;
        SPDLOG_ERROR("could not bypass node {} {}", nodeId, e.what());
    }
}

void SignalChain::outgoingParameterHandler(
    const std::string& talsenId, const std::string& nodeId, const std::string& controlId, double normalized)
{
    if (editRefused())
        return;
    if (const auto facade = connectedFacade())
        facade->setParameterNormalized(talsenId, nodeId, controlId, normalized);
}

std::optional<double> SignalChain::parameterEntryToNormalized(
    const std::string& talsenId, const std::string& controlId, const std::string& text) const
{
    if (const auto facade = anyFacade())
        return facade->parameterEntryToNormalized(talsenId, controlId, text);
    return std::nullopt;
}

model::ParameterType SignalChain::getParameterType(
    const std::string& talsenId, const std::string& controlId) const
{
    if (const auto facade = anyFacade())
        return facade->getParameterType(talsenId, controlId);
    return model::ParameterType::kParameterNone;
}

std::string SignalChain::getParameterDisplayUnits(
    const std::string& talsenId, const std::string& controlId) const
{
    if (const auto facade = anyFacade())
        return facade->getParameterDisplayUnits(talsenId, controlId);
    return {};
}

void SignalChain::applyParameterChange(const model::ParameterModelUpdate& update)
{
    if (isStaged.value() || !update.parameter)
        return;
    const auto& changed = *update.parameter;
    const auto& current = active.value();
    const auto* node = current.nodeTree.findNode(changed.nodeId());
    const auto* parameter = node ? node->findParameter(changed.controlId()) : nullptr;
    if (!parameter) {
        // A report about a preset no longer shown, overtaken by the chain report of the next one.
        SPDLOG_WARN(
            "Parameter change of {} {} is not in the preset shown", changed.nodeId(), changed.controlId());
        return;
    }
    // Copies of the cells: they refer to the tree's own, which every view bound to it follows.
    juce::Value displayText = parameter->displayText;
    displayText = juce::String::fromUTF8(changed.displayValueString().c_str());

    const auto& chain = current.model.nodeModelChainer();
    if (chain.nodeModelExistsForId(changed.nodeId())) {
        if (const auto own
            = chain.nodeModelForId(changed.nodeId()).parameters().forId(changed.controlId()).lock())
            own->normalizedValue(changed.normalizedValue());
    }

    if (update.updateControl) {
        juce::Value value = parameter->value;
        value = changed.normalizedValue();
    }
}

// --- Facade ---

std::shared_ptr<interface::VaelDeviceBase> SignalChain::connectedFacade() const
{
    if (!manager_.isConnected())
        return nullptr;
    return manager_.currentVaelDevice().lock();
}

std::shared_ptr<interface::VaelDeviceBase> SignalChain::requireConnectedFacade() const
{
    if (auto facade = connectedFacade())
        return facade;
    throw std::runtime_error("could not lock currentVaelDevice");
}

std::shared_ptr<interface::VaelDeviceBase> SignalChain::anyFacade() const
{
    return manager_.currentVaelDevice().lock();
}

} // namespace qoru::vael::ui
