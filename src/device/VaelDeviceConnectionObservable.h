// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/Behavior.h"
#include "base/streams/Subject.h"
#include "device_types/DeviceInfo.h"
#include "model/ModelObservable.h"

#include <functional>

namespace qoru::vael::interface {

/// The connection manager's streams. SetupSubscriptions is a behaviour (starts true: a new
/// subscriber is called at once, on its own thread); the others deliver only later values.
/// Every value is delivered synchronously on the publishing thread, in subscription order; end a
/// subscriber's subscriptions with unsubscribe(token). Any thread.
class VaelDeviceConnectionObservable : public model::ModelObservable {
public:
    VaelDeviceConnectionObservable() = default;
    ~VaelDeviceConnectionObservable() override = default;

    /// A new facade exists; subscribe to its streams inside this call.
    void subscribeSetupSubscriptions(void* token, std::function<void(bool)> callback);
    void notifySetupSubscriptions(bool value);

    /// The HID device has been opened.
    void subscribeConnectionStarted(void* token, std::function<void(bool)> callback);
    void notifyConnectionStarted(bool value);

    /// The amplifier's firmware is compatible: it is connected and synchronising.
    void subscribeOnConnection(void* token, std::function<void(DeviceInfo)> callback);
    void notifyOnConnection(DeviceInfo value);

    /// The HID device has been closed by a disconnection.
    void subscribeOnDisconnection(void* token, std::function<void(DeviceInfo)> callback);
    void notifyOnDisconnection(DeviceInfo value);

    /// Opening or closing the HID device failed.
    void subscribeOnError(void* token, std::function<void(DeviceInfo)> callback);
    void notifyOnError(DeviceInfo value);

private:
    streams::Behavior<bool> m_setupSubscriptions { true };
    streams::Subject<bool> m_connectionStarted;
    streams::Subject<DeviceInfo> m_onConnection;
    streams::Subject<DeviceInfo> m_onDisconnection;
    streams::Subject<DeviceInfo> m_onError;
};

} // namespace qoru::vael::interface
