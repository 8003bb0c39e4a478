// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/Unsubscribe.h"
#include "device_types/AmpIndex.h"
#include "toolkit/list/SimpleListItemObject.h"
#include "toolkit/list/SimpleListViewModel.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"
#include "toolkit/timing/DelayedExecute.h"

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

class PresetsViewModel;

// The model behind the settings panel: which settings page is shown, and the amplifier-wide
// settings the panel edits (USB audio gain, tuner, footswitch quick-access slots). Every amplifier
// setting lives on the amplifier: changes go out through the connected facade, and the model shows
// only what the amplifier reports back. It also carries three requests the settings views raise and
// the shell carries out: the preset browser for a quick-access slot (`browseForQaSlot`), a
// destructive confirmation (`prompt`) and the licensing texts (`showLicensing`).
//
// The list rows ("Talsen Connect", "Backup and Restore") follow `category`: setting it selects the
// row of the same number (announced as not made by the user), and a selected row 0 to 2 becomes the
// category.
//
// Quick-access slots are numbered from 0; four make a bank ("BANK 1: A" is slot 0, "BANK 2: B" slot
// 5). An assignment is the amplifier preset slot (from 0) a quick-access slot recalls, -1 for none.
// `saving` is true from a sent change until the amplifier's next quick-access report, a
// disconnection, the amplifier's refusal of the change or the saving time-out without a report;
// the assignments themselves change only with that report. A refusal or the time-out also announces
// `savingFailed`: the slots were not saved.
//
// Threads: every member on the message thread. The facade's reports and the manager's disconnection
// report arrive on other threads and are posted; only the subscription to a new facade runs on the
// connecting thread. Destruction ends the subscriptions on the manager's observable and on the
// followed facade and drops posted reports. The manager and the presets cache must outlive it.
class Settings : public SimpleListViewModel<SimpleListItemObject> {
public:
    enum class Category : int {
        General = 0, // the main settings list
        Footswitch = 1, // the quick-access slot page
        BackupAndRestore = 2, // the backup and restore page
    };

    // A destructive confirmation: its title, its text and the text of the confirming button.
    struct Prompt {
        std::string title;
        juce::AttributedString message;
        std::string action;
    };

    // How long a sent quick-access change waits for the amplifier's report.
    static constexpr std::chrono::milliseconds defaultSavingTimeout { 5000 };

    Settings(interface::VaelDeviceConnectionManager& manager, PresetsViewModel& presets,
        std::chrono::milliseconds savingTimeout = defaultSavingTimeout);
    ~Settings() override;

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The settings page shown.
    Property<Category> category { Category::General };
    // The amplifier reported a USB gain (every report, also an unchanged value).
    Signal<void(float)> usbGainChanged;
    // The number of quick-access slots in the amplifier's last report.
    Property<unsigned long> qaSlotCount { 0 };
    // The assignments, or the preset names they show, changed.
    Signal<void()> qaSlotsChanged;
    // Show the preset browser for a quick-access slot.
    Signal<void(unsigned long slot)> browseForQaSlot;
    // A quick-access change was sent and the amplifier has not reported its slots since.
    Property<bool> saving { false };
    // The amplifier refused the quick-access change, or did not report its slots in time: they were
    // not saved. Announced after `saving` has become false.
    Signal<void()> savingFailed;
    // Ask for a destructive confirmation; the function runs when the user confirms.
    Signal<void(Settings::Prompt, std::function<void()>)> prompt;
    // Show the licensing texts window.
    Signal<void()> showLicensing;

    // Subscribes to the USB gain and quick-access reports of the amplifier the manager has open,
    // ending the subscriptions on the facade followed before; nothing while none is open. Any thread
    // (the manager calls it on the connecting thread).
    void subscribeDevice();

    // Tracks "Tuner Activated" or "Tuner Deactivated" (also without an amplifier), then asks the
    // connected amplifier to switch its tuner on or off.
    void enableTuner(bool on);

    // Sends a USB gain in dB, unchanged, to the connected amplifier; nothing without one. The row
    // keeps it within usbGainMin()..usbGainMax() in steps of usbGainStep().
    void usbGain(float value);
    // The last USB gain the amplifier reported (0 before any report).
    float usbGain() const { return cachedUsbGain_; }
    float usbGainMin() const { return -15.0f; }
    float usbGainMax() const { return 15.0f; }
    float usbGainStep() const { return 0.5f; }
    unsigned long qaSlotsPerBank() const { return 4; }

    // "BANK <n>: <letter>" for a quick-access slot.
    std::string fullNameForQaSlot(unsigned long slot) const;
    // The slot's letter within its bank: 'A' to 'D'.
    std::string nameForQaSlot(unsigned long slot) const;
    // "07: " and the display name of the preset the slot recalls; empty when the slot is beyond the
    // report, unassigned, or names a preset the cache does not hold.
    std::string presetNameForQaSlot(unsigned long slot) const;
    // The amplifier slot the quick-access slot recalls; -1 when unassigned or beyond the report.
    interface::AmpIndex valueForQaSlot(unsigned long slot) const;

    // Posts the emission of browseForQaSlot with the slot.
    void browsePresetForQaSlot(unsigned long slot);
    // Sends the reported assignments with `slot` set to `preset` to the connected amplifier and sets
    // `saving` (the class comment says how it ends). Nothing for a slot beyond the report, or
    // without an amplifier.
    void updateQaSlot(unsigned long slot, interface::AmpIndex preset);

private:
    void onUsbGain(float gain);
    void onQaSlots(std::vector<interface::AmpIndex> slots);
    // Ends `saving`; a failure is announced.
    void endSaving(bool failed);

    interface::VaelDeviceConnectionManager& manager_;
    PresetsViewModel& presets_;
    // The last USB gain the amplifier reported.
    float cachedUsbGain_ = 0.0f;
    // The amplifier's last quick-access report: element i is the slot quick-access slot i recalls.
    std::vector<interface::AmpIndex> qaSlotAssignments_;
    const std::chrono::milliseconds savingTimeout_;
    // The origin of the quick-access change awaited while `saving`; 0 when none.
    std::uint64_t savingOrigin_ = 0;
    DelayedExecute savingDeadline_;

    ScopedConnection categoryFollowed_;
    ScopedConnection rowSelected_;
    ScopedConnection presetsChanged_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
};

} // namespace qoru::vael::ui
