// SPDX-License-Identifier: GPL-3.0-or-later
// vael-sim-editor [--plug <id>,<model>[,...]]... [--rig-dir <dir>] [--firmware-file <file>]: the editor
// on the simulated rig (sim/rig/SimulatedRig.h lists the rig's options and control commands).
//   --firmware-file <file>  the firmware image the editor offers to an amplifier in firmware-update
//                           mode, for every model ("Ready to Update Amp Firmware", then Yes); the editor
//                           itself carries none. At most 16 MiB. Also --firmware-file=<file>.
// The rig starts first and outlives the application; a launch made while another editor runs (the
// browser stand-in delivering the sign-in redirect) has an idle rig and only hands its arguments over.
#include "editor/SimulatedEditorApplication.h"
#include "shell/EditorStart.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t largestImage = 16u << 20;

// Takes "--firmware-file <file>" (or "=<file>") out of argv; false, said on stderr, when its value is
// missing.
bool take_firmware_file(int& argc, char** argv, std::optional<std::string>& file)
{
    constexpr std::string_view option = "--firmware-file";
    constexpr std::string_view joined = "--firmware-file=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == option) {
            if (i + 1 >= argc) {
                std::cerr << "vael-sim-editor: --firmware-file needs a file\n";
                return false;
            }
            file = argv[++i];
        } else if (argument.starts_with(joined)) {
            file = std::string(argument.substr(joined.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

// The whole file; nothing, said on stderr, when it cannot be read, is empty or is too large.
std::optional<std::vector<char>> read_image(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "vael-sim-editor: cannot read the firmware file " << file << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::vector<char> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > largestImage) {
            std::cerr << "vael-sim-editor: the firmware file " << file << " is larger than 16 MiB\n";
            return std::nullopt;
        }
    }
    if (in.bad() || bytes.empty()) {
        std::cerr << "vael-sim-editor: the firmware file " << file << (bytes.empty() ? " is empty\n" : " could not be read\n");
        return std::nullopt;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    qoru::sim::SimulatedRig rig(argc, argv);
    std::optional<std::string> firmwareFile;
    if (!take_firmware_file(argc, argv, firmwareFile))
        return 2;
    std::vector<char> image;
    if (firmwareFile && !rig.idle()) {
        auto read = read_image(*firmwareFile);
        if (!read)
            return 2;
        image = std::move(*read);
    }
    if (!rig.start())
        return 2;
    qoru::sim::SimulatedEditorApplication::prepare(&rig, std::move(image));
    const int status = qoru::vael::ui::run_editor(argc, argv, &qoru::sim::SimulatedEditorApplication::create);
    qoru::sim::SimulatedEditorApplication::prepare(nullptr, {});
    return status;
}
