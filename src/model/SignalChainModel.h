// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"
#include "model/ISerializableWithDevice.h"
#include "model/NodeModelChainer.h"
#include "model/PresetInfo.h"

#include <string>

namespace qoru::vael::model {

/// One preset in memory: its header, its chain of nodes and the family it was read for.
///
/// The preset document, version "1.1", is one JSON object: {"nodeType": "preset", "nodeId":
/// "preset", "version": "1.1", "numInputs": 2, "numOutputs": 2, "info": {header, see PresetInfo},
/// "audioGraph": {"nodes", "connections"}, see NodeModelChainer}. It is written compact, with the
/// keys of every object in ascending byte order and non-ASCII text as UTF-8; readers accept any key
/// order and white space, ignore unknown keys and do not examine the five fixed top-level keys.
///
/// Copying a preset (construction or assignment) shares the nodes' parameter objects with the
/// original; copy() makes a deep copy with parameters of its own. Plain value: presets are not
/// shared between threads while they change.
class SignalChainModel : public qoru::ISerializableWithDevice {
public:
    /// No name, no nodes, family unknown.
    SignalChainModel() = default;
    /// A preset read from `document` for `family`; throws as deserialize().
    SignalChainModel(const nlohmann::json& document, interface::Device family);
    SignalChainModel(const SignalChainModel&) = default;
    SignalChainModel& operator=(const SignalChainModel&) = default;
    SignalChainModel(SignalChainModel&&) noexcept = default;
    SignalChainModel& operator=(SignalChainModel&&) noexcept = default;
    ~SignalChainModel() override = default;

    /// Writes the whole document into `out` (normally null).
    void serialize(nlohmann::json& out) const override;
    /// Replaces info, chain and family with what `document` holds for `family`. Throws
    /// std::runtime_error naming the fault (see PresetInfo and NodeModelChainer) or the JSON
    /// library's error; the preset is unchanged when it throws.
    void deserialize(const nlohmann::json& document, interface::Device family) override;
    /// The document as compact text. Throws the JSON library's type_error when a string of the
    /// preset is not valid UTF-8.
    std::string serializeToString() const;

    const PresetInfo& presetInfo() const { return info_; }
    const NodeModelChainer& nodeModelChainer() const { return chain_; }
    interface::Device family() const { return family_; }

    /// True when both have byte-equal display names and the same units position by position (node
    /// ids are not compared), and, with `compareParameters`, visible parameters whose knob
    /// positions differ by at most 1e-5 (lists of different length are unequal).
    bool isEqual(const SignalChainModel& other, bool compareParameters) const;
    /// True when the preset is its family's empty preset by name and units (parameter values do
    /// not matter). Families 2 and 3 choose the empty preset; any other family decides by the
    /// product id, and a product id of neither VX family is never empty.
    bool isEmpty() const;
    /// A deep copy: same info and nodes, its own parameter objects; its family is unknown.
    SignalChainModel copy() const;

    /// The empty presets of the two VX families, read from the embedded texts on first use and
    /// read-only afterwards (any thread). Their parameter objects are theirs alone: take copy()
    /// before changing anything.
    static const SignalChainModel& emptyBrantorVX();
    static const SignalChainModel& emptyDravikVX();

protected:
    PresetInfo info_;
    NodeModelChainer chain_;
    interface::Device family_ = interface::Device::Unrecognized;
};

} // namespace qoru::vael::model
