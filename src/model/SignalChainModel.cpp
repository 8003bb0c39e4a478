// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SignalChainModel.h"

#include "model/EmbeddedDeviceData.h"
#include "model/MutableSignalChainModel.h"

#include <cmath>
#include <stdexcept>

namespace qoru::vael::model {

using interface::Device;

namespace {

constexpr double kParameterTolerance = 1e-5;

SignalChainModel readEmbedded(const char* text, Device family)
{
    return SignalChainModel(nlohmann::json::parse(text, nullptr, true, false), family);
}

// Pairs visible parameters by position, not by id, so it is meaningful only for nodes of the same
// unit; isEqual checks the units first. Two empty lists are equal.
bool sameParameters(const NodeModel& a, const NodeModel& b)
{
    const auto mine = a.parameters().visible();
    const auto theirs = b.parameters().visible();
    if (mine.size() != theirs.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // The lists hold weak references. Locking keeps both parameters alive during the
        // comparison, and one that has expired makes the nodes unequal.
        const auto p = mine[i].lock();
        const auto q = theirs[i].lock();
        if (!p || !q || std::fabs(p->normalizedValue() - q->normalizedValue()) > kParameterTolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

SignalChainModel::SignalChainModel(const nlohmann::json& document, Device family)
{
    deserialize(document, family);
}

void SignalChainModel::serialize(nlohmann::json& out) const
{
    out["nodeType"] = "preset";
    out["nodeId"] = "preset";
    out["version"] = "1.1";
    out["numInputs"] = 2;
    out["numOutputs"] = 2;
    // The header takes the whole document and adds its own "info" key, while the chain writes into
    // a separate object that becomes "audioGraph".
    info_.serialize(out);
    nlohmann::json graph = nlohmann::json::object();
    chain_.serialize(graph);
    out["audioGraph"] = std::move(graph);
}

void SignalChainModel::deserialize(const nlohmann::json& document, Device family)
{
    // Checked first so that an array or a plain value is reported as such, not as a missing key.
    if (!document.is_object()) {
        throw std::runtime_error("SignalChainModel::deserialize the document is not a JSON object");
    }
    // Both parts are read into temporaries, so a document that fails part way changes nothing. The
    // header starts from the current one: a document without "bpm" keeps the tempo.
    PresetInfo info(info_);
    info.deserialize(document);
    const auto graph = document.find("audioGraph");
    if (graph == document.end()) {
        throw std::runtime_error("SignalChainModel::deserialize missing \"audioGraph\"");
    }
    if (!graph->is_object()) {
        throw std::runtime_error("SignalChainModel::deserialize \"audioGraph\" is not an object");
    }
    NodeModelChainer chain;
    chain.deserialize(*graph, family);
    info_ = std::move(info);
    chain_ = std::move(chain);
    family_ = family;
}

std::string SignalChainModel::serializeToString() const
{
    // Starts as JSON null, which becomes an object when serialize sets the first key.
    nlohmann::json document;
    serialize(document);
    return document.dump();
}

bool SignalChainModel::isEqual(const SignalChainModel& other, bool compareParameters) const
{
    // Equal chain sizes are needed before the loops below, which use one index for both chains.
    if (info_.displayName() != other.info_.displayName() || chain_.size() != other.chain_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_.nodeModelForIndex(i).talsenId() != other.chain_.nodeModelForIndex(i).talsenId()) {
            return false;
        }
    }
    if (!compareParameters) {
        return true;
    }
    // A second pass, so parameters are compared only once all units are known to match.
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (!sameParameters(chain_.nodeModelForIndex(i), other.chain_.nodeModelForIndex(i))) {
            return false;
        }
    }
    return true;
}

bool SignalChainModel::isEmpty() const
{
    const SignalChainModel* empty = nullptr;
    // The family decides when it is one of the two VX families; the product id is the fallback,
    // for example for a preset from copy(), whose family is unknown. A default-made preset has
    // neither and returns false, although it has no nodes.
    if (family_ == Device::BrantorVX) {
        empty = &emptyBrantorVX();
    } else if (family_ == Device::DravikVX) {
        empty = &emptyDravikVX();
    } else if (info_.productId() == "dravik-vx") {
        empty = &emptyDravikVX();
    } else if (info_.productId() == "brantor-vx") {
        empty = &emptyBrantorVX();
    } else {
        return false;
    }
    // The display name counts too, so an empty preset that was renamed is no longer empty, while
    // one with only its knobs turned still is.
    return isEqual(*empty, false);
}

SignalChainModel SignalChainModel::copy() const
{
    // This first copy still shares its parameter objects with the original. The next line swaps
    // them for copies inside the new chain only, so the original keeps its own.
    MutableSignalChainModel writable(*this);
    writable.mutableNodeModelChainer().replaceParametersWithCopies();
    return SignalChainModel(writable);
}

const SignalChainModel& SignalChainModel::emptyBrantorVX()
{
    // Initialization of a local static runs once even with several threads calling. If reading the
    // text throws, the static stays unset and the next call tries again.
    static const SignalChainModel preset = readEmbedded(presets::vx::brantor::EmptyPreset, Device::BrantorVX);
    return preset;
}

const SignalChainModel& SignalChainModel::emptyDravikVX()
{
    static const SignalChainModel preset = readEmbedded(presets::vx::dravik::EmptyPreset, Device::DravikVX);
    return preset;
}

} // namespace qoru::vael::model
