// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/PresetInfo.h"

#include <utility>

namespace qoru::vael::model {

/// A PresetInfo that may be written field by field; the device model's save-as and new-preset steps
/// copy an info into one, change it and assign it back.
class MutablePresetInfo : public PresetInfo {
public:
    MutablePresetInfo() = default;
    explicit MutablePresetInfo(const PresetInfo& info)
        : PresetInfo(info)
    {
    }
    ~MutablePresetInfo() override = default;

    /// Takes ownership of `name`; null leaves the info without a name.
    void presetName(std::unique_ptr<interface::PresetName> name) { name_ = std::move(name); }
    void productId(std::string id) { productId_ = std::move(id); }
    void author(std::string text) { author_ = std::move(text); }
    void timestamp(std::int64_t seconds) { timestamp_ = seconds; }
    void createdAt(std::int64_t seconds) { createdAt_ = seconds; }
    void bpm(std::int64_t tempo) { bpm_ = tempo; }
    void presetId(std::string id) { presetId_ = std::move(id); }
    void sourceId(std::string id) { sourceId_ = std::move(id); }
    void isFactoryDefault(bool factory) { factoryDefault_ = factory; }
};

} // namespace qoru::vael::model
