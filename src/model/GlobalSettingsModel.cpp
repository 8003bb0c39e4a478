// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/GlobalSettingsModel.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qoru::vael::model {

interface::AmpIndex GlobalSettingsModel::qaSlot(std::size_t position) const
{
    if (position >= m_qaSlots.size())
        return interface::AmpIndex();
    return m_qaSlots[position];
}

void GlobalSettingsModel::serialize(nlohmann::json& out) const
{
    out["usb_gain"] = static_cast<double>(m_usbGain);
    nlohmann::json slots = nlohmann::json::array();
    for (const interface::AmpIndex& slot : m_qaSlots)
        slots.push_back(static_cast<std::int32_t>(slot.index) + 1);
    out["qa_slots"] = std::move(slots);
}

void GlobalSettingsModel::deserialize(const nlohmann::json& in)
{
    const float gain = in.at("usb_gain").get<float>();
    m_usbGain = gain;
    m_qaSlots.clear();
    // Iterating a JSON value walks an array's elements, an object's values, nothing for null and
    // the value itself for anything else.
    for (const nlohmann::json& entry : in.at("qa_slots")) {
        // Checked before narrowing, so that a huge number cannot wrap into the range. Backup files
        // come from outside; a slot the amplifier does not have would be sent back to it on restore.
        // (A boolean reads as 0 or 1; anything else that is no number throws type_error below.)
        if (entry.is_number()) {
            const double number = entry.get<double>();
            if (!(number >= 0.0 && number <= maxQASlotNumber))
                throw std::runtime_error("GlobalSettingsModel: the quick-access slot " + entry.dump()
                    + " is outside 1.." + std::to_string(maxQASlotNumber) + " (0 for none)");
        }
        m_qaSlots.emplace_back(static_cast<std::int64_t>(entry.get<std::int32_t>()) - 1);
    }
}

} // namespace qoru::vael::model
