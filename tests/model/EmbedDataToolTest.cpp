// SPDX-License-Identifier: GPL-3.0-or-later
// The build-time embedder must refuse broken device data with a message that names the fault.
// Each case copies the real data, breaks one rule and runs the tool on the copy.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using ojson = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Runs the embedding tool as a separate process and checks its exit status, its output and the
// files it leaves. The shipped documents are parsed once per suite; each fault case edits its own
// copy through look-up helpers that return references into that copy. The copy is then written to
// a folder named after the case, where the tool reads it and the test later looks for generated
// sources. A case passes only if the tool fails, gives the expected message and leaves no
// DspUnitData.cpp.
struct Data {
    ojson catalogue, brantor, dravik;
};

// A file that cannot be opened gives an empty stream, on which parse throws, so a wrong data path
// stops the suite's set-up. The ordered JSON type keeps the keys in file order when the data is
// written out again.
ojson load(const fs::path& path)
{
    std::ifstream in(path);
    return ojson::parse(in);
}

// The result refers into d, so assigning through it changes the document. An unknown id throws, so
// a fault entry that no longer matches the data fails instead of running the tool on unbroken
// data.
ojson& unit(Data& d, const std::string& id)
{
    for (auto& u : d.catalogue["units"])
        if (u["id"] == id)
            return u;
    throw std::runtime_error("no unit " + id);
}

ojson& parameter(ojson& u, const std::string& cid)
{
    for (auto& p : u["parameters"])
        if (p["controlId"] == cid)
            return p;
    throw std::runtime_error("no parameter " + cid);
}

// The slot is matched against "nodeId", the place in the chain, and not against the unit that sits
// there.
ojson& presetNode(ojson& preset, const std::string& slot)
{
    for (auto& n : preset["audioGraph"]["nodes"])
        if (n["nodeId"] == slot)
            return n;
    throw std::runtime_error("no node " + slot);
}

// The status is the raw result of pclose, or -1 if the tool could not be started; the tests only
// tell zero from non-zero.
struct ToolRun {
    int status;
    std::string output;
};

// Writes the data into a fresh folder and runs the tool on it.
ToolRun embed(const std::string& name, const Data& d, const std::string& rawCatalogue = {})
{
    // The name alone decides the folder, and the tests rebuild this path to inspect "out". Two
    // cases with the same name would wipe each other's files.
    const fs::path dir = fs::path(testing::TempDir()) / ("embed_data_" + name);
    // Output left by an earlier run would otherwise satisfy, or break, the checks on which files
    // exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "presets");
    fs::create_directories(dir / "out");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the tool starts. A non-empty rawCatalogue replaces the catalogue text, which lets a test
    // write something that is not JSON.
    std::ofstream(dir / "catalogue.json") << (rawCatalogue.empty() ? d.catalogue.dump(1) : rawCatalogue);
    std::ofstream(dir / "presets" / "brantor-vx.json") << d.brantor.dump(1);
    std::ofstream(dir / "presets" / "dravik-vx.json") << d.dravik.dump(1);
    // The quotes keep paths with spaces whole in the shell, and 2>&1 brings error messages into
    // the captured output.
    const std::string command = std::string("\"") + VAEL_EMBED_DATA_TOOL + "\" \"" + dir.string() + "\" \""
        + (dir / "out").string() + "\" 2>&1";
    ToolRun run { -1, {} };
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    // Reading goes on until the tool closes its output, so it cannot stall on a full pipe while
    // pclose waits for it.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

class EmbedData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path data = VAEL_DATA_DIR;
        pristine_ = new Data { load(data / "catalogue.json"), load(data / "presets" / "brantor-vx.json"),
            load(data / "presets" / "dravik-vx.json") };
    }
    static void TearDownTestSuite()
    {
        delete pristine_;
        pristine_ = nullptr;
    }
    // Belongs to the suite's set-up and tear-down. EmbedDataRefuses inherits both, so the data is
    // loaded afresh for that suite after being freed for this one. Tests must copy it before
    // changing anything.
    static Data* pristine_;
};

Data* EmbedData::pristine_ = nullptr;

TEST_F(EmbedData, ShippedDataPassesAndWritesTheSources)
{
    const ToolRun run = embed("pristine", *pristine_);
    EXPECT_EQ(run.status, 0) << run.output;
    const fs::path out = fs::path(testing::TempDir()) / "embed_data_pristine" / "out";
    for (const char* file : { "DspUnitData.cpp", "ProductProfileData.cpp", "PresetData.cpp" })
        EXPECT_TRUE(fs::exists(out / file)) << file;
}

// The name serves as test name and folder name, so it must be unique and made of letters, digits
// and underscores. The message is a part of the tool's output, not the whole of it.
struct Fault {
    const char* name;
    std::function<void(Data&)> breakIt;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would print the
// bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os)
{
    *os << fault.name;
}

class EmbedDataRefuses : public EmbedData, public testing::WithParamInterface<Fault> { };

TEST_P(EmbedDataRefuses, WithAMessageNamingTheFault)
{
    Data d = *pristine_;
    GetParam().breakIt(d);
    const ToolRun run = embed(GetParam().name, d);
    EXPECT_NE(run.status, 0);
    // The status alone is not enough: an edit that trips a different rule would also be refused,
    // and only the text shows that the intended one was hit.
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    const fs::path out
        = fs::path(testing::TempDir()) / ("embed_data_" + std::string(GetParam().name)) / "out";
    EXPECT_FALSE(fs::exists(out / "DspUnitData.cpp")) << "nothing is written for broken data";
}

// The expected counts follow from the edits. Taking one stomp unit out of the offer turns 12 into
// 11, relabelling one unit as a delay turns 3 into 4, and erasing the last preset turns 86 into
// 85. A change to the shipped data that shifts these numbers needs the messages here adjusted.
const Fault kFaults[] = {
    { "DefaultOutOfRange", [](Data& d) { parameter(unit(d, "ZELT_AmberDrive"), "drive")["default"] = 1.5; },
        "ZELT_AmberDrive: parameter drive: default 1.5 outside [0, 1]" },
    { "DuplicateId", [](Data& d) { unit(d, "ZELT_GlassBoost")["id"] = "ZELT_AmberDrive"; },
        "id is used twice" },
    { "PassThroughMissing", [](Data& d) { unit(d, "ZELT_Passthru")["lists"].erase("dravik-vx"); },
        "ZELT_Passthru is missing from the dravik-vx list" },
    { "FormatWithoutFloatConversion",
        [](Data& d) { parameter(unit(d, "ZELT_TapeEcho"), "time")["format"] = "%s ms"; },
        "is not one floating conversion" },
    { "UnknownTaper", [](Data& d) { parameter(unit(d, "ZELT_Cadence"), "gain")["taper"] = "t55"; },
        "taper \"t55\" is unknown" },
    { "ListDefaultNotAnItem",
        [](Data& d) { parameter(unit(d, "ZELT_FuzzBloom"), "voicing")["default"] = "diode"; },
        "default \"diode\" is not one of the items" },
    { "TooManyVXParameters",
        [](Data& d) {
            // Copies the longer parameter list this unit has under "pw" over its "brantor-vx" one,
            // giving 9 parameters where 6 are allowed.
            auto& u = unit(d, "ZELT_Ironvale");
            u["lists"]["brantor-vx"]["parameters"] = u["lists"]["pw"]["parameters"];
        },
        "9 parameters, at most 6" },
    { "BrantorUnitOutsideTheOlderList", [](Data& d) { unit(d, "ZELT_TapeEcho")["lists"].erase("pw"); },
        "1 units missing from the older list, expected 0" },
    { "WrongSubcategoryCount", [](Data& d) { unit(d, "ZELT_SpringTank")["subcategory"]["vx"] = "delay"; },
        "4 delay units, expected 3" },
    { "ProfileCountWrong", [](Data& d) { unit(d, "ZELT_GlassBoost")["offer"].erase("brantor-vx"); },
        "category stomp offers 11 units, expected 12" },
    { "OfferedUnitWithoutDesign", [](Data& d) { unit(d, "ZELT_TapeEcho").erase("design"); },
        "ZELT_TapeEcho is offered but has no design" },
    { "KnobArrangementTooSmall",
        [](Data& d) { unit(d, "ZELT_FiveBand")["design"]["knobs"]["layouts"] = { "oneRowOfTwo" }; },
        "no knob arrangement holds its 6 knobs" },
    { "PresetUnitNotOffered",
        [](Data& d) { presetNode(d.brantor["factoryPresets"][3], "stomp")["TalsenId"] = "ZELT_LevelTrim"; },
        "ZELT_LevelTrim is not offered for this slot" },
    { "PresetValueOutOfRange",
        [](Data& d) { presetNode(d.dravik["factoryPresets"][0], "amp")["dspUnitParameters"]["gain"] = 7; },
        "gain = 7 is outside" },
    { "PresetMissingAValue",
        [](Data& d) {
            // The node keeps its unit, so the unit still asks for the value that is now gone.
            presetNode(d.brantor["factoryPresets"][0], "amp")["dspUnitParameters"].erase("presence");
        },
        "no value for presence" },
    { "PresetTooLarge",
        [](Data& d) { d.brantor["factoryPresets"][5]["info"]["padding"] = std::string(1500, 'x'); },
        "that leave room in a 4000-byte envelope" },
    { "PresetCount", [](Data& d) { d.dravik["factoryPresets"].erase(d.dravik["factoryPresets"].size() - 1); },
        "85 factory presets, expected 86" },
    { "PresetNameTooLong",
        [](Data& d) { d.brantor["factoryPresets"][1]["info"]["displayName"] = "SEVENTEEN CHARS!!"; },
        "is not 16 upper-case ASCII characters" },
    { "BrokenChain",
        [](Data& d) {
            // Only one end of the first connection moves, which is enough to break the run from
            // slot to slot.
            d.dravik["factoryPresets"][2]["audioGraph"]["connections"][0]["output"]["nodeId"] = "amp";
        },
        "connections do not run preset -> stomp -> mod -> amp -> eq -> delay -> preset" },
};

INSTANTIATE_TEST_SUITE_P(Faults, EmbedDataRefuses, testing::ValuesIn(kFaults),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EmbedData, CatalogueThatIsNotJsonIsRefused)
{
    // The array is never closed, so parsing fails; the preset files beside it stay valid, leaving
    // the catalogue as the only fault.
    const ToolRun run = embed("not_json", *pristine_, "{\"units\": [");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("not valid JSON"), std::string::npos) << run.output;
}

} // namespace
