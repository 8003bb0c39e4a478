// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the signal chain view tests stand on: the program's own embedded pictures and layout file,
// the real connection manager, device state and SignalChain (no amplifier unless a test plugs
// one), and presets built from the embedded factory presets. Message thread only.
#include "../../app/AmpBench.h"
#include "app/NodeTreeFactory.h"
#include "app/SignalChain.h"
#include "assets/Resources.h"
#include "assets/ZELTExtensionManager.h"
#include "device_types/Device.h"
#include "model/SignalChainModel.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

// The embedded resources, decoded once per test binary and released when the tests end.
const Resources& view_resources();
// The shipped layout file's text.
std::string shipped_layout_text();

// The embedded factory presets of a family.
const std::vector<model::SignalChainModel>& factory_presets(interface::Device family);

// The nodes of `preset` by id, as preset document nodes.
nlohmann::json node_json(const model::SignalChainModel& preset, const std::string& nodeId);
// `node` holding the pass-through unit: an empty slot.
nlohmann::json emptied(nlohmann::json node);
// `node` under another node id.
nlohmann::json renamed(nlohmann::json node, const std::string& nodeId);
// A preset of `family` whose chain is `nodes` in this order, connected one after the other.
model::SignalChainModel chain_of(interface::Device family, const std::vector<nlohmann::json>& nodes);

class ViewBench : public AmpBench {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows `preset` as SignalChain's active preset with that focus.
    void show(const model::SignalChainModel& preset, const std::string& focusedNodeId = {});

    interface::Device family = interface::Device::BrantorVX;
    std::unique_ptr<ZELTExtensionManager> zelt;
    std::unique_ptr<SignalChain> chain;
};

} // namespace qoru::vael::ui::testing
