// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/FirmwareUpdateAmp.h"
#include "amp/NormalModeAmp.h"
#include "hid/SimHidDevice.h"
#include "platform/PushedUsbEventSource.h"
#include "rig/RigCommand.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qoru::sim {

/// The rig's simulated amplifiers by id: plugs them into SimHidRegistry (the bus the editor's hidapi
/// calls see), unplugs and replugs them, reports every arrival and removal to the USB event sources it
/// handed out, and describes each amplifier's own state.
///
/// Every operation answers with one JSON object: {"ok":true, ...} or {"ok":false,"error":"..."}; a
/// bad request changes nothing. Every member may be called from any thread.
class AmpRack {
public:
    AmpRack() = default;
    /// Unplugs every amplifier still plugged.
    ~AmpRack();
    /// Unplugs every amplifier (reporting each removal) and forgets them all.
    void unplugAll();
    AmpRack(const AmpRack&) = delete;
    AmpRack& operator=(const AmpRack&) = delete;

    /// A new amplifier under a new id or the id of an unplugged one (`request.model` set), or the unplugged
    /// amplifier of that id again with the state it had (only the id). Refused for an id that is
    /// plugged, or an unknown id without a model.
    /// Answer: {"ok":true,"id","model","mode":"normal"|"update","productId"}.
    nlohmann::json plug(const PlugRequest& request);
    /// Takes the amplifier off the bus; its state stays readable and it can be plugged again.
    nlohmann::json unplug(const std::string& id);
    /// While on, a normal-mode amplifier takes and applies commands but never answers.
    nlohmann::json silent(const std::string& id, bool on);
    /// The amplifier's own state (see SimulatedRig.h), with the preset of `slot` when given.
    nlohmann::json state(const std::string& id, std::optional<int> slot) const;
    /// {"ok":true,"amps":[{"id","model","mode","plugged"}...]} in id order.
    nlohmann::json list() const;

    /// A USB event source that reports this rack: attached() lists the amplifiers plugged now,
    /// and every later plug and unplug arrives as an event. Any number may be made; each may outlive
    /// the rack (it then reports nothing new).
    std::unique_ptr<platform::UsbEventSource> usbEventSource();

    /// The amplifier of `id`, for in-process tests; null when there is none or it is of the other mode.
    std::shared_ptr<NormalModeAmp> normalAmp(const std::string& id) const;
    std::shared_ptr<FirmwareUpdateAmp> updateAmp(const std::string& id) const;

private:
    struct Entry {
        AmpModel model = AmpModel::BrantorVX25;
        SimHidDeviceInfo info; ///< kept for a replug: the same amplifier shows the same serial number
        std::shared_ptr<NormalModeAmp> normal;
        std::shared_ptr<FirmwareUpdateAmp> update;
        std::shared_ptr<SimHidDevice> device; ///< null while unplugged
        bool silent = false;
        bool paced = false;
    };

    void attachLocked(Entry& entry);
    void announceLocked(platform::UsbEvent::Kind kind, const Entry& entry);

    mutable std::mutex mutex_;
    std::map<std::string, Entry> amps_;
    std::vector<std::weak_ptr<platform::PushedUsbEventSource>> sources_;
};

} // namespace qoru::sim
