// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FactoryPresetsModel.h"

#include "model/EmbeddedDeviceData.h"

#include <stdexcept>

namespace qoru::vael::model {

// Builds a family's preset list from the embedded texts and serves it by index. forFamily passes
// each text through pushBack, which stores the parsed preset and the unchanged text at the same
// position, so one index addresses both lists.
FactoryPresetsModel FactoryPresetsModel::forFamily(interface::Device family)
{
    FactoryPresetsModel model;
    const auto fill = [&model, family](const char* const* texts, int count) {
        for (int i = 0; i < count; ++i) {
            model.pushBack(texts[i], family);
        }
    };
    if (family == interface::Device::BrantorVX) {
        fill(presets::vx::brantor::PresetDataBrantorVXList, presets::vx::brantor::kPresetDataBrantorVXCount);
    } else if (family == interface::Device::DravikVX) {
        fill(presets::vx::dravik::PresetDataDravikVXList, presets::vx::dravik::kPresetDataDravikVXCount);
    }
    return model;
}

void FactoryPresetsModel::pushBack(const std::string& text, interface::Device family)
{
    // Parsing, the copy and both reserves can throw, so they come before the first append. The
    // arguments make parse throw on bad input and refuse comments.
    SignalChainModel preset(nlohmann::json::parse(text, nullptr, true, false), family);
    std::string copy = text;
    presets_.reserve(presets_.size() + 1);
    texts_.reserve(texts_.size() + 1);
    // Both have room and both moves are noexcept, so the two lists cannot come apart.
    presets_.push_back(std::move(preset));
    texts_.push_back(std::move(copy));
}

const SignalChainModel& FactoryPresetsModel::signalChainModelForIndex(std::size_t index) const
{
    // With 100 presets, index 99 is the last accepted; a negative int converts to a huge unsigned
    // value and fails here too.
    if (index >= presets_.size()) {
        throw std::runtime_error("FactoryPresetsModel::signalChainModelForIndex out of bounds");
    }
    return presets_[index];
}

const std::string& FactoryPresetsModel::jsonForIndex(std::size_t index) const
{
    if (index >= texts_.size()) {
        throw std::runtime_error("FactoryPresetsModel::jsonForIndex out of bounds");
    }
    // The reference points into the list, so a later pushBack may invalidate it.
    return texts_[index];
}

} // namespace qoru::vael::model
