// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodeModelChainer.h"
#include "model/NodeModelFactory.h"

#include "model/ZELTCache.h"

#include "PresetTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace qoru::vael::model {
namespace {

using interface::Device;
using test::chainConnections;
using test::hop;
using test::nodeIds;
using testing::ElementsAre;
using testing::HasSubstr;
using json = nlohmann::json;

// Tests the node chain, the factory that builds its nodes, and the sharing of parameters between
// node copies. A chain is read from a graph of nodes and connections, where the order follows the
// hops that start and end at the "preset" end point; further tests spoil such graphs, edit chains
// by position or id, and switch bypasses. The factory is one instance for the process, so entries
// built by one test are still there for the next, and a test that expects nothing built needs a
// unit that the others do not touch.
const std::vector<std::string> kBrantorOrder { "stomp", "mod", "amp", "delay", "reverb" };
const std::vector<std::string> kDravikOrder { "stomp", "mod", "amp", "eq", "delay" };

NodeModelChainer readGraph(const json& graph, Device family)
{
    NodeModelChainer chain;
    chain.deserialize(graph, family);
    return chain;
}

// The index-0 hops of written connections, as "from>to".
std::vector<std::string> writtenHops(const json& connections)
{
    std::vector<std::string> hops;
    for (const json& c : connections) {
        // A hop is written as more than one connection: five nodes make six hops but twelve
        // connections. Taking index 0 alone lists a hop once. The "input" end is where the hop
        // comes from, the "output" end where it goes.
        if (c["input"]["index"] == 0) {
            EXPECT_EQ(c["output"]["index"], 0);
            hops.push_back(
                c["input"]["nodeId"].get<std::string>() + ">" + c["output"]["nodeId"].get<std::string>());
        }
    }
    return hops;
}

TEST(NodeModelChainer, EmptyPresetsReadInChainOrderAndWriteTwelveForwardConnections)
{
    struct Case {
        json document;
        Device family;
        std::vector<std::string> order;
    };
    for (const Case& c : { Case { test::emptyBrantorDocument(), Device::BrantorVX, kBrantorOrder },
             Case { test::emptyDravikDocument(), Device::DravikVX, kDravikOrder } }) {
        const NodeModelChainer chain = readGraph(c.document["audioGraph"], c.family);
        EXPECT_EQ(nodeIds(chain), c.order);

        json written = json::object();
        chain.serialize(written);
        ASSERT_EQ(written["connections"].size(), 12u);
        std::vector<std::string> expected;
        // Builds the expected hops by walking the order with "preset" at both ends: preset>stomp,
        // stomp>mod and so on, up to reverb>preset for Brantor.
        std::string previous = "preset";
        for (const std::string& id : c.order) {
            expected.push_back(previous + ">" + id);
            previous = id;
        }
        expected.push_back(previous + ">preset");
        EXPECT_EQ(writtenHops(written["connections"]), expected);
        EXPECT_EQ(readGraph(written, c.family).size(), c.order.size());
    }
}

// The order comes from the hops alone: the same graph with its connections listed backwards or
// shuffled, and its nodes in another order, reads the same chain.
TEST(NodeModelChainer, ConnectionOrderDoesNotChangeTheChain)
{
    const json document = test::emptyBrantorDocument();
    json graph = document["audioGraph"];
    std::vector<json> variants;
    json backwards = graph;
    std::reverse(backwards["connections"].begin(), backwards["connections"].end());
    variants.push_back(backwards);
    json interleaved = graph; // odd hops first, then even ones
    json reordered = json::array();
    // Takes positions 1, 3, 5 and so on, then 0, 2, 4, so connections that were neighbours end up
    // far apart.
    for (std::size_t start : { 1u, 0u }) {
        for (std::size_t i = start; i < graph["connections"].size(); i += 2) {
            reordered.push_back(graph["connections"][i]);
        }
    }
    interleaved["connections"] = reordered;
    // Node order is reversed as well, so a reader that took the chain from the "nodes" array would
    // fail here.
    std::reverse(interleaved["nodes"].begin(), interleaved["nodes"].end());
    variants.push_back(interleaved);
    for (const json& variant : variants) {
        EXPECT_EQ(nodeIds(readGraph(variant, Device::BrantorVX)), kBrantorOrder)
            << variant["connections"].dump();
    }
}

TEST(NodeModelChainer, EmptyChainWritesNullNodesAndOneHopThatReadsBack)
{
    NodeModelChainer empty;
    json written = json::object();
    empty.serialize(written);
    // Null is what an empty chain writes for "nodes", so the reader has to accept it as no nodes,
    // while a string in the same place is refused further down.
    EXPECT_TRUE(written["nodes"].is_null());
    EXPECT_EQ(written["connections"], hop("preset", "preset"));
    EXPECT_EQ(readGraph(written, Device::BrantorVX).size(), 0u);
}

// Graphs that cannot be resolved into one chain: each read ends with a clear error and leaves the
// chain it was read into as it was.
struct BadGraph {
    const char* name;
    // Edits a copy of a readable graph in place, so a case differs from a good graph only by what
    // it spoils.
    std::function<void(json& graph)> spoil;
    // Matched as a substring of the exception text, which leaves the wording around it free.
    const char* message;
};

class MalformedGraph : public testing::TestWithParam<BadGraph> { };

TEST_P(MalformedGraph, FailsWithoutTouchingTheChain)
{
    const json document = test::emptyBrantorDocument();
    // The chain already holds a good graph when the bad one is read into it. A reader that cleared
    // or filled it before finding the error would change the order checked at the end.
    NodeModelChainer chain = readGraph(document["audioGraph"], Device::BrantorVX);
    json graph = document["audioGraph"];
    GetParam().spoil(graph);
    try {
        chain.deserialize(graph, Device::BrantorVX);
        FAIL() << "read without error: " << graph["connections"].dump();
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    EXPECT_EQ(nodeIds(chain), kBrantorOrder);
}

INSTANTIATE_TEST_SUITE_P(NodeModelChainer, MalformedGraph,
    testing::Values(BadGraph { "CycleNotReachedFromThePreset",
                        [](json& g) {
                            // The connections give a chain through stomp alone, with mod and amp
                            // feeding each other beside it. Following the hops from the preset
                            // never meets that loop, so the leftover hops have to be noticed, not
                            // dropped.
                            g["connections"] = chainConnections({ "stomp" });
                            for (const auto& c : hop("mod", "amp"))
                                g["connections"].push_back(c);
                            for (const auto& c : hop("amp", "mod"))
                                g["connections"].push_back(c);
                        },
                        "do not form a chain" },
        BadGraph { "HopFromANodeNothingReaches",
            [](json& g) {
                // Here the stray hop is no loop: delay leads to reverb, but nothing leads to
                // delay.
                g["connections"] = chainConnections({ "stomp", "mod" });
                for (const auto& c : hop("delay", "reverb"))
                    g["connections"].push_back(c);
            },
            "do not form a chain" },
        BadGraph { "HopFromAnUnknownNode",
            [](json& g) {
                // The unknown id is the source of an added hop here and a member of the chain
                // itself in the next case; both must be reported by name.
                for (const auto& c : hop("ghost", "stomp"))
                    g["connections"].push_back(c);
            },
            "unknown node \"ghost\"" },
        BadGraph { "HopToAnUnknownNode",
            [](json& g) {
                g["connections"] = chainConnections({ "stomp", "ghost" });
            },
            "unknown node \"ghost\"" },
        BadGraph { "MissingConnections", [](json& g) { g.erase("connections"); }, "connections" },
        BadGraph { "MissingNodes", [](json& g) { g.erase("nodes"); }, "nodes" },
        BadGraph { "NodesNotAnArray", [](json& g) { g["nodes"] = "stomp"; }, "\"nodes\" is not an array" },
        BadGraph { "IndexNotAnInteger", [](json& g) { g["connections"][0]["input"]["index"] = 0.5; },
            "index is not an integer" },
        BadGraph { "MissingOutput", [](json& g) { g["connections"][0].erase("output"); }, "output" },
        BadGraph {
            "NodeIdNotAString", [](json& g) { g["connections"][2]["output"]["nodeId"] = 7; }, "string" },
        BadGraph { "NodeWithoutUnit", [](json& g) { g["nodes"][0].erase("TalsenId"); }, "TalsenId" },
        BadGraph { "NodeWithoutParameterValues", [](json& g) { g["nodes"][2].erase("dspUnitParameters"); },
            "ParameterOwner deserialize error for dsp parameters" }),
    [](const testing::TestParamInfo<BadGraph>& p) { return std::string(p.param.name); });

// A chain of four pass-through nodes named A to D.
NodeModelChainer abcd()
{
    NodeModelChainer chain;
    for (const char* id : { "A", "B", "C", "D" }) {
        // The nodes are alike except for their ids, so the order of ids is all that the editing
        // tests have to look at.
        chain.pushBack(NodeModelFactory::instance().create(kZELTPassthruTalsenID, Device::BrantorVX, id));
    }
    return chain;
}

TEST(NodeModelChainer, MoveLandsInFrontOfTheTargetPosition)
{
    struct Case {
        std::size_t from, to;
        std::vector<std::string> order;
    };
    // The target counts positions before the node is taken out. Moving 0 to 2 puts A in front of
    // C, giving B A C D, and a target of 4, the size of the chain, means the end.
    for (const Case& c : { Case { 0, 2, { "B", "A", "C", "D" } }, Case { 3, 0, { "D", "A", "B", "C" } },
             Case { 0, 4, { "B", "C", "D", "A" } }, Case { 2, 2, { "A", "B", "C", "D" } } }) {
        NodeModelChainer chain = abcd();
        chain.move(c.from, c.to);
        EXPECT_EQ(nodeIds(chain), c.order) << c.from << " -> " << c.to;
    }
    NodeModelChainer chain = abcd();
    // A target may equal the size but not exceed it, so 5 is refused. A source must be an existing
    // node, so 4 is refused.
    for (auto [from, to] : { std::pair<std::size_t, std::size_t> { 0, 5 }, { 4, 0 } }) {
        EXPECT_THROW(
            {
                try {
                    // The inner catch checks the message and rethrows, so that EXPECT_THROW still
                    // sees the exception and also fails if none comes.
                    chain.move(from, to);
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "NodeModelChainer::move out of bounds");
                    throw;
                }
            },
            std::runtime_error);
    }
    EXPECT_EQ(nodeIds(chain), (std::vector<std::string> { "A", "B", "C", "D" }));
}

TEST(NodeModelChainer, EditsByNodeId)
{
    NodeModelChainer chain = abcd();
    const NodeModel x = NodeModelFactory::instance().create(kZELTPassthruTalsenID, Device::BrantorVX, "X");
    chain.insertBefore("A", x);
    chain.insertAfter("D", x);
    // At this point the chain is X A B C D X, so position 2 lies between A and B.
    chain.insert(2, x);
    EXPECT_EQ(nodeIds(chain), (std::vector<std::string> { "X", "A", "X", "B", "C", "D", "X" }));
    // Ids need not be unique in a chain. Only the first match is deleted, and the two later X
    // nodes stay.
    chain.deleteNode("X");
    EXPECT_EQ(nodeIds(chain), (std::vector<std::string> { "A", "X", "B", "C", "D", "X" }));

    // Unknown ids: the lookups and inserts fail, replace and delete change nothing.
    const auto before = nodeIds(chain);
    chain.replaceNode("nope", x);
    chain.deleteNode("nope");
    EXPECT_EQ(nodeIds(chain), before);
    EXPECT_THROW(chain.insertBefore("nope", x), std::runtime_error);
    EXPECT_THROW(chain.insertAfter("nope", x), std::runtime_error);
    EXPECT_THROW(chain.insert(chain.size() + 1, x), std::runtime_error);
    EXPECT_THROW(chain.nodeModelForId("nope"), std::runtime_error);
    EXPECT_THROW(chain.nodeModelForIndex(chain.size()), std::runtime_error);
    EXPECT_EQ(nodeIds(chain), before);

    // Without an amplifier node everything is before the amplifier.
    EXPECT_THROW(chain.ampNodeModel(), std::runtime_error);
    EXPECT_EQ(chain.preAmpChain().size(), chain.size());
    EXPECT_TRUE(chain.postAmpChain().empty());
}

TEST(NodeModelChainer, BypassNeedsABypassParameter)
{
    NodeModelChainer chain = readGraph(test::emptyBrantorDocument()["audioGraph"], Device::BrantorVX);
    // Puts in a unit that has a bypass parameter. The mod node stays a pass-through and serves
    // below as one without.
    chain.replaceNode(
        "stomp", NodeModelFactory::instance().create("ZELT_AmberDrive", Device::BrantorVX, "stomp"));
    ASSERT_TRUE(chain.nodeModelForId("stomp").hasBypass());
    chain.bypassNode("stomp", true);
    EXPECT_TRUE(chain.nodeModelForId("stomp").isBypassed());
    chain.clearAllBypass();
    EXPECT_FALSE(chain.nodeModelForId("stomp").isBypassed());
    // The explicit size_t selects the overload that takes a position instead of a node id.
    chain.bypassNode(std::size_t { 0 }, true);
    EXPECT_TRUE(chain.nodeModelForIndex(0).isBypassed());

    // The amp node exists but has no bypass, and the error still reads "node not found". A
    // position past the end has a message of its own.
    EXPECT_FALSE(chain.ampNodeModel().hasBypass());
    try {
        chain.bypassNode("amp", true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NodeModelChainer::bypassNode node not found");
    }
    EXPECT_THROW(chain.bypassNode(std::size_t { 1 }, true), std::runtime_error); // pass-through
    try {
        chain.bypassNode(chain.size(), true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NodeModelChainer::bypassNode node out of bounds");
    }
    // Neither half contains the amplifier node itself.
    EXPECT_THAT(nodeIds(chain.preAmpChain()), ElementsAre("stomp", "mod"));
    EXPECT_THAT(nodeIds(chain.postAmpChain()), ElementsAre("delay", "reverb"));
}

TEST(NodeModel, CopiesShareParametersUntilGivenTheirOwn)
{
    const NodeModel original
        = NodeModelFactory::instance().create("ZELT_TapeEcho", Device::BrantorVX, "delay");
    ASSERT_TRUE(original.hasTap());
    EXPECT_FALSE(original.tapParameter().empty());
    EXPECT_FLOAT_EQ(original.tapTimeBPM(), 120.0f);
    // Copying a node copies its references to the parameters, not the parameters. Only
    // replaceParametersWithCopies() separates a copy from the others.
    NodeModel shared = original;
    NodeModel own = original;
    own.replaceParametersWithCopies();

    // The lookup returns a weak pointer to the shared parameter, so the value can be changed even
    // through a const node. The change to 200 reaches the plain copy, while the separated one
    // stays at 120.
    const auto tap = original.parameters().forId("tapTimeBPM").lock();
    tap->value(200.0f);
    EXPECT_FLOAT_EQ(shared.tapTimeBPM(), 200.0f);
    EXPECT_FLOAT_EQ(own.tapTimeBPM(), 120.0f);
    EXPECT_EQ(own.parameters().forId("tapTimeBPM").lock()->nodeId(), "delay");
}

TEST(NodeModelFactory, BuildsEntriesOnDemand)
{
    auto& factory = NodeModelFactory::instance();
    // A Dravik unit the older series lacks takes its parameters from its own definition.
    const char* unit = "ZELT_BassContour";
    // parameter() only looks an entry up, while fetchParameterList() below builds it when needed.
    // This line holds only as long as nothing earlier in the process has built this unit for
    // DravikVX.
    EXPECT_TRUE(factory.parameter(unit, "level", Device::DravikVX).expired()) << "nothing built yet";
    const auto list = factory.fetchParameterList(unit, Device::DravikVX);
    ASSERT_FALSE(list.empty());
    const std::string control = list.back()->controlId();
    const auto prototype = factory.parameter(unit, control, Device::DravikVX).lock();
    ASSERT_TRUE(prototype);
    // Compares pointers: both calls must hand out the same prototype object, not equal ones.
    EXPECT_EQ(prototype, list.back());
    EXPECT_TRUE(factory.fetchParameterList(unit, Device::BrantorPW).empty());
    // Copies are new objects; the prototypes stay the factory's.
    const auto copies = factory.fetchParameterListCopy(unit, Device::DravikVX);
    ASSERT_EQ(copies.size(), list.size());
    EXPECT_NE(copies.back(), list.back());
    // No entries outside the four families, none for unknown units.
    EXPECT_TRUE(factory.fetchParameterList(unit, Device::Unrecognized).empty());
    // For an unknown unit the list functions give an empty list, but create() throws, as it has no
    // node to return.
    EXPECT_TRUE(factory.fetchParameterListCopy("ZELT_NoSuchUnit", Device::BrantorVX).empty());
    EXPECT_THROW(factory.create("ZELT_NoSuchUnit", Device::BrantorVX, "stomp"), std::invalid_argument);
}

// A VX unit of the older series carries the older parameters it does not show, hidden.
TEST(NodeModelFactory, VXUnitsCarryTheOlderParametersHidden)
{
    const NodeModel amp = NodeModelFactory::instance().create("ZELT_Cadence", Device::BrantorVX, "amp");
    // Five of the nine parameters are visible, so the other four are the hidden ones.
    EXPECT_EQ(amp.parameters().visibleCount(), 5u);
    EXPECT_EQ(amp.parameters().allCount(), 9u);
    EXPECT_FALSE(amp.parameters().forId("sag").expired());
    EXPECT_FALSE(amp.displayName().empty());
    EXPECT_EQ(amp.nodeId(), "amp");
    EXPECT_TRUE(amp.isAmpNode());
}

// Reading nodes on one thread while another converts through the prototypes. Run under the thread
// sanitizer to see the maps' locking.
TEST(NodeModelFactory, LookupsWhileEntriesAreBuilt)
{
    auto& factory = NodeModelFactory::instance();
    std::vector<std::string> units;
    // The chain returned by value lives until the loop ends. The ids are copied out because the
    // nodes are gone after that.
    for (const auto& node : readGraph(test::emptyDravikDocument()["audioGraph"], Device::DravikVX)) {
        units.push_back(node.talsenId());
    }
    for (const char* id : { "ZELT_AmberDrive", "ZELT_GlassBoost", "ZELT_FuzzBloom", "ZELT_TapeEcho" }) {
        units.push_back(id);
    }
    std::atomic<bool> done { false };
    // The reader uses the unit list by reference without a lock, which works because the list is
    // complete before the thread starts and is not changed afterwards.
    std::thread reader([&] {
        while (!done) {
            for (const auto& unit : units) {
                (void)factory.parameter(unit, "bypass", Device::BrantorVX).lock();
            }
        }
    });
    // Builds entries while the reader looks up the same units, so inserts and lookups meet in the
    // factory's maps.
    for (const auto& unit : units) {
        factory.createParameterList(unit, Device::BrantorVX);
        (void)factory.fetchParameterListCopy(unit, Device::BrantorVX);
    }
    // The flag has to be set before the join, or the reader would loop forever. No ASSERT may
    // stand between starting and joining the thread: an early return would destroy a joinable
    // thread, which ends the process.
    done = true;
    reader.join();
    EXPECT_FALSE(factory.parameter("ZELT_AmberDrive", "bypass", Device::BrantorVX).expired());
}

} // namespace
} // namespace qoru::vael::model
