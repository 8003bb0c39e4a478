// SPDX-License-Identifier: GPL-3.0-or-later
//
// Build-time step: reads the unit catalogue and the preset files of data/, checks every rule the
// editor relies on, derives the DSP-unit definition texts and the product profiles from the
// catalogue, and writes the embedded texts as C++ sources.
//
//   vael_embed_data <data-dir> <output-dir>
//
// Any broken rule is printed as "<file>: <where>: <what>" and the tool exits with status 1, so the
// build stops before wrong data reaches the editor. Outputs are only written when all checks pass.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;
using nlohmann::json;

// One preset travels in one envelope of at most 4000 bytes; the texts must leave room to spare
// for the envelope's own fields and for values that print longer than the stored ones.
constexpr std::size_t kEnvelopeLimit = 4000;
constexpr std::size_t kPresetBudget = kEnvelopeLimit * 9 / 10;

const char* const kPassthru = "ZELT_Passthru";
const std::vector<std::string> kListNames = { "pw", "brantor-vx", "dravik-vx" };

struct Family {
    std::string name; // list and product id, e.g. "brantor-vx"
    std::string presetFile; // data/presets/<name>.json
    std::vector<std::string> slots;
    std::map<std::string, int> subcategoryCounts;
    std::map<std::string, int> categoryCounts; // profile: category -> units, "amp" -> amplifier units
    std::vector<std::string> categoryOrder;
    std::size_t unitCount;
    std::size_t presetCount;
    int orderBMTCount;
    int notInOlderList; // ids of this list that the older list lacks
    int presetsWithoutBpm;
    int shortNames; // names shorter than 16 characters
};

const std::vector<Family> kFamilies = {
    { "brantor-vx", "brantor-vx.json", { "stomp", "mod", "amp", "delay", "reverb" },
        { { "amp", 20 }, { "stomp", 11 }, { "mod", 7 }, { "delay", 3 }, { "reverb", 5 }, { "utility", 8 } },
        { { "stomp", 12 }, { "mod", 8 }, { "delay", 4 }, { "reverb", 6 }, { "amp", 20 } },
        { "stomp", "mod", "delay", "reverb" }, 54, 100, 19, 0, 0, 0 },
    { "dravik-vx", "dravik-vx.json", { "stomp", "mod", "amp", "eq", "delay" },
        { { "amp", 18 }, { "stomp", 10 }, { "mod", 6 }, { "delay", 3 }, { "reverb", 2 }, { "utility", 8 } },
        { { "stomp", 10 }, { "mod", 8 }, { "delay", 6 }, { "eq", 2 }, { "amp", 16 } },
        { "stomp", "mod", "delay", "eq" }, 47, 86, 2, 1, 2, 1 },
};
constexpr std::size_t kOlderUnitCount = 157;
constexpr int kOlderOrderBMTCount = 60;
constexpr std::size_t kMaxVXParameters = 6;
constexpr std::size_t kMaxOlderParameters = 23;

// The knob frame sets that exist, by style and size class.
const std::set<std::pair<std::string, std::string>> kKnobSets = { { "barrel", "small" },
    { "british_gold", "medium" }, { "british_silver", "medium" }, { "chickenhead", "medium" },
    { "chickenhead_ivory", "medium" }, { "fluted", "medium" }, { "fluted", "large" }, { "pointer", "medium" },
    { "radio_angle_ivory", "medium" }, { "radio_top_dark", "medium" }, { "radio_top_ivory", "small" },
    { "skirted", "medium" }, { "skirted_front", "medium" }, { "thrift", "medium" } };

class Errors {
public:
    void add(const std::string& where, const std::string& what) { lines_.push_back(where + ": " + what); }
    bool empty() const { return lines_.empty(); }
    void print() const
    {
        for (const auto& line : lines_)
            std::cerr << "embed_data: " << line << '\n';
        std::cerr << "embed_data: " << lines_.size()
                  << " problem(s) in the device data; nothing was written.\n";
    }

private:
    std::vector<std::string> lines_;
};

Errors errors;

ojson readJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ojson::parse(text.str());
    } catch (const ojson::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
}

std::string num(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

bool validTaper(const std::string& code)
{
    static const std::regex re("t50|t(10|15|20|25|30|35|40|45)(|i|r|ri|s|si|rs|rsi)");
    return std::regex_match(code, re);
}

// Exactly one floating-point conversion with flags, width and precision only; a "%%" is literal.
bool validFormat(const std::string& format)
{
    static const std::regex re("([^%]|%%)*%[-+ #0]*[0-9]*(\\.[0-9]+)?[fFeEgG]([^%]|%%)*");
    return std::regex_match(format, re);
}

bool isNumber(const ojson& v)
{
    return v.is_number() && !v.is_boolean();
}

// ---- parameter entries -----------------------------------------------------------------------

void checkRemap(
    const ojson& p, const std::string& key, const std::string& where, bool isList, std::size_t items)
{
    if (!p.contains(key))
        return;
    const ojson& r = p[key];
    if (!r.is_object()) {
        errors.add(where, "\"" + key + "\" must be an object");
        return;
    }
    if (isList) {
        if (!r.contains("listItems") || !r["listItems"].is_array() || r["listItems"].size() != items)
            errors.add(where, "\"" + key + "\" must list one text per item");
        else
            for (const auto& s : r["listItems"])
                if (!s.is_string())
                    errors.add(where, "\"" + key + "\" items must be strings");
        return;
    }
    if (!r.contains("min") || !r.contains("max") || !isNumber(r["min"]) || !isNumber(r["max"])) {
        errors.add(where, "\"" + key + "\" needs numeric \"min\" and \"max\"");
        return;
    }
    if (r["min"].get<double>() == r["max"].get<double>())
        errors.add(where, "\"" + key + "\" min and max must differ");
    if (r.contains("format") && (!r["format"].is_string() || !validFormat(r["format"].get<std::string>())))
        errors.add(where, "\"" + key + "\" format " + r["format"].dump() + " is not one floating conversion");
    if (r.contains("taper") && (!r["taper"].is_string() || !validTaper(r["taper"].get<std::string>())))
        errors.add(where, "\"" + key + "\" taper " + r["taper"].dump() + " is unknown");
}

void checkParameter(const ojson& p, const std::string& where)
{
    for (const char* key : { "controlType", "controlId", "displayName", "displayType",
             "paramGuiObjectNameMaximized", "paramGuiObjectNameMinimized" })
        if (!p.contains(key) || !p[key].is_string() || p[key].get<std::string>().empty()) {
            errors.add(where, std::string("missing or empty \"") + key + "\"");
            return;
        }
    const std::string type = p["controlType"];
    const std::string id = p["controlId"];
    const std::string display = p["displayType"];
    if (id == "bypass" || id == "tapTimeBPM")
        errors.add(where, "\"" + id + "\" is a reserved control id");
    if (display != "knob" && display != "multi" && display != "slider-vertical")
        errors.add(where, "display type \"" + display + "\" is not knob, multi or slider-vertical");
    if (p.contains("units") && !p["units"].is_string())
        errors.add(where, "\"units\" must be a string");
    if (!p.contains("default")) {
        errors.add(where, "no default value");
        return;
    }
    const ojson& d = p["default"];
    if (type == "continuous" || type == "discrete") {
        if (!p.contains("min") || !p.contains("max") || !isNumber(p["min"]) || !isNumber(p["max"])) {
            errors.add(where, "needs numeric \"min\" and \"max\"");
            return;
        }
        const double lo = p["min"], hi = p["max"];
        if (lo >= hi)
            errors.add(where, "min " + num(lo) + " must be below max " + num(hi));
        if (!isNumber(d) || d.get<double>() < lo || d.get<double>() > hi)
            errors.add(where, "default " + d.dump() + " outside [" + num(lo) + ", " + num(hi) + "]");
        if (p.contains("format")
            && (!p["format"].is_string() || !validFormat(p["format"].get<std::string>())))
            errors.add(where, "format " + p["format"].dump() + " is not one floating conversion");
        checkRemap(p, "remap", where, false, 0);
        checkRemap(p, "remapMinimized", where, false, 0);
        if (type == "continuous") {
            if (p.contains("numTicks")
                && (!p["numTicks"].is_number_integer() || p["numTicks"].get<int>() < 2))
                errors.add(where, "numTicks must be an integer of at least 2");
            if (p.contains("taper")
                && (!p["taper"].is_string() || !validTaper(p["taper"].get<std::string>())))
                errors.add(where, "taper " + p["taper"].dump() + " is unknown");
        } else {
            if (!p.contains("inc") || !p["inc"].is_number_integer() || p["inc"].get<int>() <= 0)
                errors.add(where, "discrete parameter needs a positive integer \"inc\"");
            else if (!p["min"].is_number_integer() || !p["max"].is_number_integer() || !d.is_number_integer())
                errors.add(where, "discrete min, max and default must be integers");
            else if ((d.get<int>() - p["min"].get<int>()) % p["inc"].get<int>() != 0)
                errors.add(where, "default " + d.dump() + " is not on a step of " + p["inc"].dump());
        }
    } else if (type == "list" || type == "listBool") {
        std::vector<std::string> items = { "false", "true" };
        if (p.contains("listItems")) {
            items.clear();
            if (!p["listItems"].is_array()) {
                errors.add(where, "\"listItems\" must be an array");
                return;
            }
            for (const auto& s : p["listItems"]) {
                if (!s.is_string()) {
                    errors.add(where, "\"listItems\" must hold strings");
                    return;
                }
                items.push_back(s);
            }
        }
        if (items.size() < 2 || (type == "listBool" && items.size() != 2))
            errors.add(
                where, type + " needs " + (type == "listBool" ? "exactly" : "at least") + " two items");
        if (std::set<std::string>(items.begin(), items.end()).size() != items.size())
            errors.add(where, "list items must be distinct");
        checkRemap(p, "remap", where, true, items.size());
        checkRemap(p, "remapMinimized", where, true, items.size());
        if (type == "list"
            && (!d.is_string() || std::find(items.begin(), items.end(), d.get<std::string>()) == items.end()))
            errors.add(where, "default " + d.dump() + " is not one of the items");
        if (type == "listBool" && !d.is_boolean())
            errors.add(where, "a switch default must be true or false");
    } else {
        errors.add(where, "control type \"" + type + "\" is not continuous, discrete, list or listBool");
    }
}

// ---- the catalogue ---------------------------------------------------------------------------

struct Unit {
    const ojson* record;
    std::string id;
    std::map<std::string, const ojson*> params; // by control id
};

std::vector<Unit> units;
std::map<std::string, std::size_t> unitIndex;

std::string connectorName(const char* stem, int index, int count)
{
    if (count == 1)
        return stem;
    if (count == 2)
        return std::string(stem) + (index == 0 ? " L" : " R");
    return std::string(stem) + " " + std::to_string(index + 1);
}

ojson connectors(const char* stem, int count)
{
    ojson list = ojson::array();
    for (int i = 0; i < count; ++i)
        list.push_back({ { "index", i }, { "displayName", connectorName(stem, i, count) } });
    return list;
}

// The definition document of one unit as one family's list carries it.
ojson deriveDefinition(const Unit& u, const std::string& list)
{
    const ojson& r = *u.record;
    const ojson& entry = r["lists"][list];
    const bool older = list == "pw";
    ojson defaults = ojson::object();
    ojson ui = ojson::object();
    if (r.contains("hasBypass")) {
        ui["hasBypass"] = r["hasBypass"];
        if (r["hasBypass"].get<bool>())
            defaults["bypass"] = false;
    }
    if (r.value("hasTap", false)) {
        ui["hasTap"] = true;
        ui["tapParameter"] = r["tapParameter"];
        defaults["tapTimeBPM"] = 120.0;
    }
    if (entry.contains("orderBMT"))
        ui["orderBMT"] = entry["orderBMT"];
    ui["inputs"] = connectors("In", r["inputs"].get<int>());
    ui["outputs"] = connectors("Out", r["outputs"].get<int>());
    ojson params = ojson::array();
    for (const auto& cid : entry["parameters"]) {
        ojson p = *u.params.at(cid.get<std::string>());
        defaults[cid.get<std::string>()] = p["default"];
        p.erase("default");
        params.push_back(std::move(p));
    }
    ui["uiParameters"] = std::move(params);
    ojson info = { { "displayName", r["displayName"] }, { "audioGuiObjectNameMinimized", r["nameMinimized"] },
        { "audioGuiObjectNameMaximized", r["nameMaximized"] }, { "category", r["category"] },
        { "subcategory", r["subcategory"][older ? "pw" : "vx"] } };
    ojson doc = { { "nodeType", "dspUnit" }, { "TalsenId", u.id }, { "defaultDspUnitParameters", defaults },
        { "info", info }, { "ui", ui } };
    if (older && r.contains("fixme"))
        doc["fixme"] = r["fixme"];
    return doc;
}

void checkDesign(const ojson& r, const std::string& where)
{
    if (!r.contains("design"))
        return;
    const ojson& d = r["design"];
    const std::string kind = d.value("kind", "");
    if (kind != "amp" && kind != "case")
        errors.add(where, "design kind must be amp or case");
    if (!d.contains("stem") || !d["stem"].is_string() || d["stem"].get<std::string>().empty())
        errors.add(where, "design needs a picture stem");
    static const std::regex colour("#[0-9a-f]{6}");
    const ojson knobs = d.value("knobs", ojson::object());
    if (kKnobSets.count({ knobs.value("style", ""), knobs.value("size", "") }) == 0)
        errors.add(where,
            "knob style " + knobs.value("style", "") + "/" + knobs.value("size", "") + " has no frame set");
    if (!std::regex_match(knobs.value("labelColor", ""), colour))
        errors.add(where, "label colour must be #rrggbb");
    const ojson colours = d.value("colours", ojson::object());
    for (const auto& [name, value] : colours.items())
        if (!value.is_string() || (kind == "amp" && !std::regex_match(value.get<std::string>(), colour)))
            errors.add(where, "colour " + name + " must be #rrggbb");
    const std::string indicator = d.value("indicator", "");
    if (indicator != "" && indicator != "jewel" && indicator != "3rdparty")
        errors.add(where, "indicator lamp \"" + indicator + "\" does not exist");
    const std::string stomp = d.value("stomp", "");
    if (kind == "case" && stomp != "3rdparty" && stomp != "talsen_generic" && stomp != "pad")
        errors.add(where, "a pedal needs a footswitch: 3rdparty, talsen_generic or pad");
    if (kind == "amp" && d.contains("stomp"))
        errors.add(where, "an amplifier has no footswitch");
    const std::string position = knobs.value("labelPosition", "bottom");
    if (position != "top" && position != "bottom")
        errors.add(where, "knob labels sit at the top or the bottom");
    // The knob arrangements, best first; one of them must hold every knob the pedal shows.
    static const std::map<std::string, int> capacity = { { "noItems", -1 }, { "oneRow", -1 },
        { "oneRowOfTwo", 2 }, { "oneRowOfThree", 3 }, { "twoAndTwo", 4 }, { "threePerRow", -1 } };
    if (knobs.contains("layouts")) {
        std::size_t shown = 0;
        for (const auto& [list, entry] : r["lists"].items())
            if (list != "pw")
                shown = std::max(shown, entry.value("parameters", ojson::array()).size());
        bool fits = false;
        for (const auto& name : knobs["layouts"]) {
            auto it = capacity.find(name.is_string() ? name.get<std::string>() : std::string());
            if (it == capacity.end())
                errors.add(where, "knob arrangement " + name.dump() + " does not exist");
            else
                fits = fits || it->second < 0 || static_cast<std::size_t>(it->second) >= shown;
        }
        if (!fits)
            errors.add(where, "no knob arrangement holds its " + std::to_string(shown) + " knobs");
    }
}

void checkUnit(const ojson& r)
{
    const std::string id = r.value("id", "");
    const std::string where = "catalogue.json: unit " + (id.empty() ? std::string("?") : id);
    static const std::regex idForm("ZELT_[A-Za-z0-9]+");
    if (!std::regex_match(id, idForm)) {
        errors.add(where, "id must be ZELT_ followed by a model word");
        return;
    }
    if (unitIndex.count(id)) {
        errors.add(where, "id is used twice");
        return;
    }
    for (const char* key : { "displayName", "nameMinimized", "nameMaximized", "category" })
        if (!r.contains(key) || !r[key].is_string() || r[key].get<std::string>().empty())
            errors.add(where, std::string("missing \"") + key + "\"");
    const ojson lists = r.value("lists", ojson::object());
    const bool inVX = lists.contains("brantor-vx") || lists.contains("dravik-vx");
    if (!r.contains("subcategory") || (inVX && !r["subcategory"].contains("vx"))
        || (lists.contains("pw") && !r["subcategory"].contains("pw"))) {
        errors.add(where, "needs a subcategory for each vocabulary of its lists");
        return;
    }
    const std::string category = r.value("category", "");
    if (category != "utility" && category != "effect")
        errors.add(where, "category \"" + category + "\" is not effect or utility");
    // The VX slot vocabulary is strict; the older series' wider one is not interpreted.
    const std::string sub
        = inVX ? r["subcategory"]["vx"].get<std::string>() : r["subcategory"]["pw"].get<std::string>();
    if (inVX) {
        static const std::set<std::string> vxSubs = { "amp", "stomp", "mod", "delay", "reverb", "utility" };
        if (!vxSubs.count(sub))
            errors.add(where, "VX subcategory \"" + sub + "\" is unknown");
        if ((category == "utility") != (sub == "utility"))
            errors.add(where, "category \"" + category + "\" does not fit subcategory \"" + sub + "\"");
        if (category == "effect" && sub != "amp" && !r.value("hasBypass", false))
            errors.add(where, "an effect has a bypass switch");
    }
    if (sub == "amp" && r.value("hasBypass", true))
        errors.add(where, "an amplifier has \"hasBypass\" false");
    const int ins = r.value("inputs", -1), outs = r.value("outputs", -1);
    if (ins < 0 || ins > 2 || outs < 0 || outs > 4)
        errors.add(where, "0 to 2 inputs and 0 to 4 outputs");

    Unit u { &r, id, {} };
    if (!r.contains("parameters") || !r["parameters"].is_array()) {
        errors.add(where, "needs a \"parameters\" array");
        return;
    }
    for (const auto& p : r["parameters"]) {
        const std::string cid = p.value("controlId", "?");
        checkParameter(p, where + ": parameter " + cid);
        if (!u.params.emplace(cid, &p).second)
            errors.add(where, "control id " + cid + " is used twice");
    }
    if (r.value("hasTap", false) != r.contains("tapParameter"))
        errors.add(where, "\"tapParameter\" belongs with \"hasTap\"");
    if (!r.contains("lists") || !r["lists"].is_object() || r["lists"].empty()) {
        errors.add(where, "is in no list");
        return;
    }
    for (const auto& [list, entry] : r["lists"].items()) {
        const std::string lw = where + ": list " + list;
        if (std::find(kListNames.begin(), kListNames.end(), list) == kListNames.end()) {
            errors.add(lw, "unknown list");
            continue;
        }
        const auto& names = entry.value("parameters", ojson::array());
        const std::size_t limit = list == "pw" ? kMaxOlderParameters : kMaxVXParameters;
        if (names.size() > limit)
            errors.add(lw, std::to_string(names.size()) + " parameters, at most " + std::to_string(limit));
        std::set<std::string> seen;
        for (const auto& n : names)
            if (!n.is_string() || !u.params.count(n.get<std::string>())
                || !seen.insert(n.get<std::string>()).second)
                errors.add(lw, "parameter " + n.dump() + " is unknown or named twice");
        if (r.value("hasTap", false)) {
            const std::string tap = r["tapParameter"];
            if (!seen.count(tap) || (*u.params.at(tap))["controlType"] != "continuous")
                errors.add(lw, "tap parameter " + tap + " is not a continuous parameter of this list");
        }
        if (entry.contains("orderBMT")) {
            if (sub != "amp")
                errors.add(lw, "only amplifiers carry orderBMT");
            std::vector<int> order = entry["orderBMT"].get<std::vector<int>>();
            std::vector<int> expect(names.size());
            for (std::size_t i = 0; i < expect.size(); ++i)
                expect[i] = static_cast<int>(i);
            std::sort(order.begin(), order.end());
            if (order != expect)
                errors.add(lw, "orderBMT is not a permutation of the parameter indices");
            if (list != "pw" && names.size() != 5)
                errors.add(lw, "a VX orderBMT has five entries");
        }
        if (list != "pw" && !r["lists"].contains("pw")) {
            // A VX unit without an older definition keeps the VX parameters only.
        } else if (list != "pw") {
            std::set<std::string> older;
            for (const auto& n : r["lists"]["pw"].value("parameters", ojson::array()))
                older.insert(n.get<std::string>());
            for (const auto& n : seen)
                if (!older.count(n))
                    errors.add(lw, "parameter " + n + " is missing from the older definition");
        }
    }
    checkDesign(r, where);
    unitIndex[id] = units.size();
    units.push_back(std::move(u));
}

std::vector<const Unit*> listUnits(const std::string& list)
{
    std::vector<const Unit*> out;
    for (const auto& u : units)
        if ((*u.record)["lists"].contains(list))
            out.push_back(&u);
    return out;
}

bool inList(const std::string& id, const std::string& list)
{
    auto it = unitIndex.find(id);
    return it != unitIndex.end() && (*units[it->second].record)["lists"].contains(list);
}

// ---- product profiles ------------------------------------------------------------------------

ojson deriveProfile(const Family& f, const ojson& profiles)
{
    const ojson& profileRow = profiles[f.name];
    const std::string where = "catalogue.json: profile " + f.name;
    ojson categories = ojson::array();
    std::vector<std::string> order;
    for (const auto& c : profileRow["categories"]) {
        const std::string name = c[0], label = c[1];
        order.push_back(name);
        ojson rows = ojson::array({ { { "TalsenId", kPassthru }, { "menuName18Max", "NONE" } } });
        for (const auto& u : units) {
            const ojson& offer = u.record->value("offer", ojson::object());
            if (offer.contains(f.name) && offer[f.name].contains(name))
                rows.push_back({ { "TalsenId", u.id }, { "menuName18Max", offer[f.name][name] } });
        }
        categories.push_back({ { "categoryName", name }, { "menuName18Max", label }, { "dspUnits", rows } });
    }
    ojson amps = ojson::array();
    for (const auto& u : units) {
        const ojson& offer = u.record->value("offer", ojson::object());
        if (offer.contains(f.name) && offer[f.name].contains("amp"))
            amps.push_back({ { "TalsenId", u.id }, { "menuName18Max", offer[f.name]["amp"] } });
    }
    if (order != f.categoryOrder)
        errors.add(where, "categories must be, in order, the effect slots of the family");
    for (const auto& c : categories)
        if (c["dspUnits"].size() != static_cast<std::size_t>(f.categoryCounts.at(c["categoryName"])))
            errors.add(where,
                "category " + c["categoryName"].get<std::string>() + " offers "
                    + std::to_string(c["dspUnits"].size()) + " units, expected "
                    + std::to_string(f.categoryCounts.at(c["categoryName"])));
    if (amps.size() != static_cast<std::size_t>(f.categoryCounts.at("amp")))
        errors.add(where,
            "offers " + std::to_string(amps.size()) + " amplifiers, expected "
                + std::to_string(f.categoryCounts.at("amp")));
    auto checkRow = [&](const ojson& row, bool amp) {
        const std::string id = row["TalsenId"], label = row["menuName18Max"];
        if (!inList(id, f.name))
            errors.add(where, id + " is offered but is not in the family's list");
        else if (amp != ((*units[unitIndex[id]].record)["subcategory"]["vx"] == "amp"))
            errors.add(where, id + (amp ? " is not an amplifier" : " is an amplifier offered as an effect"));
        else if (id != kPassthru && !units[unitIndex[id]].record->contains("design"))
            errors.add(where, id + " is offered but has no design to draw it with");
        if (label.empty() || label.size() > 18)
            errors.add(where, id + ": menu label \"" + label + "\" must have 1 to 18 characters");
    };
    for (const auto& c : categories)
        for (const auto& row : c["dspUnits"])
            checkRow(row, false);
    for (const auto& row : amps)
        checkRow(row, true);
    return { { "productFamily", profileRow["productFamily"] }, { "effectCategories", categories },
        { "amp", { { "dspUnits", amps } } } };
}

// ---- presets ---------------------------------------------------------------------------------

// Every parameter a node of the unit writes: reserved ones, the older definition's and the VX ones.
struct NodeShape {
    std::map<std::string, ojson> params; // control id -> entry (reserved ones synthesised)
};

NodeShape nodeShape(const Unit& u, const std::string& family)
{
    NodeShape shape;
    const ojson& r = *u.record;
    if (r.value("hasBypass", false))
        shape.params["bypass"] = { { "controlType", "listBool" } };
    if (r.value("hasTap", false))
        shape.params["tapTimeBPM"] = { { "controlType", "continuous" }, { "min", 30.0 }, { "max", 2000.0 } };
    for (const char* list : { "pw", family.c_str() })
        if (r["lists"].contains(list))
            for (const auto& n : r["lists"][list]["parameters"])
                shape.params[n.get<std::string>()] = *u.params.at(n.get<std::string>());
    return shape;
}

void checkValue(const std::string& where, const std::string& cid, const ojson& entry, const ojson& v)
{
    const std::string type = entry["controlType"];
    if (type == "continuous" || type == "discrete") {
        if (!isNumber(v) || (type == "discrete" && !v.is_number_integer()))
            errors.add(where, cid + " must be " + (type == "discrete" ? "an integer" : "a number"));
        else if (v.get<double>() < entry["min"].get<double>() || v.get<double>() > entry["max"].get<double>())
            errors.add(where,
                cid + " = " + v.dump() + " is outside [" + entry["min"].dump() + ", " + entry["max"].dump()
                    + "]");
    } else if (type == "list") {
        const auto& items = entry["listItems"];
        if (!v.is_string() || std::find(items.begin(), items.end(), v) == items.end())
            errors.add(where, cid + " = " + v.dump() + " is not one of its items");
    } else if (!v.is_boolean()) {
        errors.add(where, cid + " must be true or false");
    }
}

// A text of a value as long as the editor may ever print for that parameter.
ojson worstValue(const ojson& entry)
{
    const std::string type = entry["controlType"];
    if (type == "continuous")
        return -1.2345678901234567e-05; // 17 significant digits, sign and exponent
    if (type == "discrete")
        return entry["min"].dump().size() > entry["max"].dump().size() ? entry["min"] : entry["max"];
    if (type == "list") {
        std::string longest;
        for (const auto& s : entry["listItems"])
            if (s.dump().size() > ojson(longest).dump().size())
                longest = s;
        return longest;
    }
    return false;
}

ojson connectionsFor(const std::vector<std::string>& slots)
{
    ojson list = ojson::array();
    std::vector<std::string> chain = { "preset" };
    chain.insert(chain.end(), slots.begin(), slots.end());
    chain.push_back("preset");
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        for (int index = 0; index < 2; ++index)
            list.push_back({ { "input", { { "index", index }, { "nodeId", chain[i] } } },
                { "output", { { "index", index }, { "nodeId", chain[i + 1] } } } });
    return list;
}

// Writes a preset document in one of a few layouts, so that readers meet the varied whitespace the
// amplifier itself produces. Key order is kept as authored.
void writeStyled(const ojson& v, int style, int depth, std::string& out)
{
    const char* colon = style == 1 ? ": " : ":";
    const char* comma = style == 1 ? ", " : ",";
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.items()) {
            if (!first)
                out += comma;
            first = false;
            out += ojson(k).dump() + colon;
            writeStyled(e, style, depth + 1, out);
        }
        out += '}';
    } else if (v.is_array()) {
        // Layout 2 puts each node and each connection on a line of its own.
        const bool lines = style == 2 && depth == 2;
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                out += comma;
            first = false;
            if (lines)
                out += '\n';
            writeStyled(e, style, depth + 1, out);
        }
        if (lines)
            out += '\n';
        out += ']';
    } else {
        out += v.dump();
    }
}

struct PresetTexts {
    std::string empty;
    std::vector<std::string> factory;
};

// The amplifier form of a name: printable ASCII, two fields of eight shown as two lines.
bool validAmpName(const std::string& name, std::size_t length)
{
    if (name.size() != length)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7e || (c >= 'a' && c <= 'z'))
            return false;
    return true;
}

void checkPreset(const Family& f, const ojson& doc, const std::string& where, const ojson& profile,
    const ojson& shared, bool empty, int& withoutBpm, int& shortNames)
{
    for (const auto& [key, value] : std::map<std::string, ojson> { { "nodeType", "preset" },
             { "nodeId", "preset" }, { "version", "1.1" }, { "numInputs", 2 }, { "numOutputs", 2 } })
        if (!doc.contains(key) || doc[key] != value)
            errors.add(where, "\"" + key + "\" must be " + value.dump());
    if (!doc.contains("info") || !doc["info"].is_object() || !doc.contains("audioGraph")) {
        errors.add(where, "needs \"info\" and \"audioGraph\"");
        return;
    }
    const ojson& info = doc["info"];
    for (const char* key : { "displayName", "product_id", "author", "preset_id", "source_id" })
        if (!info.contains(key) || !info[key].is_string()) {
            errors.add(where, std::string("info needs the string \"") + key + "\"");
            return;
        }
    for (const char* key : { "timestamp", "created_at" })
        if (!info.contains(key) || !info[key].is_number_integer())
            errors.add(where, std::string("info needs the integer \"") + key + "\"");
    if (!info.contains("is_factory_default") || info["is_factory_default"] != true)
        errors.add(where, "\"is_factory_default\" must be true");
    if (info["product_id"] != f.name)
        errors.add(where, "product id must be " + f.name);
    if (info["author"] != "" || info["source_id"] != "" || info.value("created_at", -1) != 0)
        errors.add(where, "author and source id are empty and created_at is 0");
    if (info["preset_id"] != shared["presetId"] || info.value("timestamp", ojson()) != shared["timestamp"])
        errors.add(where, "every embedded preset carries the one shared preset id and time stamp");
    static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    if (!std::regex_match(info["preset_id"].get<std::string>(), uuid))
        errors.add(where, "preset id is not a lower-case UUID");
    if (info.contains("bpm")) {
        if (info["bpm"] != 0)
            errors.add(where, "\"bpm\" is 0 in the embedded presets");
        if (empty)
            errors.add(where, "the empty preset has no \"bpm\"");
    } else if (!empty) {
        ++withoutBpm;
    }
    const std::string name = info["displayName"];
    if (empty) {
        if (name != "EMPTY           ")
            errors.add(where, "the empty preset is named EMPTY followed by 11 spaces");
    } else if (!validAmpName(name, 16)) {
        if (validAmpName(name, 14))
            ++shortNames;
        else
            errors.add(where, "name \"" + name + "\" is not 16 upper-case ASCII characters");
    }

    const ojson& graph = doc["audioGraph"];
    if (!graph.contains("nodes") || !graph["nodes"].is_array() || graph["nodes"].size() != f.slots.size()) {
        errors.add(where, "needs one node per slot");
        return;
    }
    std::map<std::string, const ojson*> bySlot;
    for (const auto& n : graph["nodes"]) {
        const std::string slot = n.value("nodeId", "");
        if (n.value("nodeType", "") != "dspUnit" || !n.contains("TalsenId")
            || !n.contains("dspUnitParameters") || !n["dspUnitParameters"].is_object()) {
            errors.add(where, "node " + slot + " needs nodeType dspUnit, TalsenId and dspUnitParameters");
            return;
        }
        if (std::find(f.slots.begin(), f.slots.end(), slot) == f.slots.end()
            || !bySlot.emplace(slot, &n).second) {
            errors.add(where, "node id \"" + slot + "\" is not one of the family's slots or is used twice");
            return;
        }
    }
    for (const auto& [slot, n] : bySlot) {
        const std::string id = (*n)["TalsenId"];
        const std::string nw = where + ": node " + slot;
        if (!inList(id, f.name)) {
            errors.add(nw, id + " is not in the family's list");
            continue;
        }
        // The unit must be one the editor offers for that slot (or the empty slot).
        bool offered = false;
        if (slot == "amp") {
            for (const auto& row : profile["amp"]["dspUnits"])
                offered = offered || row["TalsenId"] == id;
            if (empty && id != shared["emptyPresetAmp"][f.name])
                errors.add(nw, "the empty preset holds the family's default amplifier");
        } else {
            for (const auto& c : profile["effectCategories"])
                if (c["categoryName"] == slot)
                    for (const auto& row : c["dspUnits"])
                        offered = offered || row["TalsenId"] == id;
            if (empty && id != kPassthru)
                errors.add(nw, "the empty preset holds the pass-through unit in every effect slot");
        }
        if (!offered)
            errors.add(nw, id + " is not offered for this slot");
        const NodeShape shape = nodeShape(units[unitIndex[id]], f.name);
        const ojson& values = (*n)["dspUnitParameters"];
        for (const auto& [cid, v] : values.items()) {
            auto it = shape.params.find(cid);
            if (it == shape.params.end())
                errors.add(nw, cid + " is not a parameter of " + id);
            else
                checkValue(nw, cid, it->second, v);
        }
        for (const auto& [cid, entry] : shape.params)
            if (!values.contains(cid))
                errors.add(nw, "no value for " + cid);
    }
    // The chain: two hops per link, left and right, in the family's order (any order in the list).
    if (!graph.contains("connections") || !graph["connections"].is_array()) {
        errors.add(where, "needs \"connections\"");
        return;
    }
    std::multiset<std::string> have, want;
    for (const auto& c : graph["connections"])
        have.insert(json::parse(ojson(c).dump()).dump());
    for (const auto& c : connectionsFor(f.slots))
        want.insert(json::parse(c.dump()).dump());
    if (have != want)
        errors.add(
            where, "connections do not run preset -> " + [&] {
                std::string s;
                for (const auto& slot : f.slots)
                    s += slot + " -> ";
                return s;
            }() + "preset with two hops each");
}

// The largest document a preset of this family can become: the biggest unit of each slot with
// every value at its longest text, and the header fields at their longest.
std::size_t worstPresetSize(const Family& f, const ojson& profile, std::string& detail)
{
    ojson nodes = ojson::array();
    for (const auto& slot : f.slots) {
        std::vector<std::string> candidates;
        if (slot == "amp") {
            for (const auto& row : profile["amp"]["dspUnits"])
                candidates.push_back(row["TalsenId"]);
        } else {
            for (const auto& c : profile["effectCategories"])
                if (c["categoryName"] == slot)
                    for (const auto& row : c["dspUnits"])
                        candidates.push_back(row["TalsenId"]);
        }
        ojson biggest;
        std::string biggestId;
        for (const auto& id : candidates) {
            ojson values = ojson::object();
            for (const auto& [cid, entry] : nodeShape(units[unitIndex[id]], f.name).params)
                values[cid] = worstValue(entry);
            ojson n = { { "TalsenId", id }, { "dspUnitParameters", values }, { "nodeId", slot },
                { "nodeType", "dspUnit" } };
            if (biggest.is_null() || n.dump().size() > biggest.dump().size()) {
                biggest = n;
                biggestId = id;
            }
        }
        detail += (detail.empty() ? "" : ", ") + biggestId;
        nodes.push_back(biggest);
    }
    const std::int64_t longest = std::numeric_limits<std::int64_t>::min();
    json doc = { { "nodeType", "preset" }, { "nodeId", "preset" }, { "version", "1.1" }, { "numInputs", 2 },
        { "numOutputs", 2 },
        { "info",
            { { "displayName", std::string(16, '"') }, // every character escaped
                { "product_id", f.name }, { "author", std::string(32, 'A') }, { "timestamp", longest },
                { "created_at", longest }, { "bpm", longest }, { "preset_id", std::string(36, '0') },
                { "source_id", std::string(36, '0') }, { "is_factory_default", false } } },
        { "audioGraph",
            { { "nodes", json::parse(nodes.dump()) },
                { "connections", json::parse(connectionsFor(f.slots).dump()) } } } };
    return doc.dump().size();
}

PresetTexts embedPresets(
    const Family& f, const std::string& dataDir, const ojson& profile, const ojson& catalogue)
{
    const std::string file = "presets/" + f.presetFile;
    const ojson data = readJson(dataDir + "/" + file);
    ojson shared = catalogue["presetDefaults"];
    shared["emptyPresetAmp"] = catalogue["emptyPresetAmp"];
    PresetTexts texts;
    int withoutBpm = 0, shortNames = 0;
    if (!data.contains("emptyPreset") || !data.contains("factoryPresets")
        || !data["factoryPresets"].is_array()) {
        errors.add(file, "needs \"emptyPreset\" and a \"factoryPresets\" array");
        return texts;
    }
    checkPreset(
        f, data["emptyPreset"], file + ": empty preset", profile, shared, true, withoutBpm, shortNames);
    texts.empty = data["emptyPreset"].dump();
    if (data["factoryPresets"].size() != f.presetCount)
        errors.add(file,
            std::to_string(data["factoryPresets"].size()) + " factory presets, expected "
                + std::to_string(f.presetCount));
    std::set<std::string> names;
    std::size_t largestText = 0, largestCompact = 0;
    int index = 0;
    for (const auto& doc : data["factoryPresets"]) {
        const std::string where = file + ": preset " + std::to_string(index + 1);
        checkPreset(f, doc, where, profile, shared, false, withoutBpm, shortNames);
        if (doc.contains("info") && doc["info"].contains("displayName")
            && !names.insert(doc["info"].value("displayName", "")).second)
            errors.add(where, "name " + doc["info"]["displayName"].dump() + " is used twice");
        std::string text;
        writeStyled(doc, index % 3, 0, text);
        // What is embedded travels as it stands; what the editor writes back is compact and sorted.
        const std::size_t compact = json::parse(text).dump().size();
        if (text.size() > kPresetBudget || compact > kPresetBudget)
            errors.add(where,
                std::to_string(std::max(text.size(), compact)) + " bytes, more than the "
                    + std::to_string(kPresetBudget) + " that leave room in a "
                    + std::to_string(kEnvelopeLimit) + "-byte envelope");
        largestText = std::max(largestText, text.size());
        largestCompact = std::max(largestCompact, compact);
        texts.factory.push_back(std::move(text));
        ++index;
    }
    if (withoutBpm != f.presetsWithoutBpm)
        errors.add(file,
            std::to_string(withoutBpm) + " presets without \"bpm\", expected "
                + std::to_string(f.presetsWithoutBpm));
    if (shortNames != f.shortNames)
        errors.add(file,
            std::to_string(shortNames) + " presets with a 14-character name, expected "
                + std::to_string(f.shortNames));
    std::string detail;
    const std::size_t worst = worstPresetSize(f, profile, detail);
    if (worst > kPresetBudget)
        errors.add(file,
            "a chain of " + detail + " can make a " + std::to_string(worst) + "-byte preset, more than "
                + std::to_string(kPresetBudget));
    std::cout << "embed_data: " << f.name << ": largest factory preset " << largestText
              << " bytes as embedded, " << largestCompact << " as written; largest possible preset " << worst
              << " bytes (" << detail << "); budget " << kPresetBudget << " of " << kEnvelopeLimit << "\n";
    return texts;
}

// ---- output ----------------------------------------------------------------------------------

std::string literal(const std::string& text)
{
    std::string out = "\"";
    std::size_t column = 0;
    for (unsigned char c : text) {
        if (column >= 160) {
            out += "\"\n    \"";
            column = 0;
        }
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++column;
    }
    return out + "\"";
}

std::string array(const std::string& name, const std::vector<std::string>& texts)
{
    std::string out = "const char* const " + name + "[] = {\n";
    for (const auto& t : texts)
        out += "    " + literal(t) + ",\n";
    return out + "};\n";
}

void writeFile(const std::string& path, const std::string& body)
{
    const std::string text = "// Generated by tools/embed_data from data/; do not edit.\n"
                             "#include \"model/EmbeddedDeviceData.h\"\n\n"
        + body;
    // Rewrite only on change, so an unchanged catalogue recompiles nothing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

int run(const std::string& dataDir, const std::string& outDir)
{
    const ojson catalogue = readJson(dataDir + "/catalogue.json");
    for (const auto& r : catalogue.at("units"))
        checkUnit(r);

    std::map<std::string, std::vector<std::string>> definitions;
    for (const auto& list : kListNames)
        for (const Unit* u : listUnits(list))
            definitions[list].push_back(deriveDefinition(*u, list).dump());

    // Counts and the rules between the lists.
    const auto older = listUnits("pw");
    if (older.size() != kOlderUnitCount)
        errors.add("catalogue.json",
            "the older list has " + std::to_string(older.size()) + " units, expected "
                + std::to_string(kOlderUnitCount));
    int olderBMT = 0;
    for (const Unit* u : older)
        olderBMT += (*u->record)["lists"]["pw"].contains("orderBMT") ? 1 : 0;
    if (olderBMT != kOlderOrderBMTCount)
        errors.add("catalogue.json",
            "the older list has " + std::to_string(olderBMT) + " units with orderBMT, expected "
                + std::to_string(kOlderOrderBMTCount));
    for (const auto& list : kListNames) {
        if (!inList(kPassthru, list)) {
            errors.add("catalogue.json", std::string(kPassthru) + " is missing from the " + list + " list");
            continue;
        }
        const ojson& r = *units[unitIndex[kPassthru]].record;
        if (r["displayName"] != "EMPTY" || r["nameMinimized"] != "EMPTY" || r["nameMaximized"] != "EMPTY"
            || r["category"] != "utility" || r["subcategory"]["vx"] != "utility"
            || r["subcategory"]["pw"] != "utility" || !r["lists"][list]["parameters"].empty())
            errors.add("catalogue.json", std::string(kPassthru) + " is the utility EMPTY without parameters");
    }
    std::map<std::string, ojson> profiles;
    std::map<std::string, PresetTexts> presets;
    for (const auto& f : kFamilies) {
        const auto members = listUnits(f.name);
        const std::string where = "catalogue.json: list " + f.name;
        if (members.size() != f.unitCount)
            errors.add(
                where, std::to_string(members.size()) + " units, expected " + std::to_string(f.unitCount));
        std::map<std::string, int> subs;
        int bmt = 0, missing = 0;
        for (const Unit* u : members) {
            ++subs[(*u->record)["subcategory"]["vx"]];
            bmt += (*u->record)["lists"][f.name].contains("orderBMT") ? 1 : 0;
            missing += inList(u->id, "pw") ? 0 : 1;
        }
        for (const auto& [sub, count] : f.subcategoryCounts)
            if (subs[sub] != count)
                errors.add(where,
                    std::to_string(subs[sub]) + " " + sub + " units, expected " + std::to_string(count));
        if (bmt != f.orderBMTCount)
            errors.add(where,
                std::to_string(bmt) + " units with orderBMT, expected " + std::to_string(f.orderBMTCount));
        if (missing != f.notInOlderList)
            errors.add(where,
                std::to_string(missing) + " units missing from the older list, expected "
                    + std::to_string(f.notInOlderList));
        profiles[f.name] = deriveProfile(f, catalogue.at("profiles"));
        if (!errors.empty())
            continue; // preset checks lean on a sound catalogue
        presets[f.name] = embedPresets(f, dataDir, profiles[f.name], catalogue);
    }
    if (!errors.empty()) {
        errors.print();
        return 1;
    }

    writeFile(outDir + "/DspUnitData.cpp",
        "namespace qoru::zelt::vx::brantor {\n" + array("DspUnitDataBrantorVXList", definitions["brantor-vx"])
            + "}\n\nnamespace qoru::zelt::vx::dravik {\n"
            + array("DspUnitDataDravikVXList", definitions["dravik-vx"]) + "}\n\nnamespace qoru::zelt::pw {\n"
            + array("DspUnitDataList", definitions["pw"]) + "}\n");
    writeFile(outDir + "/ProductProfileData.cpp",
        "namespace qoru::pp::vx {\nconst char* const PP_BrantorVX = " + literal(profiles["brantor-vx"].dump())
            + ";\nconst char* const PP_DravikVX = " + literal(profiles["dravik-vx"].dump()) + ";\n}\n");
    std::string body;
    for (const auto& [ns, family, list] : { std::tuple<const char*, const char*, const char*> {
                                                "brantor", "brantor-vx", "PresetDataBrantorVXList" },
             { "dravik", "dravik-vx", "PresetDataDravikVXList" } }) {
        body += std::string("namespace qoru::presets::vx::") + ns + " {\nconst char* const EmptyPreset = "
            + literal(presets[family].empty) + ";\n" + array(list, presets[family].factory) + "}\n\n";
    }
    writeFile(outDir + "/PresetData.cpp", body);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vael_embed_data <data-dir> <output-dir>\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "embed_data: " << e.what() << '\n';
        return 1;
    }
}
