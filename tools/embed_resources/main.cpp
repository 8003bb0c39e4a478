// SPDX-License-Identifier: GPL-3.0-or-later
// Turns lists of asset files into the embedded resource table.
//
//   vael_embed_resources --namespace NS --header H --source S --manifest M [--depfile D]
//                        --list FILE [--list FILE ...]
//
// Each list names one file per line; a relative path is relative to the list's folder; blank
// lines and lines starting with "#" are skipped. Lists are read in order. On any refusal the
// tool prints one line "vael_embed_resources: <reason>" and exits 1, writing nothing.
#include "ResourceTablePlan.h"
#include "ResourceTableWriter.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> read_list(const std::filesystem::path& list)
{
    std::ifstream in(list);
    if (!in)
        throw std::runtime_error("cannot read the list \"" + list.string() + "\"");
    const auto folder = std::filesystem::absolute(list).parent_path();
    std::vector<std::filesystem::path> files;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::filesystem::path path(line);
        files.push_back(path.is_absolute() ? path : folder / path);
    }
    return files;
}

struct Arguments {
    std::map<std::string, std::string> single;
    std::vector<std::filesystem::path> lists;
};

Arguments parse_arguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::runtime_error("missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--list")
            arguments.lists.emplace_back(value);
        else if (option == "--namespace" || option == "--header" || option == "--source"
            || option == "--manifest" || option == "--depfile")
            arguments.single[option] = value;
        else
            throw std::runtime_error("unknown option " + option);
    }
    for (const char* required : { "--namespace", "--header", "--source", "--manifest" })
        if (!arguments.single.contains(required))
            throw std::runtime_error(std::string("missing ") + required);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Arguments arguments = parse_arguments(argc, argv);
        std::vector<std::filesystem::path> inputs;
        for (const auto& list : arguments.lists)
            for (auto& file : read_list(list))
                inputs.push_back(std::move(file));

        const qoru::embed::ResourceTablePlan plan(inputs);
        const auto& single = arguments.single;
        qoru::embed::write_resource_table(plan, single.at("--namespace"),
            { single.at("--header"), single.at("--source"), single.at("--manifest"),
                single.contains("--depfile") ? single.at("--depfile") : std::string() });
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vael_embed_resources: %s\n", error.what());
        return 1;
    }
}
