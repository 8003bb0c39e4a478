// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/AmpRack.h"

#include "amp/SimAmp.h"
#include "hid/SimHidRegistry.h"
#include "rig/RigReport.h"

#include <algorithm>

namespace qoru::sim {

namespace {

using nlohmann::json;

// Runs a set of simulated amplifiers by id: an operation locks the rack, finds the entry, changes
// or reads it and answers in JSON. Plugging puts a device on the simulated bus and unplugging
// takes it off before the event sources are told, so the list they receive already shows the
// change. An entry outlives its device: unplugging clears only the device pointer, and the
// amplifier object keeps its state for a replug. The helpers ending in Locked expect the caller to
// hold the mutex.
json refusal(std::string error)
{
    return json { { "ok", false }, { "error", std::move(error) } };
}

// The devices on the simulated bus, in attach order.
std::vector<platform::UsbId> attached_ids()
{
    std::vector<platform::UsbId> ids;
    for (const auto& device : SimHidRegistry::instance().devices())
        ids.push_back({ device->info().vendorId, device->info().productId });
    return ids;
}

} // namespace

// Takes the devices off the bus without announcing it, unlike unplugAll.
AmpRack::~AmpRack()
{
    std::lock_guard lock(mutex_);
    for (auto& [id, entry] : amps_) {
        if (entry.device)
            SimHidRegistry::instance().detach(entry.device);
    }
}

void AmpRack::unplugAll()
{
    std::lock_guard lock(mutex_);
    for (auto& [id, entry] : amps_) {
        if (entry.device) {
            SimHidRegistry::instance().detach(entry.device);
            entry.device.reset();
            // Announced one by one: with two amplifiers plugged and nothing else on the bus, the
            // first removal carries a list of one and the second an empty list.
            announceLocked(platform::UsbEvent::Kind::removed, entry);
        }
    }
    amps_.clear();
}

void AmpRack::attachLocked(Entry& entry)
{
    // An entry holds either a normal or an update amplifier. The explicit conversion gives both
    // arms of the conditional a common type.
    std::shared_ptr<SimHidPeer> peer
        = entry.normal ? std::shared_ptr<SimHidPeer>(entry.normal) : entry.update;
    entry.device = SimHidRegistry::instance().attach(entry.info, peer);
    // Possible only now, because attach creates the device. A replug creates a new one, so the
    // amplifier must be bound again each time.
    if (entry.normal)
        entry.normal->bind(entry.device);
    announceLocked(platform::UsbEvent::Kind::added, entry);
}

void AmpRack::announceLocked(platform::UsbEvent::Kind kind, const Entry& entry)
{
    const std::vector<platform::UsbId> present = attached_ids();
    const platform::UsbEvent event { kind, { entry.info.vendorId, entry.info.productId } };
    // Delivery and clean-up in one pass: a source that no longer exists is dropped, and a live one
    // gets the list, then the event, and stays.
    std::erase_if(sources_, [&](const std::weak_ptr<platform::PushedUsbEventSource>& weak) {
        const auto source = weak.lock();
        if (!source)
            return true;
        source->setAttached(present);
        source->push(event);
        return false;
    });
}

json AmpRack::plug(const PlugRequest& request)
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(request.id);
    // Both refusals come before any change, so a refused request leaves the rack as it was.
    if (found != amps_.end() && found->second.device)
        return refusal("amplifier " + request.id + " is plugged already");
    if (!request.model && found == amps_.end())
        return refusal("no amplifier " + request.id + " to plug again: name its model");
    if (request.model) {
        // Built completely before it is stored. If the id belongs to an unplugged amplifier, this
        // entry replaces it and the rack lets go of the old state.
        Entry entry;
        entry.model = *request.model;
        entry.info = SimAmp::deviceInfo(entry.model, request.updateMode);
        if (request.updateMode) {
            entry.update = std::make_shared<FirmwareUpdateAmp>(entry.model);
        } else {
            NormalModeAmp::Options options;
            options.presets = request.bank;
            options.pacedLikeUsbFullSpeed = request.paced;
            entry.paced = request.paced;
            // Without a requested version, the default in Options stands.
            if (request.firmwareVersion)
                options.firmwareVersion = *request.firmwareVersion;
            entry.normal = std::make_shared<NormalModeAmp>(entry.model, std::move(options));
        }
        amps_.insert_or_assign(request.id, std::move(entry));
    }
    // Cannot throw: either the entry was stored just above, or the lookup had found it.
    Entry& entry = amps_.at(request.id);
    attachLocked(entry);
    return json { { "ok", true }, { "id", request.id }, { "model", model_key(entry.model) },
        { "mode", entry.normal ? "normal" : "update" }, { "productId", entry.info.productId } };
}

json AmpRack::unplug(const std::string& id)
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(id);
    if (found == amps_.end() || !found->second.device)
        return refusal("amplifier " + id + " is not plugged");
    SimHidRegistry::instance().detach(found->second.device);
    // The null pointer is what marks the amplifier as unplugged. The announcement below still
    // works, since it takes the ids from entry.info.
    found->second.device.reset();
    announceLocked(platform::UsbEvent::Kind::removed, found->second);
    return json { { "ok", true }, { "id", id } };
}

// Does not look at the device, so the setting can also be changed while the amplifier is
// unplugged.
json AmpRack::silent(const std::string& id, bool on)
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(id);
    if (found == amps_.end())
        return refusal("no amplifier " + id);
    if (!found->second.normal)
        return refusal("amplifier " + id + " is in firmware-update mode");
    found->second.normal->staySilent(on);
    // Kept beside the amplifier so that state can report it.
    found->second.silent = on;
    return json { { "ok", true }, { "id", id }, { "silent", on } };
}

json AmpRack::state(const std::string& id, std::optional<int> slot) const
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(id);
    if (found == amps_.end())
        return refusal("no amplifier " + id);
    const Entry& entry = found->second;
    // The slot matters only in normal mode; an update amplifier's report takes none.
    json report = entry.normal ? normal_amp_report(*entry.normal, slot) : update_amp_report(*entry.update);
    report["ok"] = true;
    report["id"] = id;
    report["model"] = model_key(entry.model);
    report["mode"] = entry.normal ? "normal" : "update";
    report["plugged"] = entry.device != nullptr;
    // False once unplugged, even if a handle to the old device has not been closed yet.
    report["open"] = entry.device != nullptr && entry.device->openHandles() > 0;
    if (entry.normal) {
        report["silent"] = entry.silent;
        report["paced"] = entry.paced;
    }
    return report;
}

json AmpRack::list() const
{
    std::lock_guard lock(mutex_);
    json amps = json::array();
    for (const auto& [id, entry] : amps_) {
        amps.push_back(json { { "id", id }, { "model", model_key(entry.model) },
            { "mode", entry.normal ? "normal" : "update" }, { "plugged", entry.device != nullptr } });
    }
    return json { { "ok", true }, { "amps", std::move(amps) } };
}

std::unique_ptr<platform::UsbEventSource> AmpRack::usbEventSource()
{
    auto source = std::make_shared<platform::PushedUsbEventSource>();
    // Held from reading the list until the source is registered, so no plug or unplug through this
    // rack can fall between the two and be missed.
    std::lock_guard lock(mutex_);
    source->setAttached(attached_ids());
    // Stored as a weak pointer: the rack does not keep the source alive, and announceLocked
    // removes it once it is gone.
    sources_.push_back(source);
    return platform::PushedUsbEventSource::sharing(std::move(source));
}

// The caller shares ownership, so the amplifier stays usable after its entry is replaced or
// removed.
std::shared_ptr<NormalModeAmp> AmpRack::normalAmp(const std::string& id) const
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(id);
    return found == amps_.end() ? nullptr : found->second.normal;
}

std::shared_ptr<FirmwareUpdateAmp> AmpRack::updateAmp(const std::string& id) const
{
    std::lock_guard lock(mutex_);
    const auto found = amps_.find(id);
    return found == amps_.end() ? nullptr : found->second.update;
}

} // namespace qoru::sim
