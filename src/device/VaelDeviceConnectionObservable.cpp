// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/VaelDeviceConnectionObservable.h"

#include <utility>

namespace qoru::vael::interface {

// Carries the connection events to their subscribers through one stream per event. Each subscribe
// method opens a subscription on its stream and files it under the caller's token, so a single
// unsubscribe(token) can end them together. Each notify method hands its value straight to the
// matching stream, and the callbacks run before it returns.
void VaelDeviceConnectionObservable::subscribeSetupSubscriptions(
    void* token, std::function<void(bool)> callback)
{
    addSubscriber(token, subscribe(m_setupSubscriptions, std::move(callback)));
}

void VaelDeviceConnectionObservable::notifySetupSubscriptions(bool value)
{
    m_setupSubscriptions.publish(value);
}

void VaelDeviceConnectionObservable::subscribeConnectionStarted(
    void* token, std::function<void(bool)> callback)
{
    addSubscriber(token, subscribe(m_connectionStarted, std::move(callback)));
}

void VaelDeviceConnectionObservable::notifyConnectionStarted(bool value)
{
    m_connectionStarted.publish(value);
}

// A subscriber that joins after the connection was announced is not told of it, so subscribe
// before connecting.
void VaelDeviceConnectionObservable::subscribeOnConnection(
    void* token, std::function<void(DeviceInfo)> callback)
{
    addSubscriber(token, subscribe(m_onConnection, std::move(callback)));
}

void VaelDeviceConnectionObservable::notifyOnConnection(DeviceInfo value)
{
    m_onConnection.publish(value);
}

void VaelDeviceConnectionObservable::subscribeOnDisconnection(
    void* token, std::function<void(DeviceInfo)> callback)
{
    addSubscriber(token, subscribe(m_onDisconnection, std::move(callback)));
}

void VaelDeviceConnectionObservable::notifyOnDisconnection(DeviceInfo value)
{
    m_onDisconnection.publish(value);
}

void VaelDeviceConnectionObservable::subscribeOnError(void* token, std::function<void(DeviceInfo)> callback)
{
    addSubscriber(token, subscribe(m_onError, std::move(callback)));
}

// The value carries no reason, so a subscriber cannot tell from it whether opening or closing
// failed.
void VaelDeviceConnectionObservable::notifyOnError(DeviceInfo value)
{
    m_onError.publish(value);
}

} // namespace qoru::vael::interface
