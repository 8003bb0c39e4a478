// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Backup.h"
#include "app/DeviceListViewModel.h"
#include "app/DeviceState.h"
#include "app/Firmware.h"
#include "app/Navigation.h"
#include "app/PowerManagement.h"
#include "app/PresetClipboard.h"
#include "app/PresetsViewModel.h"
#include "app/PrivateTemporaryFile.h"
#include "app/Restore.h"
#include "app/Settings.h"
#include "app/SignalChain.h"
#include "app/TalsenConnect.h"
#include "assets/Resources.h"
#include "assets/ZELTExtensionManager.h"
#include "device/VaelDeviceConnectionManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace qoru::platform {
class AudioDeviceNames;
}

namespace qoru::vael::ui {

// The root of the application state: owns the amplifier connection manager and every model, view
// model and workflow of the application layer, builds them in one fixed order, hands each its
// collaborators by reference, and tears them down in the reverse order after an orderly
// disconnection of the amplifier.
//
// The main window's controller makes exactly one App on the message thread when it builds the
// window and destroys it when the application quits; the views reach every model through the
// accessors, which hand out references that stay valid for the App's whole life (nothing is made or
// replaced later). A member relies on every member above it being built, and on none below it.
//
// Quitting (the destructor, message thread): "App Quit" is sent synchronously (at most the analytics
// client's synchronous time-out); a connected amplifier is disconnected; only while its first
// synchronisation still runs does the destructor also wait, at most disconnectionPatience, for its
// device model to publish the empty preset list that ends the connection, and reports
// "Error - Disconnect on Quit" when that does not come. Then the members go, the connection manager
// last, each ending its subscriptions and dropping its posted work first, so a report that arrives
// during the quit reaches no member that is gone.
//
// The identity strings and the production-build flag need no App: they are static, fixed by the
// build, and may be asked for on any thread, before the first App exists and after the last one is
// gone (the analytics facade reads them when it creates its client, the application names its
// settings file after name(), the about box shows the versions).
//
// Every host, client id and analytics credential is a setting of the layers below (the cloud
// client's service settings, the analytics credentials setting); nothing here names one.
class App {
public:
    // What the editor takes from the computer, replaceable where the computer is simulated (tests,
    // the simulated editor). Default members are the editor's own.
    struct Surroundings {
        // The connection manager's time-outs.
        interface::VaelDeviceConnectionManager::Options connection;
        // Where the USB observers read arrivals and removals; empty: the system's (udev).
        DeviceState::UsbSourceFactory usbSources;
        // The account model's keychain, browser and warning box; empty members: the editor's own.
        TalsenConnect::Desktop account;
        // The audio input names the firmware model reads; null: the system's sound cards. Must
        // outlive the App.
        platform::AudioDeviceNames* audioDevices = nullptr;
        // The images the firmware model hands to an update, taken together with audioDevices; without
        // those the editor's own (the program's embedded resources).
        ResourceTable firmwareImages = ResourceTable::embedded();
        // Where the backup and restore workflows keep their temporary files.
        std::filesystem::path transferFolder = PrivateTemporaryFile::defaultFolder();
    };

    // How long quitting waits for the disconnection during a first synchronisation.
    static constexpr std::chrono::seconds disconnectionPatience { 2 };

    // The editor's.
    App();
    explicit App(Surroundings surroundings);
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- The members (each a reference to what the App owns; none creates anything) ---
    interface::VaelDeviceConnectionManager& connectionManager() { return connectionManager_; }
    DeviceState& deviceState() { return deviceState_; }
    Resources& resources() { return resources_; }
    ZELTExtensionManager& zelt() { return zelt_; }
    TalsenConnect& talsenConnect() { return talsenConnect_; }
    Firmware& firmware() { return firmware_; }
    Navigation& nav() { return nav_; }
    PowerManagement& powerManagement() { return powerManagement_; }
    SignalChain& signalChain() { return signalChain_; }
    PresetsViewModel& presets() { return presets_; }
    DeviceListViewModel& devices() { return devices_; }
    PresetClipboard& presetClipboard() { return presetClipboard_; }
    juce::ApplicationCommandManager& appCommandManager() { return appCommandManager_; }
    Backup& backup() { return backup_; }
    Restore& restore() { return restore_; }
    Settings& settings() { return settings_; }

    // One search for amplifiers, as every Rescan button runs it, stopping at the first stage that
    // finds something to act on: an amplifier seen only as a USB audio device (it needs a firmware
    // update, or is of an older series), then amplifiers in firmware-update mode, then the
    // connectable amplifiers (connect one, offer the chooser among several, or report none). True
    // when a stage found something.
    bool scanForDevices();

    // --- Identity ---
    // "Talsen Vael VX Desktop"
    static std::string name();
    // The release: "1.5.0".
    static std::string version();
    // The release with its build number: "1.5.0.10743".
    static std::string versionWithBuild();
    // "2022"
    static std::string buildYear();
    // The maker's company name: the build setting VAEL_MANUFACTURER. The analytics identity store
    // uses it as the namespace of its keys.
    static std::string manufacturer();
    // True: the menu bar then keeps its "Utilities" menu hidden.
    static bool productionBuild();

private:
    template <typename Options> static Options inFolder(const std::filesystem::path& folder)
    {
        Options options;
        options.folder = folder;
        return options;
    }
    static Firmware makeFirmware(DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
        TalsenConnect& account, platform::AudioDeviceNames* audioDevices, ResourceTable images);

    void resumed();
    void quit();
    void disconnectDuringFirstSynchronisation();

    // Built in this order, destroyed in the reverse order.
    interface::VaelDeviceConnectionManager connectionManager_;
    DeviceState deviceState_;
    Resources resources_;
    ZELTExtensionManager zelt_;
    TalsenConnect talsenConnect_;
    Firmware firmware_;
    Navigation nav_;
    PowerManagement powerManagement_;
    SignalChain signalChain_;
    PresetsViewModel presets_;
    DeviceListViewModel devices_;
    PresetClipboard presetClipboard_;
    juce::ApplicationCommandManager appCommandManager_;
    Backup backup_;
    Restore restore_;
    Settings settings_;
};

} // namespace qoru::vael::ui
