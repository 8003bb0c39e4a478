// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "model/ISerializable.h"

#include <cstddef>
#include <vector>

namespace qoru::vael::model {

/// The amplifier-wide settings the editor keeps for the connected amplifier: the USB audio gain and
/// the quick-access (footswitch) slots. Also the "settings" part of a backup file.
///
/// JSON form: "usb_gain" (number, dB) and "qa_slots" (array with one entry per position: the slot
/// counted from 1, 0 for a position without a slot). Plain value; one thread at a time.
class GlobalSettingsModel : public qoru::ISerializable {
public:
    /// The highest slot number (counted from 1) that a quick-access position can hold.
    static constexpr int maxQASlotNumber = 60;

    GlobalSettingsModel() = default;

    /// USB audio gain in dB, as the amplifier reports it.
    float usbGain() const { return m_usbGain; }
    /// The 0-based slot of each quick-access position, in position order (-1: none).
    std::vector<interface::AmpIndex> qaSlots() const { return m_qaSlots; }
    /// The slot of one position, or -1 when the position is past the end.
    interface::AmpIndex qaSlot(std::size_t position) const;

    /// Sets "usb_gain" and "qa_slots" on `out`; other keys are left alone.
    void serialize(nlohmann::json& out) const override;

    /// Reads "usb_gain", then empties the slots and reads "qa_slots": an array gives its entries in
    /// order, null none, an object its values, a single number itself. Throws the JSON library's
    /// out_of_range for a missing key and type_error for an entry that is no number (a boolean reads
    /// as 0 or 1), and std::runtime_error for an entry outside 0..60. When the gain cannot be read
    /// the object is unchanged; a failure among the slots leaves the new gain and the slots read so
    /// far.
    void deserialize(const nlohmann::json& in) override;

protected:
    float m_usbGain = 0.0f;
    std::vector<interface::AmpIndex> m_qaSlots;
};

} // namespace qoru::vael::model
