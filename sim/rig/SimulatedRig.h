// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SimCloud.h"
#include "platform/UsbEventSource.h"
#include "rig/AmpRack.h"
#include "rig/ControlChannel.h"
#include "rig/RigCommand.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qoru::sim {

/// Everything outside the editor, simulated inside the editor's own process: amplifiers on the
/// in-process HID bus (sim/hid + sim/amp), the cloud services on 127.0.0.1 (sim/cloud) and a browser
/// that completes the sign-in page. A program linked against sim/hid instead of the real hidapi builds
/// one before its application starts:
///
///     int main(int argc, char** argv)
///     {
///         qoru::sim::SimulatedRig rig(argc, argv); // takes out its own options
///         if (!rig.start())                       // said why on stderr
///             return 2;
///         // ... hand [&rig] { return rig.usbEventSource(); } to the USB observers in place of the
///         // system's udev source, then run the application with the remaining argc/argv ...
///     }
///
/// The rig must outlive the application (destroy it after the application has shut down).
///
/// Command-line options (removed from argc/argv; everything else stays, in order):
///   --plug <id>,<model>[,fw=<version>][,bank=factory|empty][,paced][,update]
///                      plug an amplifier at start (repeatable; in order). <model> is vx25, vx40s,
///                      vx50 or dravik; fw= the firmware version it reports (default the simulated
///                      amplifier's, one every model supports); bank= what its 60 slots hold (default
///                      empty presets); paced: one report per millisecond each way like USB full
///                      speed, so a synchronisation takes seconds as with a real amplifier; update: in
///                      firmware-update mode instead.
///   --rig-dir <dir>    the rig's private folder (created with mode 0700 when missing; refused when it
///                      is not a real folder of this user that nobody else can reach). Default: a fresh
///                      folder "vael-sim-rig-XXXXXX" under $TMPDIR (else /tmp), removed at the end.
///   Both also take the form --option=value.
///
/// In the private folder: "control.socket" (the control channel, mode 0600), "services.json" (the
/// cloud settings), "bin/xdg-open" (the browser stand-in, see below).
///
/// start() sets these environment variables of the process, before any thread of its own starts, so
/// the editor and every program it starts read them:
///   VAEL_SERVICES_FILE        the services file: every deployment's sign-in, account, user and product
///                             hosts and the analytics host point at the local cloud, its test
///                             certificate authority is trusted, and the client id is the rig's own
///   VAEL_ANALYTICS_CREDENTIALS the credentials the local analytics service requires
///   PATH                      "<dir>/bin:" in front, so the framework's URL launch (xdg-open) runs the
///                             browser stand-in "vael-sim-browser"
///   VAEL_SIM_RIG              the control socket
///   VAEL_SIM_EDITOR           this program (the stand-in launches it again for the sign-in redirect)
/// A rig in a process whose environment already has VAEL_SIM_RIG (one started by the browser stand-in,
/// which only hands its arguments to the running editor) stays idle: start() plugs nothing, starts no
/// cloud, channel or folder, and returns true.
///
/// Control protocol: one command per line, on the socket or on standard input (answers to standard
/// output); each command gets exactly one answer line, a JSON object with "ok": true, or "ok": false
/// and "error" (nothing changes then). Slots count from 0.
///   plug <id> <model> [fw=<version>] [bank=factory|empty] [paced] [update]
///                      a new amplifier (also replacing an unplugged one of that id); the editor hears
///                      of the arrival through usbEventSource(). Answer: "id", "model", "mode"
///                      ("normal" or "update"), "productId".
///   plug <id>          the unplugged amplifier <id> again, with the state it had (a cable put back)
///   unplug <id>        takes it off the bus: the editor's open handle fails; the removal is reported
///   silent <id> on|off a normal-mode amplifier takes and applies commands but answers none
///   state <id> [slot=<n>]
///                      the amplifier's own state: "id", "model", "mode", "plugged", "open" (the editor
///                      has it open). Normal mode: "silent", "paced", "firmware", "currentSlot", "dirty",
///                      "auditioning", "usbGain", "qaSlots" (-1 for none), "tuner", "phases", "presets"
///                      (the 60 names as stored), "current" (the working copy: "name" and "nodes", each
///                      {"nodeId", "unit", "parameters"}), "received" (commands received), "usbGainSets" (the
///                      USB gain ones) and, with slot=<n>, "slot" (that stored preset, same form, with
///                      "index"). Firmware-update mode: "phase" (idle, receiving, finished), "packets",
///                      "imageBytes", "imageVerified", "refusals". See RigReport.h.
///   cloud              the local cloud's state: "accountId", "sessionOpen", "signIns", "refreshes",
///                      "signOuts", "deletions", "backups" ([{"timestamp", "title", "productFamily",
///                      "userId", "bytes"}]), "analyticsEvents" (track event names), "requests" (per
///                      service). See RigReport.h.
///   list               "amps": [{"id", "model", "mode", "plugged"}]
///
/// The browser stand-in (vael-sim-browser, run as "xdg-open <url>"): for a URL of the local sign-in
/// service's "/login" page it fetches the page over TLS (trusting the rig's certificate authority and
/// nothing less), takes the page's redirect to "talsenvael://loggedin?code=...&state=..." and launches
/// $VAEL_SIM_EDITOR with that URL as its only argument, which hands it to the running editor through
/// the single-instance socket. Any other URL is only reported on stderr.
///
/// Threads: construct and start() on the main thread before any other thread runs (start() changes the
/// environment); commands run on the channel's thread; every other member may be called from any
/// thread.
class SimulatedRig {
public:
    /// Reads and removes the rig's options; problems are kept for start() to report.
    SimulatedRig(int& argc, char** argv);
    /// Stops the channel, unplugs the amplifiers, stops the cloud and removes what it put in the folder.
    ~SimulatedRig();
    SimulatedRig(const SimulatedRig&) = delete;
    SimulatedRig& operator=(const SimulatedRig&) = delete;

    /// Sets everything up as described above. False, with the problem and the usage on stderr, for a
    /// bad option or when something could not be set up; nothing is left running then.
    bool start();

    /// Whether the rig stays idle (VAEL_SIM_RIG was set when it was built).
    bool idle() const { return idle_; }

    /// A USB event source reporting the rig's amplifiers (see AmpRack::usbEventSource). Any thread.
    std::unique_ptr<platform::UsbEventSource> usbEventSource() { return amps_.usbEventSource(); }

    /// The answer line to one command line, exactly as the control channel gives it.
    std::string command(const std::string& line);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path controlSocket() const { return folder_ / "control.socket"; }
    std::filesystem::path servicesFile() const { return folder_ / "services.json"; }
    /// Null before start() and in an idle rig.
    SimCloud* cloud() { return cloud_.get(); }
    AmpRack& amps() { return amps_; }

    /// The options text printed on a bad option.
    static std::string usage();

    /// The OAuth2 client id the rig's cloud accepts and its services file names.
    static constexpr const char* clientId = "vael-sim-rig-client";

private:
    bool setUp();
    nlohmann::json answer(const RigCommand& command);
    void makeFolder();
    void writeServicesFile() const;
    void linkBrowser() const;

    bool idle_ = false;
    std::vector<std::string> problems_;
    std::vector<PlugRequest> plugs_;
    std::filesystem::path requestedFolder_;
    std::filesystem::path folder_;
    bool ownsFolder_ = false;

    AmpRack amps_;
    std::unique_ptr<SimCloud> cloud_;
    std::unique_ptr<ControlChannel> channel_;
};

} // namespace qoru::sim
