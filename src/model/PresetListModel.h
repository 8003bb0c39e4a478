// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "model/SignalChainModel.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace qoru::vael::model {

/// The bypass state of every node of a preset that has a bypass switch, by node id.
using BypassStates = std::map<std::string, bool>;

/// The bypass states `preset` holds.
BypassStates bypassStatesOf(const SignalChainModel& preset);

/// The presets stored in the amplifier's slots: element i is the preset of slot i (0-based).
///
/// The presets themselves are kept without bypass states (every node on), as the editor shows and
/// compares them; beside each one the list keeps the bypass states the amplifier stores for that
/// slot, which `storedPreset` puts back (a backup must hold them). The two move together.
///
/// Copying the list (or `pushBack`, `replace`) makes ordinary preset copies, which share their
/// parameter objects with the originals; `copy()` gives every preset parameter objects of its own.
/// Slots are checked as unsigned numbers, so slot -1 fails every check. A failing operation throws
/// std::runtime_error and leaves the list unchanged. Plain value; one thread at a time.
class PresetListModel {
public:
    PresetListModel() = default;

    std::size_t size() const { return m_presets.size(); }
    void clear()
    {
        m_presets.clear();
        m_bypass.clear();
    }
    void reserve(std::size_t count)
    {
        m_presets.reserve(count);
        m_bypass.reserve(count);
    }
    const std::vector<SignalChainModel>& presetList() const { return m_presets; }

    /// Appends an ordinary copy of `preset` as the new last slot, with the bypass states the
    /// amplifier stores for it.
    void pushBack(const SignalChainModel& preset, BypassStates stored = {});

    /// Gives `slot` an ordinary copy of `preset` and the stored bypass states. Throws
    /// "PresetListModel::replace out of bounds" unless slot < size.
    void replace(interface::AmpIndex slot, const SignalChainModel& preset, BypassStates stored = {});

    /// Exchanges the presets of two slots. Throws "PresetListModel::swap out of bounds" unless both
    /// are below the size.
    void swap(interface::AmpIndex a, interface::AmpIndex b);

    /// Takes the preset out of `from` and inserts it in front of the preset that was at `to` (at
    /// the end when `to` equals the size), so move(i, i) and move(i, i + 1) change nothing. Throws
    /// "PresetListModel::move out of bounds" unless from < size and to <= size.
    void move(interface::AmpIndex from, interface::AmpIndex to);

    /// Where the preset that was in `slot` is after swap(a, b): the other slot when it was one of
    /// the two, else `slot` itself. No bounds are checked.
    static interface::AmpIndex slotAfterSwap(
        interface::AmpIndex slot, interface::AmpIndex a, interface::AmpIndex b);
    /// Where the preset that was in `slot` is after move(from, to): the moved preset ends in `to`
    /// (moving down the list) or `to` - 1 (moving up), and the presets it passes over close the gap
    /// or make room by one slot. No bounds are checked; slot -1 stays -1.
    static interface::AmpIndex slotAfterMove(
        interface::AmpIndex slot, interface::AmpIndex from, interface::AmpIndex to);

    /// The preset of `slot`. Throws "PresetListModel::signalChainModel out of bounds" unless
    /// slot < size.
    const SignalChainModel& signalChainModel(interface::AmpIndex slot) const;

    /// The bypass states stored for `slot`; bounds and error as signalChainModel.
    const BypassStates& storedBypassStates(interface::AmpIndex slot) const;

    /// A deep copy of the preset of `slot` as the amplifier stores it: with its stored bypass states
    /// (a state for a node the preset has no bypass switch on is passed over). Bounds and error as
    /// signalChainModel.
    SignalChainModel storedPreset(interface::AmpIndex slot) const;

    /// The preset document text of `slot`; bounds and error as signalChainModel.
    std::string jsonStringForSlot(const interface::AmpIndex& slot) const;

    /// A list of the same presets, each a deep copy (`SignalChainModel::copy`), with the same
    /// stored bypass states.
    PresetListModel copy() const;

protected:
    std::vector<SignalChainModel> m_presets;
    // m_bypass[i] belongs to m_presets[i].
    std::vector<BypassStates> m_bypass;
};

} // namespace qoru::vael::model
