// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Version.h"
#include "device_types/AmpIndex.h"
#include "device_types/Device.h"
#include "device_types/NewPreset.h"

#include <optional>

#include <string>
#include <vector>

namespace qoru::vael::interface {

/// The commands of one connected amplifier. Every command only queues an event and returns; results
/// come back on the device model's streams. Slots count from 0. Any thread.
class IVaelDevice {
public:
    virtual ~IVaelDevice() = default;

    // Connection.
    virtual void onConnection() = 0;
    /// Drops the commands still waiting to be sent.
    virtual void prepareDisconnection() = 0;
    /// Tells the device model that the amplifier is gone.
    virtual void onDisconnection() = 0;
    /// Stops the exchange with the amplifier; blocks up to the acknowledgement time-out.
    virtual void prepareToClose() = 0;
    virtual void resync() = 0;

    // Presets.
    virtual void loadPreset(const AmpIndex& slot) = 0;
    virtual void loadFactoryPreset(const AmpIndex& index) = 0;
    /// Auditions a preset document on the amplifier.
    virtual void loadPreset(const char* presetJson) = 0;
    virtual void nextPreset() = 0;
    virtual void previousPreset() = 0;
    virtual void retrievePreset(const AmpIndex& slot) = 0;
    virtual void saveCurrentPreset() = 0;
    virtual void saveAs(const AmpIndex& slot, const std::string& ampName) = 0;
    virtual void saveNew(const NewPreset& preset) = 0;
    virtual void saveNew(const NewPreset& preset, bool load) = 0;
    virtual void saveNewPresets(const std::vector<NewPreset>& presets) = 0;
    virtual void newPreset(const AmpIndex& slot, const std::string& name) = 0;
    virtual void renamePreset(const AmpIndex& slot, const std::string& ampName) = 0;
    virtual void clearPreset(const AmpIndex& slot) = 0;
    virtual void clearPreset(const AmpIndex& slot, bool load) = 0;
    virtual void swapPresets(AmpIndex a, AmpIndex b) = 0;
    virtual void movePreset(AmpIndex from, AmpIndex to) = 0;
    virtual void movePresets(std::vector<AmpIndex> selection, AmpIndex target) = 0;

    // Nodes and parameters.
    virtual void insertNodeBefore(const std::string& talsenId, const std::string& nodeId) = 0;
    virtual void insertNodeAfter(const std::string& talsenId, const std::string& nodeId) = 0;
    virtual void replaceNode(const std::string& talsenId, const std::string& nodeId) = 0;
    virtual void deleteNode(const std::string& nodeId) = 0;
    virtual void bypassNode(const std::string& nodeId, bool bypassed) = 0;
    virtual void tapTimeBPM(const std::string& nodeId, float bpm) = 0;
    virtual void setParameterNormalized(const std::string& talsenId, const std::string& nodeId,
        const std::string& controlId, double normalized)
        = 0;
    /// The normalised value of a value typed by the user; empty when the text is none of the
    /// parameter's values or the parameter is unknown.
    virtual std::optional<double> parameterEntryToNormalized(
        const std::string& talsenId, const std::string& controlId, const std::string& text)
        = 0;

    // Backup and restore.
    virtual void backup(const std::string& path) = 0;
    virtual void restore(const std::string& path) = 0;

    // Undo.
    virtual bool supportsUndo() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void captureMarker(std::string label) = 0;
    virtual void restoreMarker() = 0;
    virtual void userActionComplete(std::string label) = 0;

    // Settings and state requests.
    virtual void usbGain(float gainDb) = 0;
    virtual void qaSlots(std::vector<AmpIndex> slots) = 0;
    virtual void enableTuner(bool enable) = 0;
    virtual void requestIsAmpTalking() = 0;
    virtual void requestIsAuditioning() = 0;
    virtual void exitAuditioning() = 0;

    // Device data.
    virtual void loadProductProfile(Device family) = 0;
    virtual void loadFactoryPresets(Device family) = 0;
    virtual qoru::Version firmwareVersion() const = 0;
};

} // namespace qoru::vael::interface
