// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui {

// Names one node of the preset's chain where a signal or a menu has to say which: the node to swap
// for another unit (SignalChain::changeEffectRequested), the node the signal-chain strip acts on.
// Plain value.
struct NodeState {
    // The node's place in the chain: "amp", "stomp", "mod", "delay", "reverb".
    std::string nodeId;
    // The DSP unit the node runs.
    std::string talsenId;
    // The node holds the pass-through unit: an empty slot.
    bool isPassthru = false;
    // The node is the amplifier node.
    bool isAmpNode = false;

    friend bool operator==(const NodeState&, const NodeState&) = default;
};

} // namespace qoru::vael::ui
