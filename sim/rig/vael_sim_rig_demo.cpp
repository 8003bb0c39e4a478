// SPDX-License-Identifier: GPL-3.0-or-later
// vael-sim-rig-demo: a simulated rig without the editor, shaped like the simulated editor's start-up.
// It starts the rig with its options, claims the single instance the way the editor does, follows the
// rig's USB arrivals and removals and prints one line for each, and prints the arguments a later launch
// hands over (a sign-in redirect as its state and whether it carries a code, never the code). A later
// launch hands its arguments over and exits 0. Runs until SIGTERM or SIGINT; the rig's control commands
// work on its socket and on stdin meanwhile.
//
// Lines on stdout: "ready", "usb added|removed <vendor>:<product>" (hexadecimal),
// "hand-off <n> argument(s)", "sign-in redirect state=<state> code=yes|no", and the rig's answers to
// stdin commands; log lines go to stderr. Exit 0 after a signal or a hand-off, 1 when it cannot run, 2
// for bad options.

#include "base/MakerVendorId.h"
#include "platform/SingleInstance.h"
#include "platform/UsbHotplugMonitor.h"
#include "rig/SimulatedRig.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

std::mutex printing;

void say(const std::string& line)
{
    std::lock_guard lock(printing);
    std::cout << line << std::endl;
}

// The value of `key` in the query of `url`, undecoded; empty when absent.
std::string query_field(const std::string& url, const std::string& key)
{
    const auto query = url.find('?');
    if (query == std::string::npos)
        return {};
    std::istringstream fields(url.substr(query + 1));
    for (std::string field; std::getline(fields, field, '&');) {
        if (field.rfind(key + "=", 0) == 0)
            return field.substr(key.size() + 1);
    }
    return {};
}

void report_hand_off(const std::vector<std::string>& arguments)
{
    say("hand-off " + std::to_string(arguments.size()) + " argument(s)");
    for (const std::string& argument : arguments) {
        if (argument.rfind("talsenvael://", 0) == 0) {
            say("sign-in redirect state=" + query_field(argument, "state")
                + " code=" + (query_field(argument, "code").empty() ? "no" : "yes"));
        }
    }
}

std::string usb_line(const qoru::platform::UsbEvent& event)
{
    std::ostringstream line;
    line << "usb " << (event.kind == qoru::platform::UsbEvent::Kind::added ? "added " : "removed ")
         << std::hex << std::setfill('0') << std::setw(4) << event.id.vendorId << ':' << std::setw(4)
         << event.id.productId;
    return line.str();
}

} // namespace

int main(int argc, char** argv)
{
    // Log lines go to stderr, so stdout carries only the lines above; set up before any thread logs.
    spdlog::set_default_logger(spdlog::stderr_logger_mt("demo"));

    // Signals arrive through a descriptor: blocked before the rig starts its threads, which inherit
    // the mask, so none of them is ended by one.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    const int signals = signalfd(-1, &stop, SFD_CLOEXEC);

    qoru::sim::SimulatedRig rig(argc, argv);
    if (!rig.start())
        return 2;

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto claim = qoru::platform::claim_instance(
        arguments, report_hand_off, qoru::platform::default_instance_directory());
    if (claim.outcome == qoru::platform::InstanceClaim::Outcome::handedOver)
        return 0;
    if (rig.idle()) {
        std::cerr << "vael-sim-rig-demo: started by a rig, but no running instance took the arguments\n";
        return 1;
    }

    qoru::platform::UsbHotplugMonitor monitor(rig.usbEventSource(), qoru::maker_vendor_id(),
        [](const qoru::platform::UsbEvent& event) { say(usb_line(event)); });
    monitor.reportAttached();
    say("ready");

    for (;;) {
        pollfd fds[] { { signals, POLLIN, 0 }, { monitor.fd(), POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents != 0)
            break;
        if (fds[1].revents != 0)
            monitor.dispatch();
    }
    close(signals);
    return 0;
}
