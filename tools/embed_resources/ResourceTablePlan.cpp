// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResourceTablePlan.h"

#include "assets/AssetCatalogue.h"
#include "assets/AssetName.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace qoru::embed {

namespace {

using qoru::vael::ui::AssetName;

// Identifiers the generated unit defines besides the resources' own.
const std::set<std::string> generated_identifiers = {
    "namedResourceList",
    "namedResourceListSize",
    "originalFilenames",
    "getNamedResource",
    "getNamedResourceOriginalFilename",
};

// Accepts ASCII letters, digits and "_" only, so any byte of a multi-byte UTF-8 character fails.
// The leading digit is tested apart: "2x.png" becomes "2x_png" and is refused.
bool is_identifier(std::string_view name)
{
    if (name.empty() || (name.front() >= '0' && name.front() <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool has_control_character(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and
    // count as a control character. Tab (0x09) and newline (0x0A) are caught, and the manifest
    // uses both as separators.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Keeps the parsed name beside the resource, so that ordering can use kind, key and frame without
// parsing again.
struct Candidate {
    PlannedResource resource;
    AssetName asset;
};

AssetName parse_asset_name(const PlannedResource& resource)
{
    try {
        return AssetName::parse(resource.name);
    } catch (const std::exception& error) {
        throw std::runtime_error(
            fmt::format("\"{}\" (resource name \"{}\"): the asset registry refuses it: {}", resource.fileName,
                resource.name, error.what()));
    }
}

// Each resource claims two identifiers, its name and its name plus "Size". So "a-b.png" and
// "ab.png" clash on "ab_png", and "x.png" clashes with "x.pngSize" on "x_pngSize".
void check_unique_identifiers(const std::vector<Candidate>& candidates)
{
    std::unordered_map<std::string, const PlannedResource*> owners;
    for (const auto& candidate : candidates) {
        const auto& resource = candidate.resource;
        for (const std::string& identifier : { resource.name, resource.name + "Size" }) {
            if (generated_identifiers.contains(identifier))
                throw std::runtime_error(
                    fmt::format("\"{}\" (resource name \"{}\") clashes with the table's own \"{}\"",
                        resource.fileName, resource.name, identifier));
            // emplace leaves an existing entry alone, so on a clash owner is still the earlier
            // file and the message can name both.
            const auto [owner, added] = owners.emplace(identifier, &resource);
            if (!added)
                throw std::runtime_error(fmt::format("\"{}\" and \"{}\" both give the identifier \"{}\"",
                    owner->second->fileName, resource.fileName, identifier));
        }
    }
}

// Different names can share a hash: "Aa" gives 65 * 31 + 97 = 2112 and "BB" gives 66 * 31 + 66 =
// 2112.
void check_unique_hashes(const std::vector<Candidate>& candidates)
{
    std::unordered_map<std::uint32_t, const PlannedResource*> owners;
    for (const auto& candidate : candidates) {
        const auto [owner, added] = owners.emplace(candidate.resource.hash, &candidate.resource);
        if (!added)
            throw std::runtime_error(fmt::format("resource names \"{}\" and \"{}\" share the hash {}",
                owner->second->name, candidate.resource.name, candidate.resource.hash));
    }
}

void check_registry_accepts(const std::vector<Candidate>& candidates)
{
    // These pointers borrow the candidates' strings, so the candidates must stay unchanged while
    // the catalogue is built.
    std::vector<const char*> names;
    names.reserve(candidates.size());
    for (const auto& candidate : candidates)
        names.push_back(candidate.resource.name.c_str());
    try {
        // Built only for the exceptions its constructor throws; the object itself is dropped at
        // once.
        const qoru::vael::ui::AssetCatalogue catalogue(names);
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("the asset registry refuses the table: {}", error.what()));
    }
}

using KnobSetKey = std::tuple<std::string, qoru::vael::ui::SizeClass, int>;

// The frame number is left out, so all frames of one knob set share a key, while another size or
// density makes a separate set.
KnobSetKey knob_set_of(const AssetName& asset)
{
    return { asset.key, asset.size, asset.density };
}

// Gathers each knob set's frames at its first frame's place, in ascending frame number.
std::vector<PlannedResource> table_order(std::vector<Candidate> candidates)
{
    // The pointers refer to the by-value parameter, which must not grow or be reordered before the
    // function returns.
    std::map<KnobSetKey, std::vector<const Candidate*>> knobSets;
    for (const auto& candidate : candidates)
        if (candidate.asset.kind == AssetName::Kind::knobFrame)
            knobSets[knob_set_of(candidate.asset)].push_back(&candidate);

    for (auto& [key, frames] : knobSets) {
        // Being stable, the sort leaves equal frame numbers in input order, so the error below
        // names the files as they were given.
        std::stable_sort(frames.begin(), frames.end(),
            [](const Candidate* a, const Candidate* b) { return a->asset.frame < b->asset.frame; });
        // Looking at neighbours is enough once sorted: 2, 1, 0, 1 becomes 0, 1, 1, 2.
        const auto same = std::adjacent_find(frames.begin(), frames.end(),
            [](const Candidate* a, const Candidate* b) { return a->asset.frame == b->asset.frame; });
        if (same != frames.end())
            throw std::runtime_error(fmt::format("knob frames \"{}\" and \"{}\" have the same frame number",
                (*same)->resource.fileName, (*(same + 1))->resource.fileName));
    }

    std::vector<PlannedResource> ordered;
    ordered.reserve(candidates.size());
    std::set<KnobSetKey> placed;
    for (const auto& candidate : candidates) {
        if (candidate.asset.kind != AssetName::Kind::knobFrame) {
            ordered.push_back(candidate.resource);
            continue;
        }
        const KnobSetKey key = knob_set_of(candidate.asset);
        // Only the first frame met inserts the key and writes the whole set; later frames find it
        // placed and add nothing. Input k1, plain, k0 comes out as k0, k1, plain.
        if (placed.insert(key).second)
            for (const Candidate* frame : knobSets[key])
                ordered.push_back(frame->resource);
    }
    return ordered;
}

} // namespace

std::string resource_name_for_file(std::string_view fileName)
{
    std::string name;
    name.reserve(fileName.size());
    for (const char c : fileName) {
        if (c == '-' || c == '@')
            continue;
        name += (c == '.' || c == ' ') ? '_' : c;
    }
    return name;
}

std::uint32_t resource_name_hash(std::string_view name)
{
    std::uint32_t hash = 0;
    // Going through signed char gives one result whether char is signed or not: 0xE9 counts as
    // -23. The unsigned arithmetic wraps without undefined behaviour. "ab" gives 97 * 31 + 98 =
    // 3105, and an empty name 0.
    for (const char c : name)
        hash
            = hash * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

ResourceTablePlan::ResourceTablePlan(const std::vector<std::filesystem::path>& inputs)
{
    if (inputs.empty())
        throw std::runtime_error("no resources to embed");

    std::vector<Candidate> candidates;
    candidates.reserve(inputs.size());
    for (const auto& path : inputs) {
        PlannedResource resource;
        resource.path = path;
        resource.fileName = path.filename().string();
        if (has_control_character(resource.fileName))
            throw std::runtime_error(
                fmt::format("\"{}\": a file name with control characters cannot be listed", path.string()));
        resource.name = resource_name_for_file(resource.fileName);
        if (!is_identifier(resource.name))
            throw std::runtime_error(fmt::format(
                "\"{}\": its resource name \"{}\" is not a C++ identifier", path.string(), resource.name));
        resource.hash = resource_name_hash(resource.name);
        // Must come before the push below, which moves the resource and its name away.
        AssetName asset = parse_asset_name(resource);
        candidates.push_back({ std::move(resource), std::move(asset) });
    }

    // Runs before the hash check, because equal names also have equal hashes and would be reported
    // there as a hash clash.
    check_unique_identifiers(candidates);
    check_unique_hashes(candidates);
    check_registry_accepts(candidates);
    // Comes last because it consumes the candidates that the checks above read.
    resources_ = table_order(std::move(candidates));
}

} // namespace qoru::embed
