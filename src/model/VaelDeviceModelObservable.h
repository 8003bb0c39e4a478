// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/Behavior.h"
#include "base/streams/Subject.h"
#include "device_types/BackupRestoreState.h"
#include "device_types/CommandRefusal.h"
#include "device_types/FirmwareCompatibility.h"
#include "device_types/ModalState.h"
#include "device_types/PresetListInfo.h"
#include "device_types/QASlots.h"
#include "device_types/TapTimeChanged.h"
#include "device_types/UndoRedoState.h"
#include "model/CurrentSignalChainInfo.h"
#include "model/ModelObservable.h"
#include "model/ParameterModelUpdate.h"
#include "model/PresetListModel.h"

#include <functional>
#include <string>

namespace qoru::vael::model {

/// The streams through which the state of one connected amplifier reaches the rest of the editor;
/// the base of the device model, so every connection has a set of its own.
///
/// For each stream, `subscribe<Name>(token, callback)` subscribes under a subscriber token (see
/// ModelObservable: end them with `unsubscribe(token)`), and `notify<Name>(value)` publishes.
/// Behaviours (PresetIsDirty, SelectedPresetIndex, CurrentSignalChain, CurrentPresetList, UsbGain,
/// IsAuditioning, QASlots, FirmwareVersion, UndoRedoState, FirmwareCompatibility) hand their current
/// value to a new subscriber inside the subscribe call; the other streams deliver only what is
/// published afterwards. CommunicationTimeout filters each subscription: its first value, then only
/// changes. No notify compares a value with the previous one.
///
/// Threads: any thread may subscribe, unsubscribe and publish; callbacks run synchronously on the
/// publishing thread. Publications on one stream never overlap (IsAmpTalking and
/// CommunicationTimeout are published by the device model's thread and by the command thread); a
/// callback may publish on its own stream again. Every subscriber receives its own copy of a value.
class VaelDeviceModelObservable : public ModelObservable {
public:
    VaelDeviceModelObservable() = default;
    ~VaelDeviceModelObservable() override = default;

    void subscribePresetIsDirty(void* token, std::function<void(bool)> callback);
    void notifyPresetIsDirty(bool value);

    void subscribeSelectedPresetIndex(void* token, std::function<void(interface::PresetListInfo)> callback);
    void notifySelectedPresetIndex(interface::PresetListInfo value);

    void subscribeCurrentSignalChain(void* token, std::function<void(CurrentSignalChainInfo)> callback);
    void notifyCurrentSignalChain(CurrentSignalChainInfo value);

    void subscribeParameterChanged(void* token, std::function<void(const ParameterModelUpdate&)> callback);
    void notifyParamterChanged(const ParameterModelUpdate& value);

    void subscribeTapTimeChanged(void* token, std::function<void(interface::TapTimeChanged)> callback);
    void notifyTapTimeChanged(interface::TapTimeChanged value);

    void subscribeCurrentPresetList(void* token, std::function<void(PresetListModel)> callback);
    void notifyCurrentPresetList(const PresetListModel& value);

    void subscribeUsbGain(void* token, std::function<void(float)> callback);
    void notifyUsbGain(float value);

    void subscribeModalState(void* token, std::function<void(interface::ModalState)> callback);
    void notifyModalState(const interface::ModalState& value);

    void subscribeIsAmpTalking(void* token, std::function<void(bool)> callback);
    void notifyIsAmpTalking(bool value);

    void subscribeIsAuditioning(void* token, std::function<void(bool)> callback);
    void notifyIsAuditioning(bool value);

    void subscribeQASlots(void* token, std::function<void(interface::QASlots)> callback);
    void notifyQASlots(interface::QASlots value);

    void subscribeFirmwareVersion(void* token, std::function<void(std::string)> callback);
    void notifyFirmwareVersion(std::string value);

    void subscribeBackupRestoreState(
        void* token, std::function<void(interface::BackupRestoreState)> callback);
    void notifyBackupRestoreState(interface::BackupRestoreState value);

    void subscribeUndoRedoState(void* token, std::function<void(interface::UndoRedoState)> callback);
    void notifyUndoRedoState(interface::UndoRedoState value);

    void subscribeFirmwareCompatibility(
        void* token, std::function<void(interface::FirmwareCompatibility)> callback);
    void notifyFirmwareCompatibility(interface::FirmwareCompatibility value);

    void subscribeCommunicationTimeout(void* token, std::function<void(bool)> callback);
    void notifyCommunicationTimeout(bool value);

    void subscribeAmpDisconnecting(void* token, std::function<void(bool)> callback);
    void notifyAmpDisconnecting(bool value);

    void subscribeUnsupportedMessage(void* token, std::function<void(int)> callback);
    void notifyUnsupportedMessage(int value);

    /// The unsupported-message reports that answer a command queued with an origin, after their
    /// UnsupportedMessage publication.
    void subscribeCommandRefused(void* token, std::function<void(interface::CommandRefusal)> callback);
    void notifyCommandRefused(interface::CommandRefusal value);

private:
    // Built in this order and destroyed in the reverse order.
    streams::Behavior<bool> m_presetIsDirty { false };
    streams::Behavior<interface::PresetListInfo> m_selectedPresetIndex { interface::PresetListInfo {} };
    streams::Behavior<CurrentSignalChainInfo> m_currentSignalChain { CurrentSignalChainInfo {} };
    streams::Subject<ParameterModelUpdate> m_parameterChanged;
    streams::Subject<interface::TapTimeChanged> m_tapTimeChanged;
    streams::Behavior<PresetListModel> m_currentPresetList { PresetListModel {} };
    streams::Behavior<float> m_usbGain { 0.0f };
    streams::Subject<interface::ModalState> m_modalState;
    streams::Subject<bool> m_isAmpTalking;
    streams::Behavior<bool> m_isAuditioning { false };
    streams::Behavior<interface::QASlots> m_qASlots { interface::QASlots {} };
    streams::Behavior<std::string> m_firmwareVersion { std::string() };
    streams::Subject<interface::BackupRestoreState> m_backupRestoreState;
    streams::Behavior<interface::UndoRedoState> m_undoRedoState { interface::UndoRedoState {} };
    streams::Behavior<interface::FirmwareCompatibility> m_firmwareCompatibility {
        interface::FirmwareCompatibility::Unchecked
    };
    streams::Subject<bool> m_communicationTimeout;
    streams::Subject<bool> m_ampDisconnecting;
    streams::Subject<int> m_unsupportedMessage;
    streams::Subject<interface::CommandRefusal> m_commandRefused;
};

} // namespace qoru::vael::model
