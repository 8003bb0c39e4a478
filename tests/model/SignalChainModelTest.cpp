// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SignalChainModel.h"
#include "model/MutablePresetInfo.h"
#include "model/MutableSignalChainModel.h"
#include "model/NodeModelFactory.h"

#include "model/ZELTCache.h"

#include "PresetTestSupport.h"

#include "device_types/PresetNameVX.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace qoru::vael::model {
namespace {

using interface::Device;
using interface::PresetNameVX;
using testing::HasSubstr;
using json = nlohmann::json;

// The empty Brantor preset with every header field set to something other than its default.
json fullHeaderDocument()
{
    json doc = test::emptyBrantorDocument();
    // The whole info object is replaced, so every key the reader requires has to be listed. The
    // name is two fields of eight characters padded with spaces, the timestamp needs more than 32
    // bits, and the creation time is negative to show that the sign survives.
    doc["info"] = { { "displayName", "CRUNCH  LEAD    " }, { "product_id", "brantor-vx" },
        { "author", "Ada" }, { "timestamp", 1700000000123 }, { "created_at", -5 }, { "bpm", 97 },
        { "preset_id", "0f0e0d0c-0b0a-4908-8706-050403020100" }, { "source_id", "src" },
        { "is_factory_default", false } };
    // Entry 2 of the node array is the amp, the node that ampParameter reads from.
    doc["audioGraph"]["nodes"][2]["dspUnitParameters"]["gain"] = 0.75;
    return doc;
}

// Gives the live parameter of the amp node, which can be written even through a const preset. The
// result is null for an id the amp does not have.
std::shared_ptr<ParameterModelBase> ampParameter(const SignalChainModel& preset, const std::string& id)
{
    return preset.nodeModelChainer().ampNodeModel().parameters().forId(id).lock();
}

TEST(SignalChainModel, WritesAndReadsBackEveryField)
{
    // Reads the document, writes it, and reads the text again. Checking the second preset covers
    // both directions, since a field lost in either one would show up here.
    const SignalChainModel preset(fullHeaderDocument(), Device::BrantorVX);
    const std::string text = preset.serializeToString();
    const SignalChainModel back(json::parse(text), Device::BrantorVX);
    const PresetInfo& info = back.presetInfo();
    EXPECT_EQ(info.ampName(), "CRUNCH  LEAD    ");
    // The amp name keeps its padding and capitals, while the display name is derived from it:
    // single spaces, and capitals only at the start of each word.
    EXPECT_EQ(info.displayName(), "Crunch Lead");
    EXPECT_EQ(info.productId(), "brantor-vx");
    EXPECT_EQ(info.author(), "Ada");
    EXPECT_EQ(info.timestamp(), 1700000000123);
    EXPECT_EQ(info.createdAt(), -5);
    EXPECT_EQ(info.bpm(), 97);
    EXPECT_EQ(info.presetId(), "0f0e0d0c-0b0a-4908-8706-050403020100");
    EXPECT_EQ(info.sourceId(), "src");
    EXPECT_FALSE(info.isFactoryDefault());
    EXPECT_EQ(test::nodeIds(back.nodeModelChainer()), test::nodeIds(preset.nodeModelChainer()));
    EXPECT_TRUE(back.isEqual(preset, true));
    EXPECT_NEAR(ampParameter(back, "gain")->valueFloat(), 0.75f, 1e-6);
    // Writing the preset that was read back gives identical text, so repeated saves do not drift.
    EXPECT_EQ(back.serializeToString(), text);
    EXPECT_EQ(back.family(), Device::BrantorVX);
}

TEST(SignalChainModel, DefaultPresetWritesTheEmptyDocumentCompactAndSorted)
{
    // The exact text fixes the key order, the absence of whitespace, and the form of an empty
    // graph: two direct connections from preset to preset, one per index, and null instead of an
    // empty array for the nodes.
    EXPECT_EQ(SignalChainModel().serializeToString(),
        R"({"audioGraph":{"connections":[{"input":{"index":0,"nodeId":"preset"},"output":{"index":0,"nodeId":"preset"}},)"
        R"({"input":{"index":1,"nodeId":"preset"},"output":{"index":1,"nodeId":"preset"}}],"nodes":null},)"
        R"("info":{"author":"","bpm":0,"created_at":0,"displayName":"","is_factory_default":false,"preset_id":"",)"
        R"("product_id":"","source_id":"","timestamp":0},"nodeId":"preset","nodeType":"preset","numInputs":2,)"
        R"("numOutputs":2,"version":"1.1"})");
}

TEST(SignalChainModel, ReadingIsLenientWhereTheFormatAllows)
{
    json doc = fullHeaderDocument();
    // The tempo may be missing, unlike the author, whose absence is refused in the malformed
    // documents below. A newly built preset then has a tempo of 0.
    doc["info"].erase("bpm");
    // The version in the document is neither checked nor kept: 0.9 is accepted, and 1.1 is
    // written. Unknown keys are dropped in the same way.
    doc["version"] = "0.9";
    doc["unknownKey"] = { 1, 2 };
    doc["info"]["timestamp"] = 12.9; // any number; the fraction is cut
    const SignalChainModel preset(doc, Device::BrantorVX);
    EXPECT_EQ(preset.presetInfo().bpm(), 0);
    EXPECT_EQ(preset.presetInfo().timestamp(), 12);
    const json written = json::parse(preset.serializeToString());
    EXPECT_EQ(written["info"]["bpm"], 0);
    EXPECT_EQ(written["version"], "1.1");
    EXPECT_FALSE(written.contains("unknownKey"));

    // Read into a preset that has a tempo, a document without one keeps it.
    SignalChainModel withTempo(fullHeaderDocument(), Device::BrantorVX);
    // Deserializing into an existing preset replaces only what the document has in the case of the
    // tempo, so 97 stays, where the new preset above got 0.
    withTempo.deserialize(doc, Device::BrantorVX);
    EXPECT_EQ(withTempo.presetInfo().bpm(), 97);
}

TEST(SignalChainModel, NonAsciiIsWrittenAsUtf8AndInvalidUtf8IsRefused)
{
    json doc = fullHeaderDocument();
    doc["info"]["author"] = "J\xC3\xBCrgen";
    EXPECT_THAT(SignalChainModel(doc, Device::BrantorVX).serializeToString(), HasSubstr("\"J\xC3\xBCrgen\""));
    // The byte FF cannot occur in UTF-8. The JSON value stores it without checking, so building
    // the preset succeeds and the error appears only when the text is written.
    doc["info"]["author"] = "bad \xFF";
    const SignalChainModel bad(doc, Device::BrantorVX);
    EXPECT_THROW(bad.serializeToString(), json::type_error);
}

// Documents that must be refused. Each read goes into a preset that already holds a different
// one, which must come out of the failure unchanged.
struct BadDocument {
    const char* name;
    // Damages a valid document in place, so each case has one fault and the rest of the document
    // cannot be the cause of the failure.
    std::function<void(json& doc)> spoil;
    // Only a part of the exception text has to match.
    const char* message;
};

class MalformedDocument : public testing::TestWithParam<BadDocument> { };

TEST_P(MalformedDocument, FailsAndChangesNothing)
{
    // The preset starts as the other family with another name and other contents, so a header,
    // graph or family taken over before the failure would show in the comparison.
    SignalChainModel preset(test::emptyDravikDocument(), Device::DravikVX);
    const std::string before = preset.serializeToString();
    json doc = fullHeaderDocument();
    GetParam().spoil(doc);
    try {
        preset.deserialize(doc, Device::BrantorVX);
        // Unlike ADD_FAILURE, this leaves the test at once, so the comparisons below do not run
        // after a read that wrongly succeeded.
        FAIL() << "read without error";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    EXPECT_EQ(preset.serializeToString(), before);
    EXPECT_EQ(preset.family(), Device::DravikVX);
}

// The cases go from the outer structure through single header fields to the graph and its
// parameters. Numbers are checked for range as well as type: 18446744073709551615 is 2^64 - 1,
// more than a signed 64-bit integer can hold, and 1e300 is far beyond any integer type. A number
// is not accepted as a boolean.
INSTANTIATE_TEST_SUITE_P(SignalChainModel, MalformedDocument,
    testing::Values(BadDocument { "NotAnObject", [](json& d) { d = json::array(); }, "not a JSON object" },
        BadDocument { "NoInfo", [](json& d) { d.erase("info"); }, "missing \"info\"" },
        BadDocument { "NoAudioGraph", [](json& d) { d.erase("audioGraph"); }, "missing \"audioGraph\"" },
        BadDocument { "OlderSeriesProduct", [](json& d) { d["info"]["product_id"] = "brantor-pw"; },
            "No support for non VX preset names!" },
        BadDocument { "NoAuthor", [](json& d) { d["info"].erase("author"); }, "missing \"author\"" },
        BadDocument { "NameNotAString", [](json& d) { d["info"]["displayName"] = 3; },
            "\"displayName\" is not a string" },
        BadDocument { "TimestampAsText", [](json& d) { d["info"]["timestamp"] = "now"; },
            "\"timestamp\" is not a number" },
        BadDocument { "TimestampBeyondRange", [](json& d) { d["info"]["created_at"] = 1e300; },
            "\"created_at\" is out of range" },
        BadDocument { "HugeUnsignedTempo", [](json& d) { d["info"]["bpm"] = 18446744073709551615u; },
            "\"bpm\" is out of range" },
        BadDocument { "FactoryFlagAsNumber", [](json& d) { d["info"]["is_factory_default"] = 1; },
            "\"is_factory_default\" is not a boolean" },
        // The header reads fine here; the graph fails after it.
        BadDocument { "BrokenGraph",
            [](json& d) { d["audioGraph"]["connections"] = test::chainConnections({ "ghost" }); },
            "unknown node" },
        BadDocument { "ParameterOfTheWrongType",
            [](json& d) { d["audioGraph"]["nodes"][2]["dspUnitParameters"]["gain"] = "loud"; }, "number" }),
    [](const testing::TestParamInfo<BadDocument>& p) { return std::string(p.param.name); });

TEST(SignalChainModel, EmptyPresetsAreRecognisedByNameAndUnits)
{
    struct Family {
        json document;
        Device family;
        const SignalChainModel& empty;
    };
    // Both families go through the same checks, each compared with its own built-in empty preset.
    for (const Family& f :
        { Family { test::emptyBrantorDocument(), Device::BrantorVX, SignalChainModel::emptyBrantorVX() },
            Family { test::emptyDravikDocument(), Device::DravikVX, SignalChainModel::emptyDravikVX() } }) {
        EXPECT_TRUE(f.empty.isEmpty());
        EXPECT_EQ(f.empty.presetInfo().ampName(), "EMPTY           ");
        const SignalChainModel read(f.document, f.family);
        EXPECT_TRUE(read.isEmpty());
        // A deep copy has no family and decides by the product id.
        const SignalChainModel copy = read.copy();
        EXPECT_EQ(copy.family(), Device::Unrecognized);
        EXPECT_TRUE(copy.isEmpty());

        json changedValue = f.document;
        changedValue["audioGraph"]["nodes"][2]["dspUnitParameters"]["bass"] = 0.9;
        EXPECT_TRUE(SignalChainModel(changedValue, f.family).isEmpty()) << "values do not matter";

        json renamed = f.document;
        // The new name has the same padded width of sixteen characters, so the text alone makes
        // the difference.
        renamed["info"]["displayName"] = "EMPTIER         ";
        EXPECT_FALSE(SignalChainModel(renamed, f.family).isEmpty());

        json changedUnit = f.document;
        changedUnit["audioGraph"]["nodes"][0]["TalsenId"] = "ZELT_AmberDrive";
        // The stored parameters belong to the previous unit, so they are removed along with its
        // id.
        changedUnit["audioGraph"]["nodes"][0]["dspUnitParameters"] = json::object();
        EXPECT_FALSE(SignalChainModel(changedUnit, f.family).isEmpty());
    }
    // A default preset has no name and no nodes, which does not count as empty: the name and the
    // units of an empty preset must be there.
    EXPECT_FALSE(SignalChainModel().isEmpty());
}

TEST(SignalChainModel, EqualityComparesNamesUnitsAndOptionallyValues)
{
    const SignalChainModel a(test::emptyBrantorDocument(), Device::BrantorVX);
    const SignalChainModel b = a.copy();
    const double gain = ampParameter(a, "gain")->normalizedValue();
    // A difference of 0.000001 still counts as equal and one of 0.0001 does not, so the comparison
    // uses a tolerance that lies between them. With the flag false, values are ignored altogether.
    ampParameter(b, "gain")->normalizedValue(gain + 0.000001);
    EXPECT_TRUE(a.isEqual(b, true));
    ampParameter(b, "gain")->normalizedValue(gain + 0.0001);
    EXPECT_FALSE(a.isEqual(b, true));
    EXPECT_TRUE(a.isEqual(b, false));

    json renamedIds = test::emptyBrantorDocument();
    // Node ids are not part of equality. Renaming them means rebuilding the connections as well,
    // because a connection to an id without a node is refused when the document is read.
    for (auto& node : renamedIds["audioGraph"]["nodes"]) {
        node["nodeId"] = node["nodeId"].get<std::string>() + "2";
    }
    renamedIds["audioGraph"]["connections"]
        = test::chainConnections({ "stomp2", "mod2", "amp2", "delay2", "reverb2" });
    EXPECT_TRUE(a.isEqual(SignalChainModel(renamedIds, Device::BrantorVX), true));
}

TEST(SignalChainModel, OrdinaryCopiesShareValuesDeepCopiesDoNot)
{
    const SignalChainModel original(test::emptyBrantorDocument(), Device::BrantorVX);
    const SignalChainModel shared = original;
    const SignalChainModel deep = original.copy();
    // Read before the original changes, so the last value comparison can show that the deep copy
    // stayed behind.
    const float before = ampParameter(deep, "gain")->valueFloat();
    ampParameter(original, "gain")->normalizedValue(1.0);
    EXPECT_FLOAT_EQ(ampParameter(shared, "gain")->valueFloat(), ampParameter(original, "gain")->valueFloat());
    EXPECT_FLOAT_EQ(ampParameter(deep, "gain")->valueFloat(), before);
    EXPECT_EQ(deep.presetInfo().ampName(), original.presetInfo().ampName());
}

TEST(PresetInfo, CopiesOwnTheirNameAndCopyTheAbsenceOfOne)
{
    MutablePresetInfo named;
    named.presetName(PresetNameVX::fromAmpName("MY      PRESET  ", true));
    named.bpm(120);
    PresetInfo copy(named);
    // Renaming the source after the copy was made shows that the copy has a name object of its
    // own.
    named.presetName(PresetNameVX::fromAmpName("OTHER   NAME    ", true));
    EXPECT_EQ(copy.displayName(), "My Preset");
    EXPECT_EQ(copy.bpm(), 120);
    // The amp name splits into two fields of eight characters, "MY" and "PRESET" with their
    // padding.
    EXPECT_EQ(copy.presetName().numberOfFields(), 2);

    // Assigning a preset info without a name must remove the old one. The name can still be asked
    // for afterwards and gives empty text, so callers need hasName to tell the two apart.
    copy = PresetInfo();
    EXPECT_FALSE(copy.hasName());
    EXPECT_EQ(copy.displayName(), "");
    EXPECT_EQ(copy.presetName().ampName(), "");
    EXPECT_EQ(copy.bpm(), 0);
}

TEST(MutableSignalChainModel, EditsInPlaceAndStartsWithoutAFamily)
{
    const SignalChainModel source(test::emptyBrantorDocument(), Device::BrantorVX);
    MutableSignalChainModel writable(source);
    // The family is not taken over from the source, although the source was read as a Brantor
    // preset.
    EXPECT_EQ(writable.family(), Device::Unrecognized);
    // The new node gets the id of the one it replaces, so connections that refer to "stomp" still
    // find a node.
    writable.mutableNodeModelChainer().replaceNode(
        "stomp", NodeModelFactory::instance().create("ZELT_AmberDrive", Device::BrantorVX, "stomp"));
    // The info is edited as a separate copy and takes effect only when it is set back.
    MutablePresetInfo info(writable.presetInfo());
    info.presetName(PresetNameVX::fromAmpName("NEW     ONE     ", true));
    writable.presetInfo(info);
    EXPECT_EQ(writable.presetInfo().displayName(), "New One");
    EXPECT_EQ(writable.nodeModelChainer().nodeModelForId("stomp").talsenId(), "ZELT_AmberDrive");
    // Replacing a node in the writable preset leaves the source with its own, so the two do not
    // share the chain itself.
    EXPECT_EQ(source.nodeModelChainer().nodeModelForId("stomp").talsenId(), kZELTPassthruTalsenID);
    EXPECT_EQ(source.presetInfo().displayName(), "Empty");
}

} // namespace
} // namespace qoru::vael::model
