// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "model/SignalChainModel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qoru::vael::model {

/// The presets stored in the amplifier's slots: element i is the preset of slot i (0-based).
///
/// Copying the list (or `pushBack`, `replace`) makes ordinary preset copies, which share their
/// parameter objects with the originals; `copy()` gives every preset parameter objects of its own.
/// Slots are checked as unsigned numbers, so slot -1 fails every check. A failing operation throws
/// std::runtime_error and leaves the list unchanged. Plain value; one thread at a time.
class PresetListModel {
public:
    PresetListModel() = default;

    std::size_t size() const { return m_presets.size(); }
    void clear() { m_presets.clear(); }
    void reserve(std::size_t count) { m_presets.reserve(count); }
    const std::vector<SignalChainModel>& presetList() const { return m_presets; }

    /// Appends an ordinary copy of `preset` as the new last slot.
    void pushBack(const SignalChainModel& preset) { m_presets.push_back(preset); }

    /// Gives `slot` an ordinary copy of `preset`. Throws "PresetListModel::replace out of bounds"
    /// unless slot < size.
    void replace(interface::AmpIndex slot, const SignalChainModel& preset);

    /// Exchanges the presets of two slots. Throws "PresetListModel::swap out of bounds" unless both
    /// are below the size.
    void swap(interface::AmpIndex a, interface::AmpIndex b);

    /// Takes the preset out of `from` and inserts it in front of the preset that was at `to` (at
    /// the end when `to` equals the size), so move(i, i) and move(i, i + 1) change nothing. Throws
    /// "PresetListModel::move out of bounds" unless from < size and to <= size.
    void move(interface::AmpIndex from, interface::AmpIndex to);

    /// The preset of `slot`. Throws "PresetListModel::signalChainModel out of bounds" unless
    /// slot < size.
    const SignalChainModel& signalChainModel(interface::AmpIndex slot) const;

    /// The preset document text of `slot`; bounds and error as signalChainModel.
    std::string jsonStringForSlot(const interface::AmpIndex& slot) const;

    /// A list of the same presets, each a deep copy (`SignalChainModel::copy`).
    PresetListModel copy() const;

protected:
    std::vector<SignalChainModel> m_presets;
};

} // namespace qoru::vael::model
