// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time generator of the module layout file "ZELT_extender.json" from the unit catalogue.
//
//   vael_layout_gen --catalogue <catalogue.json> --out <ZELT_extender.json> [--resources <file>]
//
// Every unit of the catalogue gets one row of the base family's "modules" block: its layout when
// it has a design, otherwise an empty object (the views then draw a placeholder). Positions are
// chosen here by design kind; everything else comes from the unit's design.
//
// The written file is checked before it is written: every module id is a catalogue unit (or one
// of the two placeholders), every knob arrangement a named one, and every picture stem, lamp,
// footswitch and knob set one that exists. What exists is read from the resource file list given
// with --resources (one path a line; a line starting with "@" names a list file of more paths)
// for each kind of picture that list already holds; a kind it does not hold yet is checked
// against the stems of the catalogue's own designs, which the picture generator draws from.
// A refusal prints every problem and writes nothing.
#include "ResourceTablePlan.h"
#include "assets/AssetName.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;

constexpr const char* base_family = "brantor-vx";
constexpr const char* bass_family = "dravik-vx";
constexpr const char* placeholder_amp = "ZELT_PlaceholderAmp";
constexpr const char* placeholder_effect = "ZELT_PlaceholderEffect";
constexpr const char* placeholder_effect_stem = "case_talsen_generic_claret";

std::vector<std::string> problems;

void refuse(const std::string& where, const std::string& what)
{
    problems.push_back(where + ": " + what);
}

ojson read_json(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return ojson::parse(text.str());
}

// ---- the file's fixed blocks

ojson knob_arrangements()
{
    return { { "noItems", ojson::object() }, { "oneRow", { { "rows", 1 } } },
        { "oneRowOfTwo", { { "rows", 1 }, { "max", 2 } } },
        { "oneRowOfThree", { { "rows", 1 }, { "max", 3 } } },
        { "twoAndTwo", { { "rows", 2 }, { "max", 2 } } }, { "threePerRow", { { "max", 3 } } } };
}

ojson module_defaults()
{
    return { { "background", "" }, { "isTalsen", false },
        { "knobs",
            { { "type", "barrel" }, { "size", "small" }, { "legend", "" }, { "x", 0 }, { "y", 0 },
                { "spacing", 0 }, { "showInSignalChain", true }, { "layouts", { "oneRow" } },
                { "labelColor", "#ffffff" }, { "labelPosition", "bottom" }, { "labelInset", 0 } } },
        { "indicator", { { "type", "" } } }, { "silkscreen", { { "asset", "" } } },
        { "detailAlignment", "center" } };
}

ojson name_banner()
{
    return { { "type", "name" }, { "x", 46 }, { "y", 313 }, { "width", 228 }, { "height", 35 } };
}

ojson effect_placeholder()
{
    return { { "background", placeholder_effect_stem }, { "thumbnail", "" }, { "isTalsen", false },
        { "knobs",
            { { "type", "barrel" }, { "size", "small" }, { "legend", "" }, { "spacing", 12 },
                { "layouts", { "oneRowOfThree", "twoAndTwo", "threePerRow" } } } },
        { "indicator", { { "type", "3rdparty" }, { "x", 204 }, { "y", 408 } } },
        { "stomp", { { "type", "3rdparty" }, { "x", 114 }, { "y", 396 } } }, { "banner", name_banner() } };
}

ojson amp_placeholder(const std::string& stem)
{
    return { { "background", stem }, { "thumbnail", "" }, { "isTalsen", true },
        { "knobs",
            { { "type", "skirted" }, { "size", "medium" }, { "legend", "" }, { "x", 174 }, { "y", 36 },
                { "spacing", 4 }, { "labelPosition", "top" }, { "showInSignalChain", false } } },
        { "indicator", { { "type", "" } } } };
}

// ---- one row per designed unit

// Where the knob row and the lamp sit on an amplifier face, by the kind of face the stem names.
struct AmpFace {
    int knobX, knobY, spacing, lampX, lampY;
};

AmpFace amp_face(const std::string& stem, bool isTalsen)
{
    if (isTalsen)
        return { 174, 36, 4, 96, 44 };
    if (stem.rfind("3rd_party_", 0) == 0)
        return { 120, 48, 6, 48, 60 };
    return { 140, 40, 8, 60, 52 };
}

ojson amp_layout(const ojson& design)
{
    const std::string stem = design["stem"];
    const bool isTalsen = design.value("isTalsen", false);
    const ojson& knobs = design["knobs"];
    const AmpFace face = amp_face(stem, isTalsen);
    ojson layout = { { "background", stem }, { "isTalsen", isTalsen },
        { "indicator",
            { { "type", design.value("indicator", "") }, { "x", face.lampX }, { "y", face.lampY } } },
        { "knobs",
            { { "type", knobs["style"] }, { "size", knobs["size"] }, { "x", face.knobX }, { "y", face.knobY },
                { "spacing", face.spacing }, { "labelColor", knobs["labelColor"] },
                { "labelPosition", knobs.value("labelPosition", "bottom") },
                // The strip's pictures carry no knobs of their own: every face shows its live knobs.
                { "showInSignalChain", true } } } };
    // Large knobs need the whole face: the detail view shows it from its right edge.
    if (knobs["size"] == "large")
        layout["detailAlignment"] = "right";
    return layout;
}

ojson case_layout(const ojson& design)
{
    const bool generic = design.value("banner", "") == "name";
    const ojson& knobs = design["knobs"];
    ojson knobRow = { { "type", knobs["style"] }, { "size", knobs["size"] }, { "spacing", 12 },
        { "labelColor", knobs["labelColor"] },
        { "layouts", knobs.value("layouts", ojson::array({ "oneRow" })) } };
    if (knobs.contains("labelPosition"))
        knobRow["labelPosition"] = knobs["labelPosition"];
    ojson layout = { { "background", design["stem"] } };
    if (!design.value("thumbnail", "").empty())
        layout["thumbnail"] = design["thumbnail"];
    layout["isTalsen"] = design.value("isTalsen", false);
    // Every case carries its lamp beside the footswitch: beside the knobs it would stand on the last
    // knob of a row that reaches the case's right edge.
    layout["indicator"] = { { "type", design.value("indicator", "") }, { "x", 204 }, { "y", 408 } };
    layout["knobs"] = knobRow;
    layout["stomp"] = { { "type", design.value("stomp", "") }, { "x", 114 }, { "y", 396 } };
    if (generic)
        layout["banner"] = name_banner();
    return layout;
}

ojson layout_of(const ojson& unit)
{
    if (!unit.contains("design"))
        return ojson::object();
    const ojson& design = unit["design"];
    return design.value("kind", "") == "amp" ? amp_layout(design) : case_layout(design);
}

bool in_list(const ojson& unit, const char* family)
{
    return unit.contains("lists") && unit["lists"].contains(family);
}

std::set<std::string> offered_slots(const ojson& unit, const char* family)
{
    std::set<std::string> slots;
    if (unit.contains("offer") && unit["offer"].contains(family))
        for (const auto& [slot, label] : unit["offer"][family].items())
            slots.insert(slot);
    return slots;
}

// The maker's first amplifier face offered by a family: the placeholder amplifier wears it.
std::string first_maker_amp(const ojson& units, const char* family)
{
    for (const auto& unit : units)
        if (in_list(unit, family) && unit.contains("design") && unit["design"].value("kind", "") == "amp"
            && unit["design"].value("isTalsen", false))
            return unit["design"]["stem"];
    refuse(family, "the family offers none of the maker's amplifiers to dress the placeholder amplifier");
    return "";
}

ojson make_layout_file(const ojson& catalogue)
{
    const ojson& units = catalogue["units"];
    ojson modules = { { "family", base_family } };
    for (const auto& unit : units)
        modules[unit["id"].get<std::string>()] = layout_of(unit);
    modules[placeholder_amp] = amp_placeholder(first_maker_amp(units, base_family));
    modules[placeholder_effect] = effect_placeholder();

    // The bass amplifier draws differently what it holds differently: its own placeholder face,
    // and the shared pedals it offers in another slot than the guitar amplifier does, which wear
    // the pad footswitch of the bass line's pedals there.
    ojson bass = { { "family", bass_family },
        { placeholder_amp, amp_placeholder(first_maker_amp(units, bass_family)) } };
    for (const auto& unit : units) {
        if (!unit.contains("design") || unit["design"].value("kind", "") != "case"
            || !in_list(unit, base_family) || !in_list(unit, bass_family))
            continue;
        const auto guitarSlots = offered_slots(unit, base_family);
        const auto bassSlots = offered_slots(unit, bass_family);
        if (guitarSlots.empty() || bassSlots.empty() || guitarSlots == bassSlots)
            continue;
        bool shares = false;
        for (const auto& slot : bassSlots)
            shares = shares || guitarSlots.contains(slot);
        if (shares)
            continue;
        ojson layout = layout_of(unit);
        layout["stomp"]["type"] = "pad";
        bass[unit["id"].get<std::string>()] = layout;
    }

    return { { "defaultKnobLayouts", knob_arrangements() }, { "defaults", module_defaults() },
        { "modules", modules }, { "modules_override", ojson::array({ bass }) } };
}

// ---- what exists

struct Known {
    std::set<std::string> keys; // plain asset keys
    std::set<std::pair<std::string, std::string>> knobSets; // (style, "small"|"medium"|"large")
    std::set<std::pair<std::string, std::string>> legends; // (legend name, size word), density 2
    bool has(const std::string& key) const { return keys.contains(key); }
};

const char* size_word(qoru::vael::ui::SizeClass size)
{
    switch (size) {
    case qoru::vael::ui::SizeClass::small:
        return "small";
    case qoru::vael::ui::SizeClass::large:
        return "large";
    case qoru::vael::ui::SizeClass::medium:
        break;
    }
    return "medium";
}

void read_resource_paths(const std::filesystem::path& list, std::vector<std::filesystem::path>& paths)
{
    std::ifstream in(list);
    if (!in)
        throw std::runtime_error("cannot open resource list " + list.string());
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line.front() == '@')
            read_resource_paths(line.substr(1), paths);
        else
            paths.emplace_back(line);
    }
}

Known resources_known(const std::filesystem::path& listFile)
{
    std::vector<std::filesystem::path> paths;
    read_resource_paths(listFile, paths);
    Known known;
    for (const auto& path : paths) {
        const auto name = qoru::embed::resource_name_for_file(path.filename().string());
        const auto asset = qoru::vael::ui::AssetName::parse(name);
        if (asset.kind == qoru::vael::ui::AssetName::Kind::plain)
            known.keys.insert(asset.key);
        else if (asset.kind == qoru::vael::ui::AssetName::Kind::knobFrame && asset.density == 2)
            known.knobSets.emplace(asset.key, size_word(asset.size));
        else if (asset.kind == qoru::vael::ui::AssetName::Kind::legend && asset.density == 2)
            known.legends.emplace(asset.key, size_word(asset.size));
    }
    return known;
}

// The pictures the catalogue's designs name, as the picture generator names them.
Known catalogue_known(const ojson& catalogue)
{
    Known known;
    for (const auto& unit : catalogue["units"]) {
        if (!unit.contains("design"))
            continue;
        const ojson& design = unit["design"];
        const std::string stem = design.value("stem", "");
        if (design.value("kind", "") == "amp") {
            for (const char* picture : { "_detail", "_signal_chain", "_thumbnail" })
                known.keys.insert("amp_" + stem + picture);
        } else {
            known.keys.insert(stem + "_detail");
            if (!design.value("thumbnail", "").empty())
                known.keys.insert(design["thumbnail"].get<std::string>() + "_thumbnail");
            else
                known.keys.insert(stem + "_thumbnail");
        }
        if (const std::string lamp = design.value("indicator", ""); !lamp.empty()) {
            known.keys.insert("indicator_" + lamp + "_off");
            known.keys.insert("indicator_" + lamp + "_on");
        }
        if (const std::string stomp = design.value("stomp", ""); !stomp.empty())
            known.keys.insert("stomp_" + stomp + "_off");
        const ojson& knobs = design["knobs"];
        known.knobSets.emplace(knobs.value("style", ""), knobs.value("size", ""));
    }
    return known;
}

bool has_prefix(const Known& known, std::initializer_list<const char*> prefixes)
{
    for (const auto& key : known.keys)
        for (const char* prefix : prefixes)
            if (key.rfind(prefix, 0) == 0)
                return true;
    return false;
}

// For each kind of picture: the resource list when it holds that kind, else the catalogue.
struct Judge {
    const Known& fromResources;
    const Known& fromCatalogue;

    const Known& pictures() const { return pick({ "amp_", "case_" }); }
    const Known& lamps() const { return pick({ "indicator_" }); }
    const Known& footswitches() const { return pick({ "stomp_" }); }
    const Known& knobs() const { return fromResources.knobSets.empty() ? fromCatalogue : fromResources; }
    // The catalogue names no legends: without drawn ones no module may name one.
    const Known& legends() const { return fromResources; }

    const Known& pick(std::initializer_list<const char*> prefixes) const
    {
        return has_prefix(fromResources, prefixes) ? fromResources : fromCatalogue;
    }
};

// ---- checks of the written document

void check_knobs(
    const std::string& where, const ojson& layout, const ojson& arrangements, const Judge& judge);

void check_module(
    const std::string& where, const ojson& layout, const ojson& arrangements, const Judge& judge)
{
    if (layout.empty())
        return;
    const std::string background = layout.value("background", "");
    const Known& pictures = judge.pictures();
    if (background.empty())
        refuse(where, "has no background picture");
    else if (!pictures.has("amp_" + background + "_detail") && !pictures.has(background + "_detail"))
        refuse(where, "background \"" + background + "\" has no detail picture");
    else if (pictures.has("amp_" + background + "_detail")
        && (!pictures.has("amp_" + background + "_thumbnail")
            || !pictures.has("amp_" + background + "_signal_chain")))
        refuse(where, "amplifier face \"" + background + "\" lacks its thumbnail or signal-chain picture");
    const std::string thumbnail = layout.value("thumbnail", "");
    if (!thumbnail.empty() && !pictures.has(thumbnail + "_thumbnail")
        && !pictures.has("amp_" + thumbnail + "_thumbnail"))
        refuse(where, "thumbnail \"" + thumbnail + "\" has no picture");

    if (layout.contains("indicator")) {
        const std::string lamp = layout["indicator"].value("type", "");
        if (!lamp.empty()
            && (!judge.lamps().has("indicator_" + lamp + "_off")
                || !judge.lamps().has("indicator_" + lamp + "_on")))
            refuse(where, "indicator lamp \"" + lamp + "\" has no pictures");
    }
    if (layout.contains("stomp")) {
        const std::string stomp = layout["stomp"].value("type", "");
        if (!stomp.empty() && !judge.footswitches().has("stomp_" + stomp + "_off"))
            refuse(where, "footswitch \"" + stomp + "\" has no picture");
    }
    check_knobs(where, layout, arrangements, judge);
}

void check_knobs(const std::string& where, const ojson& layout, const ojson& arrangements, const Judge& judge)
{
    if (layout.empty())
        return;
    if (!layout.contains("knobs")) {
        refuse(where, "has no knobs");
        return;
    }
    const ojson& knobs = layout["knobs"];
    const std::pair<std::string, std::string> set { knobs.value("type", ""), knobs.value("size", "medium") };
    if (!judge.knobs().knobSets.contains(set))
        refuse(where, "knob set " + set.first + "/" + set.second + " has no frames");
    if (const std::string legend = knobs.value("legend", "");
        !legend.empty() && !judge.legends().legends.contains({ legend, set.second }))
        refuse(where, "legend " + legend + "/" + set.second + " has no picture");
    for (const auto& name : knobs.value("layouts", ojson::array()))
        if (!name.is_string() || !arrangements.contains(name.get<std::string>()))
            refuse(where, "knob arrangement " + name.dump() + " is not a named arrangement");
}

void check_layout_file(const ojson& file, const ojson& catalogue, const Judge& judge)
{
    std::set<std::string> unitIds;
    for (const auto& unit : catalogue["units"])
        unitIds.insert(unit["id"].get<std::string>());
    unitIds.insert(placeholder_amp);
    unitIds.insert(placeholder_effect);

    const ojson& arrangements = file["defaultKnobLayouts"];
    // The defaults name no pictures of their own: every module gives its background.
    check_knobs("defaults", file["defaults"], arrangements, judge);

    std::vector<const ojson*> families { &file["modules"] };
    for (const auto& entry : file["modules_override"])
        families.push_back(&entry);
    for (const ojson* family : families) {
        const std::string name = family->value("family", "");
        if (name != base_family && name != bass_family)
            refuse("family \"" + name + "\"", "is not an amplifier family the editor connects to");
        for (const auto& [id, layout] : family->items()) {
            if (id == "family")
                continue;
            const std::string where = name + " module " + id;
            if (!unitIds.contains(id))
                refuse(where, "is not a unit of the catalogue");
            else if (family != families.front() && !file["modules"].contains(id))
                refuse(where, "overrides a module the base family does not list");
            check_module(where, layout, arrangements, judge);
        }
    }
    for (const char* placeholder : { placeholder_amp, placeholder_effect })
        if (file["modules"].value(placeholder, ojson::object()).empty())
            refuse(placeholder, "needs a layout: the views fall back to it");
}

// Prints the knob scale behind each knob in the colour of its labels, where such a legend is
// drawn at the knob's size. Rows that name their legend (the placeholders, the defaults) keep it.
void add_legends(ojson& file, const Known& drawn)
{
    static const std::map<std::string, std::string> legend_of_label = { { "#ffffff", "dotwhite" },
        { "#000000", "dotblack" }, { "#fefc5a", "dotgold" }, { "#ff2900", "dotred" } };
    std::vector<ojson*> families { &file["modules"] };
    for (auto& entry : file["modules_override"])
        families.push_back(&entry);
    for (ojson* family : families)
        for (auto& [id, layout] : family->items()) {
            if (!layout.is_object() || !layout.contains("knobs") || layout["knobs"].contains("legend"))
                continue;
            ojson& knobs = layout["knobs"];
            const auto legend = legend_of_label.find(knobs.value("labelColor", ""));
            if (legend != legend_of_label.end()
                && drawn.legends.contains({ legend->second, knobs.value("size", "medium") }))
                knobs["legend"] = legend->second;
        }
}

void write_if_changed(const std::filesystem::path& out, const std::string& text)
{
    {
        std::ifstream in(out, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return;
        }
    }
    const auto temporary = out.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, out);
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path cataloguePath, outPath, resourcesPath;
    bool unknownOption = argc % 2 == 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--catalogue")
            cataloguePath = argv[i + 1];
        else if (option == "--out")
            outPath = argv[i + 1];
        else if (option == "--resources")
            resourcesPath = argv[i + 1];
        else
            unknownOption = true;
    }
    if (unknownOption || cataloguePath.empty() || outPath.empty()) {
        std::cerr << "usage: vael_layout_gen --catalogue <catalogue.json> --out <ZELT_extender.json> "
                     "[--resources <resource paths>]\n";
        return 2;
    }
    try {
        const ojson catalogue = read_json(cataloguePath);
        const Known fromCatalogue = catalogue_known(catalogue);
        const Known fromResources = resourcesPath.empty() ? Known {} : resources_known(resourcesPath);
        ojson file = make_layout_file(catalogue);
        add_legends(file, fromResources);
        check_layout_file(file, catalogue, Judge { fromResources, fromCatalogue });
        if (!problems.empty()) {
            for (const auto& problem : problems)
                std::cerr << "layout_gen: " << problem << '\n';
            std::cerr << "layout_gen: " << problems.size()
                      << " problem(s) in the module layouts; nothing was written.\n";
            return 1;
        }
        write_if_changed(outPath, file.dump(2) + "\n");
    } catch (const std::exception& e) {
        std::cerr << "layout_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
