// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/FirmwareUpdateAmp.h"
#include "amp/NormalModeAmp.h"
#include "cloud/SimCloud.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qoru::sim {

/// What the rig tells about a simulated amplifier or the local cloud: plain JSON built from their own
/// state, never from what the editor shows. Slots count from 0.

/// A preset document as {"name": display name as stored, "nodes": [{"nodeId", "unit", "parameters"}]}
/// in chain order, the parameters as the document holds them. A document that is not a JSON object,
/// or lacks that structure, gives {"malformed": true} with whatever could be read.
nlohmann::json preset_report(const std::string& document);

/// A normal-mode amplifier: "firmware", "currentSlot", "dirty", "auditioning", "usbGain", "qaSlots",
/// "tuner", "phases" (the open ones of "sync", "backup", "restore", "factoryRestore", "busy"),
/// "presets" (the 60 stored names), "current" (preset_report of the working copy), "received" (the
/// number of commands received, heartbeats included), "usbGainSets" (the USB gain commands among them) and
/// "slot" (the stored preset of `slot`, with its "index") when a slot is given.
nlohmann::json normal_amp_report(const NormalModeAmp& amp, std::optional<int> slot);

/// An amplifier in firmware-update mode: "phase" ("idle", "receiving", "finished"), "packets" (reports
/// written to it), "imageBytes" (data received since the last start), "imageVerified" (the end was
/// accepted for an image that passes its mark check), "refusals" (replies other than accepted).
nlohmann::json update_amp_report(const FirmwareUpdateAmp& amp);

/// The local cloud's recorded state: "accountId", "sessionOpen" (a token handed out is still
/// honoured), "signIns" (authorization-code exchanges asked for), "refreshes", "signOuts", "deletions",
/// "backups" ([{"timestamp", "title", "productFamily", "userId", "bytes"}] oldest first),
/// "analyticsEvents" (the event names of the track requests, in arrival order) and "requests"
/// (how many each service received, by service name).
nlohmann::json cloud_report(SimCloud& cloud);

} // namespace qoru::sim
