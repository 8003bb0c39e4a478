// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/AmpModel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qoru::sim {

/// What the 60 slots of a freshly plugged simulated amplifier hold.
enum class PresetFill {
    Empty, ///< every slot holds the family's empty preset
    Factory, ///< slot k holds the family's factory preset k, so every slot differs
};

/// The simulated amplifier's preset storage: 60 slots of preset documents kept as opaque JSON text,
/// and the few document edits the amplifier performs itself (parameter values, node units, names).
/// Slots count from 0 here (slot 0 is the wire's slot 1). Documents are edited with a JSON parser and
/// written back compact; a document the parser refuses is left as it is and the edit reports it.
///
/// Not thread-safe: the owning amplifier serialises calls.
class SimPresetBank {
public:
    static constexpr int slotCount = 60;

    SimPresetBank(AmpModel model, PresetFill fill);

    static bool isValidSlot(int slot) { return slot >= 0 && slot < slotCount; }

    /// Precondition for the slot operations: isValidSlot(slot) (shift also takes `to` = slotCount).
    const std::string& at(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
    void set(int slot, std::string document)
    {
        slots_.at(static_cast<std::size_t>(slot)) = std::move(document);
    }
    /// Puts the family's empty preset into the slot.
    void clear(int slot);
    void swap(int a, int b);
    /// Takes the preset out of `from`, closes the gap and puts it in front of the preset that was in
    /// `to` before the move: moving up it ends in `to` - 1, moving down in `to`. `to` may be one past
    /// the last slot.
    void shift(int from, int to);

    /// The family's empty preset document, as the embedded device data holds it.
    static std::string emptyPreset(AmpModel model);
    /// The family's factory presets, as the embedded device data holds them (more than 60).
    static int factoryPresetCount(AmpModel model);
    /// Factory preset `index`; precondition: 0 <= index < factoryPresetCount(model).
    static std::string factoryPreset(AmpModel model, int index);

    /// Document edits. Each returns the edited document, or nothing when the document does not parse
    /// or lacks what the edit needs (the node, its parameter object).
    static std::optional<std::string> withName(const std::string& document, const std::string& name);
    static std::optional<std::string> withParameter(const std::string& document, const std::string& nodeId,
        const std::string& parameterId, const nlohmann::json& value);
    /// Replaces the unit of a node and gives it `parameters` (the new unit's defaults).
    static std::optional<std::string> withUnit(const std::string& document, const std::string& nodeId,
        const std::string& unitId, const nlohmann::json& parameters);
    /// Where the preset that was in `slot` is after shift(from, to) (swap: `slotAfterSwap`).
    static int slotAfterShift(int slot, int from, int to);
    static int slotAfterSwap(int slot, int a, int b);

    /// The "displayName" of the document's info; empty when it has none or does not parse.
    static std::string nameOf(const std::string& document);
    /// The bypass state of every node of the document that has a "bypass" parameter, by node id.
    static std::map<std::string, bool> bypassStatesOf(const std::string& document);
    /// One bypass bit per node of the document other than the amplifier node ("amp"), in chain
    /// order, as the amplifier reports a loaded preset's states: a node without a "bypass" parameter
    /// counts as not bypassed. Empty for a document that does not parse.
    static std::vector<bool> bypassBitsOf(const std::string& document);
    /// Whether the document has a node with that id.
    static bool hasNode(const std::string& document, const std::string& nodeId);

    /// The default parameter values of a unit of the model's family; nothing for an unknown unit.
    static std::optional<nlohmann::json> unitDefaults(AmpModel model, const std::string& unitId);

private:
    AmpModel model_;
    std::array<std::string, slotCount> slots_;
};

} // namespace qoru::sim
