// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewBench.h"

#include "../../app/MessageLoop.h"
#include "model/FactoryPresetsModel.h"
#include "model/ZELTCache.h"

#include <gtest/gtest.h>

#include <map>

namespace qoru::vael::ui::testing {

namespace {

// Returns the holder itself, so that view_resources() can fill it and ReleaseResources can empty
// it. As a local static it exists from the first call on, whatever the order of static
// initialisation.
std::unique_ptr<Resources>& resources_instance()
{
    static std::unique_ptr<Resources> instance;
    return instance;
}

class ReleaseResources : public ::testing::Environment {
public:
    // Runs after the last test but before static destruction, so the pictures are freed while the
    // program is still fully up.
    void TearDown() override { resources_instance().reset(); }
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it.
[[maybe_unused]] const ::testing::Environment* const release
    = ::testing::AddGlobalTestEnvironment(new ReleaseResources);

} // namespace

const Resources& view_resources()
{
    auto& instance = resources_instance();
    // Built on first use. The reference stays valid until ReleaseResources runs.
    if (instance == nullptr)
        instance = std::make_unique<Resources>();
    return *instance;
}

std::string shipped_layout_text()
{
    const auto [data, size] = view_resources().getImageDataForKey("ZELT_extender_json");
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string {};
}

const std::vector<model::SignalChainModel>& factory_presets(interface::Device family)
{
    // Each family is loaded once. Inserting into a std::map does not move its other elements, so
    // references handed out earlier stay valid.
    static std::map<interface::Device, model::FactoryPresetsModel> models;
    auto found = models.find(family);
    if (found == models.end())
        found = models.emplace(family, model::FactoryPresetsModel::forFamily(family)).first;
    return found->second.signalChains();
}

nlohmann::json node_json(const model::SignalChainModel& preset, const std::string& nodeId)
{
    nlohmann::json document;
    preset.serialize(document);
    for (const auto& node : document["audioGraph"]["nodes"])
        if (node.value("nodeId", "") == nodeId)
            return node;
    // Marks the test as failed but lets it go on, with a null node.
    ADD_FAILURE() << "no node " << nodeId;
    return nullptr;
}

nlohmann::json emptied(nlohmann::json node)
{
    node["TalsenId"] = model::kZELTPassthruTalsenID;
    // The pass-through unit has no parameters, so the old unit's values must go. The node id
    // stays, which keeps the slot.
    node["dspUnitParameters"] = nlohmann::json::object();
    return node;
}

nlohmann::json renamed(nlohmann::json node, const std::string& nodeId)
{
    node["nodeId"] = nodeId;
    return node;
}

model::SignalChainModel chain_of(interface::Device family, const std::vector<nlohmann::json>& nodes)
{
    nlohmann::json document;
    // Takes everything but the graph from a real preset, so only nodes and connections have to be
    // built.
    factory_presets(family).front().serialize(document);
    auto& graph = document["audioGraph"];
    graph["nodes"] = nodes;
    auto connections = nlohmann::json::array();
    std::string from = "preset";
    auto link = [&](const std::string& input, const std::string& output) {
        // Two connections per hop, index 0 and 1. Five nodes make six hops from preset back to
        // preset, so twelve connections.
        for (int index : { 0, 1 })
            connections.push_back({ { "input", { { "index", index }, { "nodeId", input } } },
                { "output", { { "index", index }, { "nodeId", output } } } });
    };
    for (const auto& node : nodes) {
        const std::string id = node["nodeId"];
        link(from, id);
        from = id;
    }
    link(from, "preset");
    graph["connections"] = connections;
    return model::SignalChainModel(document, family);
}

void ViewBench::SetUp()
{
    AmpBench::SetUp();
    start();
    // Asks for the family on each call, so a test may change the member later.
    zelt = std::make_unique<ZELTExtensionManager>(view_resources(), [this] { return family; });
    chain = std::make_unique<SignalChain>(*manager, *deviceState);
    ASSERT_TRUE(pump_posted());
}

void ViewBench::TearDown()
{
    // Reverse order of SetUp(): the chain uses the manager and device state that AmpBench owns.
    chain.reset();
    zelt.reset();
    AmpBench::TearDown();
}

void ViewBench::show(const model::SignalChainModel& preset, const std::string& focusedNodeId)
{
    SignalChain::Active active { preset, to_node_tree(preset), focusedNodeId };
    chain->active.set(std::move(active));
}

} // namespace qoru::vael::ui::testing
