// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigReport.h"

#include "amp/SimPresetBank.h"
#include "rig/RigCommand.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace qoru::sim {

namespace {

using nlohmann::json;

// The value of `key` in a form body ("a=1&b=2"), undecoded; empty when absent.
std::string form_field(const std::string& body, std::string_view key)
{
    // The first match wins. The test for '=' right after the key keeps "grant" from matching
    // "grant_type=x".
    for (const std::string& pair : split_words(body, "&")) {
        if (pair.size() > key.size() && pair.compare(0, key.size(), key) == 0 && pair[key.size()] == '=')
            return pair.substr(key.size() + 1);
    }
    return {};
}

const char* phase_name(FirmwareUpdateAmp::Phase phase)
{
    // There is no default case, so a compiler that checks enum switches can point out a phase
    // missing here.
    switch (phase) {
    case FirmwareUpdateAmp::Phase::Idle:
        return "idle";
    case FirmwareUpdateAmp::Phase::Receiving:
        return "receiving";
    case FirmwareUpdateAmp::Phase::Finished:
        return "finished";
    }
    return "unknown";
}

} // namespace

json preset_report(const std::string& document)
{
    // With exceptions switched off, bad input comes back as a discarded value, so a broken preset
    // yields a report and not a failed command.
    const json parsed = json::parse(document, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return json { { "name", "" }, { "nodes", json::array() }, { "malformed", true } };
    // The name is taken before the graph is examined, so a preset with a damaged graph still shows
    // it.
    json report { { "name", SimPresetBank::nameOf(document) }, { "nodes", json::array() } };
    const auto graph = parsed.find("audioGraph");
    // Stays null unless "audioGraph" is an object with an array "nodes". A pointer avoids copying
    // the array.
    const json* nodes = nullptr;
    if (graph != parsed.end() && graph->is_object()) {
        const auto found = graph->find("nodes");
        if (found != graph->end() && found->is_array())
            nodes = &*found;
    }
    if (nodes == nullptr) {
        report["malformed"] = true;
        return report;
    }
    for (const json& node : *nodes) {
        // One bad entry marks the report but does not end it; the remaining nodes are still listed
        // in their order.
        if (!node.is_object()) {
            report["malformed"] = true;
            continue;
        }
        // A missing key and a value that is not a string both give an empty string, because get
        // would throw on the wrong type.
        const auto text = [&](const char* key) {
            const auto value = node.find(key);
            return value != node.end() && value->is_string() ? value->get<std::string>() : std::string();
        };
        // Parameters are passed on unchanged when they form an object; otherwise the node gets an
        // empty object, so "parameters" is present for every listed node. This case does not set
        // "malformed".
        const auto parameters = node.find("dspUnitParameters");
        report["nodes"].push_back(json { { "nodeId", text("nodeId") }, { "unit", text("TalsenId") },
            { "parameters",
                parameters != node.end() && parameters->is_object() ? *parameters : json::object() } });
    }
    return report;
}

json normal_amp_report(const NormalModeAmp& amp, std::optional<int> slot)
{
    // Pairs each context with its name in the report. They are tested one by one, so several can
    // be open together, and the output follows the order of this table.
    static constexpr std::array<std::pair<ModalContext, const char*>, 5> phases { {
        { SYNC_BEGIN, "sync" },
        { BACKUP_BEGIN, "backup" },
        { RESTORE_BEGIN, "restore" },
        { FACTORY_RESTORE_BEGIN, "factoryRestore" },
        { VAEL_BUSY_BEGIN, "busy" },
    } };
    json open = json::array();
    for (const auto& [context, name] : phases)
        if (amp.inPhase(context))
            open.push_back(name);
    json names = json::array();
    // Visits all slots, empty names included, so the position in "presets" equals the slot number.
    for (int i = 0; i < SimPresetBank::slotCount; ++i)
        names.push_back(SimPresetBank::nameOf(amp.presetDocument(i)));
    // One local copy feeds both "received" and "usbGainSets", so the second can never exceed the
    // first, and begin and end belong to the same vector.
    const std::vector<int> kinds = amp.receivedKinds();
    json report {
        { "firmware", amp.firmwareVersion() },
        { "currentSlot", amp.currentSlot() },
        { "dirty", amp.isDirty() },
        { "auditioning", amp.isAuditioning() },
        { "usbGain", amp.usbGain() },
        { "qaSlots", amp.qaSlots() },
        { "tuner", amp.isTunerOn() },
        { "phases", std::move(open) },
        { "presets", std::move(names) },
        { "current", preset_report(amp.currentDocument()) },
        { "received", kinds.size() },
        { "usbGainSets",
            std::count(kinds.begin(), kinds.end(), static_cast<int>(TalsenMessageVX::kUsbGainRequest)) },
    };
    // An invalid slot is left out without an error. parse_command has already refused such numbers
    // for the control channel; this check covers other callers.
    if (slot && SimPresetBank::isValidSlot(*slot)) {
        json stored = preset_report(amp.presetDocument(*slot));
        // preset_report knows only the document, so the slot number is added here.
        stored["index"] = *slot;
        report["slot"] = std::move(stored);
    }
    return report;
}

json update_amp_report(const FirmwareUpdateAmp& amp)
{
    // Held in a local so that begin and end below refer to the same sequence.
    const auto replies = amp.replies();
    // Counts every status other than Accepted, whatever the reason for it.
    const auto refusals = std::count_if(replies.begin(), replies.end(),
        [](FirmwareUpdateAmp::Status status) { return status != FirmwareUpdateAmp::Status::Accepted; });
    return json {
        { "phase", phase_name(amp.phase()) },
        { "packets", amp.packets().size() },
        { "imageBytes", amp.receivedImage().size() },
        { "imageVerified", amp.imageVerified() },
        { "refusals", refusals },
    };
}

json cloud_report(SimCloud& cloud)
{
    int signIns = 0;
    int refreshes = 0;
    int signOuts = 0;
    // These counters are derived from the recorded requests, so they tell what was asked for, not
    // whether the service granted it.
    for (const RecordedRequest& request : cloud.signIn().requests()) {
        if (request.method == "POST" && request.path == "/oauth2/token") {
            // Both kinds of token request use the same path and differ only in this field; a
            // request with another grant raises neither counter.
            const std::string grant = form_field(request.body, "grant_type");
            signIns += grant == "authorization_code" ? 1 : 0;
            refreshes += grant == "refresh_token" ? 1 : 0;
        } else if (request.method == "GET" && request.path == "/logout") {
            ++signOuts;
        }
    }
    json backups = json::array();
    for (const SimCloud::Backup& backup : cloud.backups()) {
        // Only the size of the data is reported, which keeps the answer line short however large a
        // backup is.
        backups.push_back(json { { "timestamp", backup.timestamp }, { "title", backup.title },
            { "productFamily", backup.productFamily }, { "userId", backup.userId },
            { "bytes", backup.data.size() } });
    }
    json events = json::array();
    for (const RecordedRequest& request : cloud.analytics().requests()) {
        if (request.method != "POST" || request.path != "/v1/track")
            continue;
        // A body that is not valid JSON becomes a discarded value, for which is_object is false.
        const json body = json::parse(request.body, nullptr, false);
        const auto event = body.is_object() ? body.find("event") : body.end();
        // A request without a readable event name still adds an empty string, so the length of the
        // list equals the number of track requests. The is_object test comes first and guards the
        // iterator comparison.
        events.push_back(body.is_object() && event != body.end() && event->is_string()
                ? event->get<std::string>()
                : std::string());
    }
    json requests = json::object();
    // Keyed by each service's own name, so the names have to differ or one count would replace
    // another.
    for (SimService* service : { &cloud.signIn(), &cloud.accountApi(), &cloud.userService(),
             &cloud.productApi(), &cloud.analytics() })
        requests[service->name()] = service->requests().size();
    return json {
        { "accountId", cloud.accountId() },
        { "sessionOpen", cloud.sessionOpen() },
        { "signIns", signIns },
        { "refreshes", refreshes },
        { "signOuts", signOuts },
        { "deletions", cloud.deletionRequests() },
        { "backups", std::move(backups) },
        { "analyticsEvents", std::move(events) },
        { "requests", std::move(requests) },
    };
}

} // namespace qoru::sim
