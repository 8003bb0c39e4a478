// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VaelDeviceModelObservable.h"

#include <utility>

namespace qoru::vael::model {

// Connects the model's value streams to their subscribers, with one publisher per stream.
// Subscribing registers the callback with the publisher and files the result under the caller's
// token through addSubscriber; notifying hands the value to the same publisher. The streams are
// independent of each other, and these methods add no locking, checks or ordering of their own, so
// those rest with the caller and the publisher.
void VaelDeviceModelObservable::subscribePresetIsDirty(void* token, std::function<void(bool)> callback)
{
    // The inner call runs first because its result is the argument: if registering throws, nothing
    // is filed under the token. The callback is moved, which spares a copy of whatever it
    // captured.
    addSubscriber(token, subscribe(m_presetIsDirty, std::move(callback)));
}

void VaelDeviceModelObservable::notifyPresetIsDirty(bool value)
{
    // No comparison with an earlier value is made here; a repeated true is handed to the publisher
    // again.
    m_presetIsDirty.publish(value);
}

void VaelDeviceModelObservable::subscribeSelectedPresetIndex(
    void* token, std::function<void(interface::PresetListInfo)> callback)
{
    addSubscriber(token, subscribe(m_selectedPresetIndex, std::move(callback)));
}

void VaelDeviceModelObservable::notifySelectedPresetIndex(interface::PresetListInfo value)
{
    m_selectedPresetIndex.publish(value);
}

void VaelDeviceModelObservable::subscribeCurrentSignalChain(
    void* token, std::function<void(CurrentSignalChainInfo)> callback)
{
    addSubscriber(token, subscribe(m_currentSignalChain, std::move(callback)));
}

// VaelDeviceModel declares an overload of this name with other parameters, which would hide this
// one; its using-declaration keeps both callable.
void VaelDeviceModelObservable::notifyCurrentSignalChain(CurrentSignalChainInfo value)
{
    m_currentSignalChain.publish(value);
}

void VaelDeviceModelObservable::subscribeParameterChanged(
    void* token, std::function<void(const ParameterModelUpdate&)> callback)
{
    // The callback receives a reference, not an object of its own, so a subscriber that needs the
    // update after returning has to copy it.
    addSubscriber(token, subscribe(m_parameterChanged, std::move(callback)));
}

void VaelDeviceModelObservable::notifyParamterChanged(const ParameterModelUpdate& value)
{
    m_parameterChanged.publish(value);
}

void VaelDeviceModelObservable::subscribeTapTimeChanged(
    void* token, std::function<void(interface::TapTimeChanged)> callback)
{
    addSubscriber(token, subscribe(m_tapTimeChanged, std::move(callback)));
}

void VaelDeviceModelObservable::notifyTapTimeChanged(interface::TapTimeChanged value)
{
    m_tapTimeChanged.publish(value);
}

void VaelDeviceModelObservable::subscribeCurrentPresetList(
    void* token, std::function<void(PresetListModel)> callback)
{
    // Unlike parameter updates, the list reaches the callback by value, although
    // notifyCurrentPresetList takes it by reference.
    addSubscriber(token, subscribe(m_currentPresetList, std::move(callback)));
}

void VaelDeviceModelObservable::notifyCurrentPresetList(const PresetListModel& value)
{
    // The list is passed on as received, with no deep copy made here; a caller whose list may
    // still change has to pass a separate one, as the model's publishPresetList is declared to do.
    m_currentPresetList.publish(value);
}

void VaelDeviceModelObservable::subscribeUsbGain(void* token, std::function<void(float)> callback)
{
    addSubscriber(token, subscribe(m_usbGain, std::move(callback)));
}

void VaelDeviceModelObservable::notifyUsbGain(float value)
{
    m_usbGain.publish(value);
}

void VaelDeviceModelObservable::subscribeModalState(
    void* token, std::function<void(interface::ModalState)> callback)
{
    addSubscriber(token, subscribe(m_modalState, std::move(callback)));
}

void VaelDeviceModelObservable::notifyModalState(const interface::ModalState& value)
{
    m_modalState.publish(value);
}

void VaelDeviceModelObservable::subscribeIsAmpTalking(void* token, std::function<void(bool)> callback)
{
    // Several streams share the callback type void(bool), so the compiler would not notice a wrong
    // publisher here. The member has to match the one used in the notify method below.
    addSubscriber(token, subscribe(m_isAmpTalking, std::move(callback)));
}

void VaelDeviceModelObservable::notifyIsAmpTalking(bool value)
{
    m_isAmpTalking.publish(value);
}

void VaelDeviceModelObservable::subscribeIsAuditioning(void* token, std::function<void(bool)> callback)
{
    addSubscriber(token, subscribe(m_isAuditioning, std::move(callback)));
}

void VaelDeviceModelObservable::notifyIsAuditioning(bool value)
{
    m_isAuditioning.publish(value);
}

void VaelDeviceModelObservable::subscribeQASlots(
    void* token, std::function<void(interface::QASlots)> callback)
{
    addSubscriber(token, subscribe(m_qASlots, std::move(callback)));
}

void VaelDeviceModelObservable::notifyQASlots(interface::QASlots value)
{
    m_qASlots.publish(value);
}

void VaelDeviceModelObservable::subscribeFirmwareVersion(
    void* token, std::function<void(std::string)> callback)
{
    addSubscriber(token, subscribe(m_firmwareVersion, std::move(callback)));
}

void VaelDeviceModelObservable::notifyFirmwareVersion(std::string value)
{
    // Passes the parameter as a named object, not moved, so the publisher cannot take over its
    // buffer.
    m_firmwareVersion.publish(value);
}

void VaelDeviceModelObservable::subscribeBackupRestoreState(
    void* token, std::function<void(interface::BackupRestoreState)> callback)
{
    addSubscriber(token, subscribe(m_backupRestoreState, std::move(callback)));
}

void VaelDeviceModelObservable::notifyBackupRestoreState(interface::BackupRestoreState value)
{
    m_backupRestoreState.publish(value);
}

void VaelDeviceModelObservable::subscribeUndoRedoState(
    void* token, std::function<void(interface::UndoRedoState)> callback)
{
    addSubscriber(token, subscribe(m_undoRedoState, std::move(callback)));
}

void VaelDeviceModelObservable::notifyUndoRedoState(interface::UndoRedoState value)
{
    m_undoRedoState.publish(value);
}

void VaelDeviceModelObservable::subscribeFirmwareCompatibility(
    void* token, std::function<void(interface::FirmwareCompatibility)> callback)
{
    addSubscriber(token, subscribe(m_firmwareCompatibility, std::move(callback)));
}

void VaelDeviceModelObservable::notifyFirmwareCompatibility(interface::FirmwareCompatibility value)
{
    m_firmwareCompatibility.publish(value);
}

void VaelDeviceModelObservable::subscribeCommunicationTimeout(void* token, std::function<void(bool)> callback)
{
    // The one registration in these methods that uses subscribeOnlyUpdateIfChanged instead of
    // subscribe; folding it into the common pattern would change how this stream is delivered.
    addSubscriber(token, subscribeOnlyUpdateIfChanged(m_communicationTimeout, std::move(callback)));
}

void VaelDeviceModelObservable::notifyCommunicationTimeout(bool value)
{
    // Every value is passed on, repeated or not, so any filtering belongs to the registration
    // above and not to this side.
    m_communicationTimeout.publish(value);
}

void VaelDeviceModelObservable::subscribeAmpDisconnecting(void* token, std::function<void(bool)> callback)
{
    addSubscriber(token, subscribe(m_ampDisconnecting, std::move(callback)));
}

void VaelDeviceModelObservable::notifyAmpDisconnecting(bool value)
{
    m_ampDisconnecting.publish(value);
}

void VaelDeviceModelObservable::subscribeUnsupportedMessage(void* token, std::function<void(int)> callback)
{
    // This stream carries a plain int, while the model's _unsupported receives an
    // UnsupportedErrorType, so converting is left to whoever publishes.
    addSubscriber(token, subscribe(m_unsupportedMessage, std::move(callback)));
}

void VaelDeviceModelObservable::notifyUnsupportedMessage(int value)
{
    m_unsupportedMessage.publish(value);
}

void VaelDeviceModelObservable::subscribeCommandRefused(
    void* token, std::function<void(interface::CommandRefusal)> callback)
{
    addSubscriber(token, subscribe(m_commandRefused, std::move(callback)));
}

void VaelDeviceModelObservable::notifyCommandRefused(interface::CommandRefusal value)
{
    // Separate from the unsupported message stream: a value published here does not reach
    // subscribers of that one, so a listener that wants both needs two subscriptions.
    m_commandRefused.publish(value);
}

} // namespace qoru::vael::model
