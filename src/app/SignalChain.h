// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/NodeState.h"
#include "app/NodeTree.h"
#include "app/Unsubscribe.h"
#include "device_types/AmpIndex.h"
#include "device_types/PresetListInfo.h"
#include "device_types/PresetName.h"
#include "model/CurrentSignalChainInfo.h"
#include "model/ParameterModelUpdate.h"
#include "model/ParameterType.h"
#include "model/SignalChainModel.h"
#include "toolkit/property/AlwaysUpdatePolicy.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <memory>
#include <optional>
#include <string>

namespace qoru::vael::interface {
class VaelDeviceBase;
class VaelDeviceConnectionManager;
} // namespace qoru::vael::interface

namespace qoru::vael::ui {

class DeviceState;

// The editor's model of the one preset the user sees and edits: the amplifier's current preset, a
// factory preset the amplifier plays for audition, or a factory preset that is only shown ("staged")
// and not sent. It follows the connected amplifier's device-model streams, holds the preset with
// its node tree, slot, name and flags as properties, derives the enabled state of the editor's
// commands from them, and sends the user's edits to the amplifier.
//
// States of the preset shown:
// - no amplifier: `connected` of DeviceState false; every derived command state false except
//   saveAsRequired;
// - amplifier preset: set by chain reports with a slot; canEdit true; isDirty follows the amplifier;
// - auditioning: the amplifier plays a factory preset; canEdit false, canSave and saveAsRequired
//   true, so Save goes through the save-as dialog;
// - staged: stageFactoryPreset with auto-audition off; isStaged and auditionRequired true, canEdit
//   and canSave false; edits are not sent (auditionRequested instead); left by the next report of
//   the amplifier's own preset info (updateInfo).
//
// Commands reach the amplifier through the connection manager's current facade, locked for each
// call, and only while the manager has an amplifier open: the manager keeps the last facade after a
// disconnection (and a placeholder before the first connection), and a facade without an open
// amplifier applies commands to its own model. Queries (parameter types, units, text entries) read
// the unit definitions of whichever facade there is.
//
// Threads: every member on the message thread. The stream handlers run on the device model's thread
// and only post a copy of what they received (Liveness); the manager's SetupSubscriptions report
// runs subscribeDevice() on the connecting thread. Destruction ends the subscriptions on the
// manager's observable and on the followed facade, and drops whatever was posted and has not run.
class SignalChain {
public:
    // The preset shown. A copy shares the node tree's cells with the original.
    struct Active {
        // The preset document: info, chain, family. Its parameter objects belong to this record
        // alone (see applyParameterChange).
        model::SignalChainModel model;
        // The display tree of `model` (to_node_tree).
        NodeTree nodeTree;
        // Id of the node being edited; empty for none (the amplifier node is shown).
        std::string focusedNodeId;
    };

    SignalChain(interface::VaelDeviceConnectionManager& manager, DeviceState& deviceState);
    ~SignalChain();

    SignalChain(const SignalChain&) = delete;
    SignalChain& operator=(const SignalChain&) = delete;

    // Slot of the preset shown, -1 for none. While a factory preset is staged: its index in the
    // factory list.
    Property<interface::AmpIndex> ampIndex;
    // Name of the preset shown: a new object on every update, so every update emits.
    Property<std::shared_ptr<interface::PresetName>> presetName;
    // The amplifier reports unsaved edits of its current preset.
    Property<bool> isDirty;
    // The amplifier plays a factory preset for audition.
    Property<bool> isAuditioning;
    // A factory preset is shown that was not sent to the amplifier.
    Property<bool> isStaged;
    // The preset shown; every assignment emits.
    Property<Active, AlwaysUpdatePolicy> active;
    // isStaged and connected: an edit needs an audition first.
    Property<bool> auditionRequired;
    // connected and ((isDirty and not isStaged) or isAuditioning): enables Save Preset.
    Property<bool> canSave;
    // Follows canEdit: enables Duplicate Preset to My Amp.
    Property<bool> canSaveAs;
    // A chosen factory preset is auditioned at once instead of being staged.
    Property<bool> autoAudition { true };
    // Follows canEdit: enables Rename Preset.
    Property<bool> canRename;
    // connected and not isStaged and not isAuditioning: the preset shown may be edited on the
    // amplifier.
    Property<bool> canEdit;
    // From the amplifier's undo state.
    Property<bool> canUndo;
    Property<bool> canRedo;
    // canEdit and (not isEmpty or isDirty): enables Clear Preset.
    Property<bool> canClear;
    // The preset shown is its family's empty preset.
    Property<bool> isEmpty;
    // not canEdit, or isEmpty, or isAuditioning: Save must go through the save-as dialog.
    Property<bool> saveAsRequired;

    // After every dirty or auditioning report (changed or not), every applied updateInfo and every
    // staging.
    Signal<void()> stateChanged;
    // Save while saveAsRequired, and every startSaveAsToAmp: the slot shown and isAuditioning.
    Signal<void(interface::AmpIndex, bool)> saveAsRequested;
    // swapNode: the node to swap for another unit.
    Signal<void(const NodeState&)> changeEffectRequested;
    // An edit was not sent because a staged preset is shown (connected).
    Signal<void()> auditionRequested;
    // A chain report named another node than the one focused before it.
    Signal<void()> focusedNodeChanged;

    // --- State ---

    // Subscribes to the current facade's streams (dirty, auditioning, chain, selected slot, undo
    // state) and ends the subscriptions on the facade followed before. Called from the manager's
    // SetupSubscriptions report, on the connecting thread; nothing without a facade.
    void subscribeDevice();
    // Applies the amplifier's report of its current preset: slot, a copy of the name, the flags;
    // leaves the staged state. Nothing for slot -1 unless auditioning.
    void updateInfo(
        const interface::AmpIndex& index, const interface::PresetName& name, bool dirty, bool auditioning);
    // A new copy of `name`, with the VX rules when DeviceState's family is a VX family.
    std::shared_ptr<interface::PresetName> copyPresetName(const interface::PresetName& name) const;
    // Chooses the factory preset at `index` of the facade's factory list. With autoAudition on, or
    // without a connected amplifier, it is held for audition and auditioned at once (tracked
    // "Factory Preset Auditioned" when an amplifier is connected); otherwise it is staged: shown,
    // not sent. An index outside the list of the connected amplifier is logged and changes nothing.
    void stageFactoryPreset(interface::AmpIndex index);
    // Sends the held factory preset to the amplifier; a failure is logged and tracked ("Error -
    // Load Factory Preset"). Nothing when none is held.
    void auditionStagedPreset();
    // Index of the last factory preset chosen, -1 before any.
    interface::AmpIndex stagedFactoryPresetSlot() const { return stagedSlot_; }

    // --- Edits ---
    // outgoingParameterHandler, swapNode, bypassNode and removeNode do nothing but emit
    // auditionRequested while auditionRequired is true.

    // Loads an amplifier slot; the amplifier's reports update the state.
    void loadPreset(interface::AmpIndex slot);
    // Saves into the amplifier's current slot and tracks "Preset Saved"; emits saveAsRequested
    // instead (tracking nothing) while saveAsRequired.
    void saveToAmp();
    // Emits saveAsRequested.
    void startSaveAsToAmp();
    // Saves the preset shown into `slot` under `name` (the amplifier's form); tracks "Preset Saved".
    // A saved audition ends there: the amplifier loads `slot`, which now holds it.
    void saveAsToAmp(interface::AmpIndex slot, const std::string& name);
    // Focuses a node: stores the id in active and emits active again; nothing for the id focused.
    void setFocusedNode(const std::string& nodeId);
    // Emits changeEffectRequested for the node; an id not in the preset shown is logged.
    void swapNode(const std::string& nodeId);
    // Flips the node's bypass on the amplifier, from the node tree's state; a node without a bypass
    // is left alone. Failures are logged, never thrown.
    void bypassNode(const std::string& nodeId);
    // Removes the node on the amplifier: deleted where the amplifier can delete it, otherwise
    // replaced by the pass-through unit (the VX amplifiers). The next chain report completes the
    // user action "Remove Effect". Failures are logged, never thrown.
    void removeNode(const std::string& nodeId);
    // A knob's new normalised position, sent to the amplifier.
    void outgoingParameterHandler(const std::string& talsenId, const std::string& nodeId,
        const std::string& controlId, double normalized);
    // A typed value converted to a knob position; empty when the text does not parse or there is
    // no facade.
    std::optional<double> parameterEntryToNormalized(
        const std::string& talsenId, const std::string& controlId, const std::string& text) const;
    // The parameter's type; the base type (4) without a definition or a facade.
    model::ParameterType getParameterType(const std::string& talsenId, const std::string& controlId) const;
    // The units shown after the value; empty without a definition or a facade.
    std::string getParameterDisplayUnits(const std::string& talsenId, const std::string& controlId) const;

    // Writes a parameter change the amplifier reported into the preset shown: its display text
    // always, its value cell (moving the knob) when the update asks for it, and its value in
    // active's model. Nothing while a staged preset is shown, and nothing (logged) for a parameter
    // the preset shown lacks. The main window's controller calls it for every report of the
    // facade's ParameterChanged stream, posted to the message thread.
    void applyParameterChange(const model::ParameterModelUpdate& update);

private:
    // The current facade, when the manager has an amplifier open: where commands go.
    std::shared_ptr<interface::VaelDeviceBase> connectedFacade() const;
    // connectedFacade(), or std::runtime_error "could not lock currentVaelDevice".
    std::shared_ptr<interface::VaelDeviceBase> requireConnectedFacade() const;
    // The current facade, open or not: what queries read.
    std::shared_ptr<interface::VaelDeviceBase> anyFacade() const;
    // True (after emitting auditionRequested) when an edit must not be sent.
    bool editRefused();
    void onChainReport(const model::CurrentSignalChainInfo& info);
    // The amplifier's selection report names the slot shown under another name: the preset shown
    // takes it.
    void renameShown(const interface::AmpIndex& index, const interface::PresetName& name);

    interface::VaelDeviceConnectionManager& manager_;
    DeviceState& deviceState_;
    interface::AmpIndex stagedSlot_;
    bool hasStagedPreset_ = false;
    bool removePending_ = false;
    interface::AmpIndex lastChainIndex_;
    // The slot of the last chain report when it was a load, else none.
    interface::AmpIndex lastLoadReport_;

    // Destroyed before the properties they write.
    Bindings bindings_;
    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
};

} // namespace qoru::vael::ui
