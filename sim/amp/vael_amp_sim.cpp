// SPDX-License-Identifier: GPL-3.0-or-later
// vael-amp-sim: plugs a simulated amplifier into the in-process HID stand-in, connects the real link
// and translator to it, runs the synchronisation that follows connecting and prints every message
// of the exchange. Exit code 0 when every command was acknowledged, 1 otherwise, 2 for bad usage.

#include "amp/LinkDriver.h"
#include "amp/SimAmp.h"
#include "hid/SimHidRegistry.h"

#include <iostream>
#include <map>
#include <mutex>
#include <string>

namespace {

using qoru::sim::AmpModel;

// Turns the command line into a model and options, plugs that amplifier, then sends the
// synchronisation commands one after another through the link. The messages are printed by an
// observer on the amplifier, not by the command loop, which only counts acknowledgements. Both
// write to standard output, so they share a mutex.
const std::map<std::string, AmpModel> models {
    { "vx25", AmpModel::BrantorVX25 },
    { "vx40s", AmpModel::BrantorVX40s },
    { "vx50", AmpModel::BrantorVX50 },
    { "dravik", AmpModel::DravikVX25 },
};

void usage(std::ostream& out)
{
    out << "usage: vael-amp-sim [--model vx25|vx40s|vx50|dravik] [--factory] [--paced] [--full]\n"
           "  --model    the amplifier to simulate (default vx25)\n"
           "  --factory  fill the slots with the factory presets instead of empty presets\n"
           "  --paced    one report per millisecond each way, like USB full speed\n"
           "  --full     print whole messages (preset documents are cut at 160 characters otherwise)\n";
}

// The message kind is a field number of TalsenMessageVX, so the descriptor supplies its name. A
// number without a field is shown as it is, for example "kind 999" if no field has that number.
std::string kindLabel(int kind)
{
    const auto* field = TalsenMessageVX::descriptor()->FindFieldByNumber(kind);
    return field ? field->name() : "kind " + std::to_string(kind);
}

} // namespace

int main(int argc, char** argv)
{
    AmpModel model = AmpModel::BrantorVX25;
    qoru::sim::SimAmp::PlugOptions options;
    bool full = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A missing or unknown model name fails this condition and falls through to the usage
        // error, so the lookup below cannot throw. The increment there consumes the name.
        if (arg == "--model" && i + 1 < argc && models.contains(argv[i + 1])) {
            model = models.at(argv[++i]);
        } else if (arg == "--factory") {
            options.amp.presets = qoru::sim::PresetFill::Factory;
        } else if (arg == "--paced") {
            options.amp.pacedLikeUsbFullSpeed = true;
        } else if (arg == "--full") {
            full = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else {
            usage(std::cerr);
            return 2;
        }
    }

    const auto& identity = qoru::sim::AmpIdentity::of(model);
    auto plugged = qoru::sim::SimAmp::plug(model, options);
    std::mutex printing;
    // Set before the link opens, so that messages sent while opening are printed too.
    plugged.amp->observeExchange([&](const qoru::sim::NormalModeAmp::Exchange& exchange) {
        std::string text = exchange.text;
        // Keeping 157 characters and adding three dots makes a cut line exactly 160 long; a text
        // of 160 is printed whole.
        if (!full && text.size() > 160) {
            text.erase(157);
            text += "...";
        }
        std::lock_guard lock(printing);
        std::cout << (exchange.toAmp ? "editor -> amp   " : "amp -> editor   ") << text << '\n';
    });

    std::cout << "Simulated " << identity.name << " (product id 0x" << std::hex << identity.normalProductId
              << std::dec << ", firmware " << plugged.amp->firmwareVersion() << ")\n";
    qoru::sim::LinkDriver driver;
    // A failed open also ends with exit code 1, before any command is counted.
    if (!driver.open(identity.normalProductId)) {
        std::cerr << "vael-amp-sim: the link could not open the simulated amplifier\n";
        return 1;
    }

    int commands = 0;
    int unanswered = 0;
    for (const auto& event : qoru::sim::LinkDriver::synchronisation()) {
        const auto result = driver.exchange(*event);
        ++commands;
        // A missing acknowledgement does not stop the run; the remaining commands are still sent.
        // The lock lasts only for this block, because the observer needs the same mutex during the
        // next exchange.
        if (!result.acknowledged) {
            ++unanswered;
            std::lock_guard lock(printing);
            std::cout << "  (no acknowledgement for " << kindLabel(result.sentKind) << ")\n";
        }
    }
    // The link closes first, since unplugging makes handles that are still open fail.
    driver.close();
    plugged.unplug();

    std::cout << commands << " commands, " << commands - unanswered << " acknowledged\n";
    return unanswered == 0 ? 0 : 1;
}
