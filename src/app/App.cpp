// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

#include "app/VaelAnalytics.h"
#include "base/LogEscape.h"
#include "device/ObservableWaiter.h"
#include "model/PresetListModel.h"
#include "model/VaelDeviceModelObservable.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/components/ShownPictures.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <utility>

namespace qoru::vael::ui {

namespace {

constexpr char event_app_quit[] = "App Quit";

} // namespace

App::App()
    : App(Surroundings {})
{
}

App::App(Surroundings surroundings)
    : connectionManager_(surroundings.connection)
    , deviceState_(surroundings.usbSources ? DeviceState(connectionManager_, surroundings.usbSources)
                                           : DeviceState(connectionManager_))
    , zelt_(resources_, [&deviceState = deviceState_] { return deviceState.deviceFamily.value(); })
    , talsenConnect_(std::move(surroundings.account))
    , firmware_(makeFirmware(deviceState_, connectionManager_, talsenConnect_, surroundings.audioDevices,
          std::move(surroundings.firmwareImages)))
    , powerManagement_(deviceState_)
    , signalChain_(connectionManager_, deviceState_)
    , presets_(connectionManager_)
    , devices_(connectionManager_, deviceState_, signalChain_, presets_, resources_)
    , presetClipboard_(connectionManager_, deviceState_, devices_, presets_, signalChain_)
    , backup_(deviceState_, connectionManager_, talsenConnect_,
          inFolder<Backup::Options>(surroundings.transferFolder))
    , restore_(deviceState_, connectionManager_, talsenConnect_,
          inFolder<Restore::Options>(surroundings.transferFolder))
    , settings_(connectionManager_, presets_)
{
    // The pictures on screen stay decoded whatever else the views have shown.
    resources_.pictureCache().setShownPictures(&shown_pictures);

    // Lasts as long as the power management, which goes before the App.
    powerManagement_.resumed.connect([this] { resumed(); });

    analytics::VaelAnalytics::instance().track(analytics::event_app_launch,
        { { analytics::property_app_version, versionWithBuild() } }, false, true);
}

App::~App()
{
    quit();
}

Firmware App::makeFirmware(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
    TalsenConnect& account, platform::AudioDeviceNames* audioDevices, ResourceTable images)
{
    if (audioDevices)
        return Firmware(version(), deviceState, manager, account, *audioDevices, std::move(images));
    return Firmware(version(), deviceState, manager, account);
}

bool App::scanForDevices()
{
    if (firmware_.checkForOldDevices())
        return true;
    if (firmware_.checkForFirmwareDevices())
        return true;
    return deviceState_.rescan();
}

void App::resumed()
{
    analytics::VaelAnalytics::instance().track(analytics::event_app_resume, {});
    SPDLOG_DEBUG("host resumed from suspended state");
    deviceState_.resync();
}

void App::quit()
{
    try {
        // One entry whose key and value are both empty (not an empty map): the form the quit event
        // has always been reported in.
        analytics::VaelAnalytics::instance().track(event_app_quit, { { "", "" } }, true);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Analytics exception on quit {}", log_escape(e.what()));
    }

    if (!connectionManager_.isConnected())
        return;
    if (!deviceState_.synchronizing.value()) {
        connectionManager_.disconnect();
        return;
    }
    disconnectDuringFirstSynchronisation();
}

// The device model publishes an empty preset list once it has taken the disconnection in; waiting
// for it keeps the half-synchronised model from being torn down under its own thread.
//
// The preset list is a behaviour: subscribing hands over its current value at once, and before the
// first preset has arrived that value is the empty list of a model that has not yet lost anything.
// Only lists published after the wait is armed count, and it is armed before the last look at the
// connection: an amplifier already gone by then (unplugged, or dropped by the keep-alive) has
// nothing left to publish, so there is nothing to wait for.
void App::disconnectDuringFirstSynchronisation()
{
    const auto facade = connectionManager_.currentVaelDevice().lock();
    if (!facade)
        return;

    auto& streams = facade->observable();
    qoru::ObservableWaiter<model::VaelDeviceModelObservable> waiter(streams);
    std::atomic<bool> armed { false };
    streams.subscribeCurrentPresetList(waiter.token(), [&waiter, &armed](const model::PresetListModel& list) {
        if (armed.load() && list.presetList().empty())
            waiter.complete();
    });
    armed.store(true);
    if (!connectionManager_.isConnected())
        return; // the waiter ends its subscription as it goes

    connectionManager_.disconnect();
    if (!waiter.waitUntil(std::chrono::steady_clock::now() + disconnectionPatience)) {
        analytics::VaelAnalytics::instance().track(analytics::error_disconnect_on_quit, {});
        SPDLOG_ERROR("Failed to wait for disconnection on quit!");
    }
    // waitUntil has ended the subscription: no callback of it runs any more.
}

} // namespace qoru::vael::ui
