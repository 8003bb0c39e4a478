// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/GlobalSettingsModel.h"

#include <utility>
#include <vector>

namespace qoru::vael::model {

/// The settings as the device model builds them from the amplifier's reports before it copies them
/// into its own `GlobalSettingsModel`.
class MutableGlobalSettingsModel : public GlobalSettingsModel {
public:
    MutableGlobalSettingsModel() = default;
    explicit MutableGlobalSettingsModel(const GlobalSettingsModel& from)
        : GlobalSettingsModel(from)
    {
    }

    void setUsbGain(float gainDb) { m_usbGain = gainDb; }
    void setQASlots(std::vector<interface::AmpIndex> slots) { m_qaSlots = std::move(slots); }
};

} // namespace qoru::vael::model
