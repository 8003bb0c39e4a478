// SPDX-License-Identifier: GPL-3.0-or-later
// The build-time picture generator: draws the knob frames, legends and the other generated
// pictures from the style table, writes them with their list for the resource table, and a
// contact sheet for people to look at.
//
//   vael_picture_gen --styles <folder> --font <file> --out <folder> --list <file> --sheet <file>
//                    [--threads <n>]
#include "ContactSheet.h"
#include "Families.h"
#include "PictureGenerator.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <thread>

namespace {

int generate(const std::map<std::string, std::string>& options)
{
    using namespace qoru::vael::pictures;
    for (const char* required : { "--styles", "--font", "--out", "--list", "--sheet" })
        if (!options.contains(required)) {
            std::fprintf(stderr, "vael_picture_gen: missing %s\n", required);
            return 2;
        }
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.contains("--threads"))
        threads = std::max(1, std::stoi(options.at("--threads")));

    const StyleTable table(options.at("--styles"));
    const Lettering lettering(options.at("--font"));
    const PictureGenerator generator(make_families(table, lettering));
    const auto sets = generator.sets();
    PictureGenerator::run(sets, options.at("--out"), options.at("--list"), threads);
    ContactSheet::write(sets, options.at("--out"), options.at("--sheet"), lettering);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (argc % 2 == 0) {
        std::fprintf(stderr, "vael_picture_gen: options come in pairs (--name value)\n");
        return 2;
    }
    int result = 1;
    try {
        result = generate(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vael_picture_gen: %s\n", e.what());
    }
    // JUCE's typeface caches live until told to go; free them so leak checkers stay quiet.
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
