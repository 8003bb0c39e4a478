// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/PresetListModel.h"

namespace qoru::vael::model {

/// The device model's own, changing preset list; `PresetListModel::copy` builds its result in one.
class MutablePresetListModel : public PresetListModel {
public:
    MutablePresetListModel() = default;
    virtual ~MutablePresetListModel() = default;
};

} // namespace qoru::vael::model
