// SPDX-License-Identifier: GPL-3.0-or-later
// The node tree built from the embedded presets of both families: its nodes, parameter cells and
// bypass states, its lookups, and the sharing of its cells between copies.
#include "app/NodeTreeFactory.h"

#include "PresetFixtures.h"
#include "model/FactoryPresetsModel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qoru::vael::ui {
namespace {

using interface::Device;
using model::SignalChainModel;

// Builds node trees with to_node_tree and compares them, node by node and cell by cell, with the
// signal chain each came from. Failed lookups are checked by their message: thrown_by runs a
// callable and returns the what() text of the std::runtime_error it throws, or "nothing thrown"
// when it returns normally, so one comparison covers both whether it threw and what it said. An
// exception of another type passes through thrown_by and fails the test. The sharing test writes
// through one copy of a tree and reads through the others.
template <typename F> std::string thrown_by(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(NodeTree, AnEmptyChainGivesAnEmptyTreeWhoseLookupsThrow)
{
    NodeTree tree = to_node_tree(SignalChainModel {});
    EXPECT_TRUE(tree.nodes.empty());
    // The two lookups differ on an unknown id: node() throws, findNode() returns null.
    EXPECT_EQ(thrown_by([&] { tree.node("amp"); }), "NodeTree::nodeForId id not found!");
    EXPECT_EQ(tree.findNode("amp"), nullptr);
}

TEST(NodeTree, AChainWithoutAnAmplifierNodeThrows)
{
    const auto preset = testing::without_amp_node(SignalChainModel::emptyBrantorVX());
    // An empty chain converts without an exception, so the throw below proves something only if
    // this chain has nodes.
    ASSERT_GT(preset.nodeModelChainer().size(), 0U);
    EXPECT_EQ(thrown_by([&] { to_node_tree(preset); }), "NodeModelChainer::ampNodeModel not found");
}

class EveryFactoryPreset : public ::testing::TestWithParam<Device> { };

TEST_P(EveryFactoryPreset, GivesOneObjectPerNodeWithEveryParameterAtItsValueAndText)
{
    const auto presets = model::FactoryPresetsModel::forFamily(GetParam());
    ASSERT_GT(presets.size(), 0U);
    // Summed over the whole family, so that the check after the loop shows the bypassed state was
    // met at least once.
    int bypassedNodes = 0;
    for (const auto& preset : presets.signalChains()) {
        SCOPED_TRACE(preset.presetInfo().displayName());
        NodeTree tree = to_node_tree(preset);
        const auto& chain = preset.nodeModelChainer();
        EXPECT_EQ(tree.nodes.size(), chain.size());
        for (const auto& node : chain) {
            SCOPED_TRACE(node.nodeId());
            NodeObject& object = tree.node(node.nodeId());
            EXPECT_EQ(object.id, node.nodeId());
            const auto& owner = node.parameters();
            // Visible and reserved parameters share one set of cells. The equal count, with the
            // lookup of each parameter below, leaves no room for surplus cells.
            EXPECT_EQ(object.parameters.size(), owner.visibleCount() + owner.reservedCount());
            for (const auto& list : { owner.visible(), owner.reserved() }) {
                for (const auto& weak : list) {
                    // The lists hold weak pointers; `preset` must stay alive while they are read.
                    const auto parameter = weak.lock();
                    ASSERT_TRUE(parameter);
                    const auto& cell = object.parameter(parameter->controlId());
                    EXPECT_EQ(cell.nodeId, node.nodeId());
                    EXPECT_EQ(cell.controlId, parameter->controlId());
                    EXPECT_EQ(cell.displayText.toString().toStdString(), parameter->displayValueString());
                    // The bypass cell is left out here because it is compared as a bool with
                    // isBypassed() below.
                    if (parameter->controlId() != NodeObject::bypassId) {
                        EXPECT_DOUBLE_EQ(
                            static_cast<double>(cell.value.getValue()), parameter->normalizedValue());
                    }
                }
            }
            if (node.hasBypass()) {
                EXPECT_EQ(static_cast<bool>(object.bypassValue().getValue()), node.isBypassed());
                bypassedNodes += node.isBypassed() ? 1 : 0;
            } else {
                // Without a bypass, reading throws while writing is ignored, and the write must
                // not create the cell.
                EXPECT_EQ(thrown_by([&] { object.bypassValue(); }), "NodeObject::bypass id not found!");
                object.bypassValue(true); // ignored
                EXPECT_EQ(object.findParameter(NodeObject::bypassId), nullptr);
            }
            EXPECT_EQ(thrown_by([&] { object.parameter("no such control"); }),
                "NodeObject::paramterForId id not found!");
        }
    }
    EXPECT_GT(bypassedNodes, 0) << "no preset shows a bypassed node";
}

INSTANTIATE_TEST_SUITE_P(Families, EveryFactoryPreset, ::testing::Values(Device::BrantorVX, Device::DravikVX),
    [](const ::testing::TestParamInfo<Device>& param) {
        return param.param == Device::BrantorVX ? std::string("BrantorVX") : std::string("DravikVX");
    });

TEST(NodeTree, CopiesOfTheTreeAndOfItsCellsChangeTogether)
{
    const auto presets = model::FactoryPresetsModel::forFamily(Device::BrantorVX);
    NodeTree tree = to_node_tree(presets.signalChains().front());
    const NodeTree copy = tree;
    NodeTree assigned;
    assigned = tree;

    // A juce::Value copy refers to the same source, so assigning false writes into the shared cell
    // and does not detach this handle.
    juce::Value bypass = tree.node("stomp").bypassValue();
    bypass = false;
    EXPECT_FALSE(static_cast<bool>(copy.node("stomp").bypassValue().getValue()));
    tree.node("stomp").bypassValue(true);
    EXPECT_TRUE(static_cast<bool>(bypass.getValue()));
    EXPECT_TRUE(static_cast<bool>(assigned.node("stomp").bypassValue().getValue()));

    // The handle comes from a const tree, yet writing through it still changes the cell that
    // `tree` sees.
    juce::Value gain = copy.node("amp").parameter("gain").value;
    gain = 0.25;
    EXPECT_DOUBLE_EQ(static_cast<double>(tree.node("amp").parameter("gain").value.getValue()), 0.25);
    assigned.node("amp").parameter("gain").displayText = juce::String("2.5");
    EXPECT_EQ(tree.node("amp").parameter("gain").displayText.toString(), "2.5");
}

} // namespace
} // namespace qoru::vael::ui
