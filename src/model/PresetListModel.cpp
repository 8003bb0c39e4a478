// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PresetListModel.h"

#include "model/MutablePresetListModel.h"
#include "model/MutableSignalChainModel.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace qoru::vael::model {

namespace {

// Unsigned on purpose: slot -1 becomes the largest number and fails every check.
bool below(interface::AmpIndex slot, std::size_t limit)
{
    return static_cast<std::uint64_t>(slot.index) < limit;
}

std::ptrdiff_t offset(interface::AmpIndex slot)
{
    return static_cast<std::ptrdiff_t>(slot.index);
}

} // namespace

BypassStates bypassStatesOf(const SignalChainModel& preset)
{
    // A node without a bypass switch gets no entry at all, rather than false, so storedPreset has
    // nothing to set on it.
    BypassStates states;
    for (const NodeModel& node : preset.nodeModelChainer())
        if (node.hasBypass())
            states[node.nodeId()] = node.isBypassed();
    return states;
}

void PresetListModel::pushBack(const SignalChainModel& preset, BypassStates stored)
{
    m_presets.push_back(preset);
    // Slot i indexes both lists, so they must stay equally long. If the second append throws, the
    // preset just added is taken off again and the caller still gets the exception.
    try {
        m_bypass.push_back(std::move(stored));
    } catch (...) {
        m_presets.pop_back();
        throw;
    }
}

void PresetListModel::replace(interface::AmpIndex slot, const SignalChainModel& preset, BypassStates stored)
{
    if (!below(slot, m_presets.size()))
        throw std::runtime_error("PresetListModel::replace out of bounds");
    const auto index = static_cast<std::size_t>(slot.index);
    m_presets[index] = preset;
    m_bypass[index] = std::move(stored);
}

void PresetListModel::swap(interface::AmpIndex a, interface::AmpIndex b)
{
    if (!below(a, m_presets.size()) || !below(b, m_presets.size()))
        throw std::runtime_error("PresetListModel::swap out of bounds");
    std::swap(m_presets[static_cast<std::size_t>(a.index)], m_presets[static_cast<std::size_t>(b.index)]);
    std::swap(m_bypass[static_cast<std::size_t>(a.index)], m_bypass[static_cast<std::size_t>(b.index)]);
}

void PresetListModel::move(interface::AmpIndex from, interface::AmpIndex to)
{
    // The target is an insertion point, so it may equal the size: with 4 presets, 4 puts the
    // preset last.
    if (!below(from, m_presets.size()) || !below(to, m_presets.size() + 1))
        throw std::runtime_error("PresetListModel::move out of bounds");
    // Rotating moves no preset out of the list, so nothing can be lost half-way.
    const auto rotate = [from, to](auto& list) {
        const auto first = list.begin();
        // With A B C D, move(1, 3) rotates positions 1 to 2 and gives A C B D; move(3, 1) rotates
        // positions 1 to 3 and gives A D B C. Equal slots take the else branch, which then rotates
        // by nothing.
        if (from.index < to.index)
            std::rotate(first + offset(from), first + offset(from) + 1, first + offset(to));
        else
            std::rotate(first + offset(to), first + offset(from), first + offset(from) + 1);
    };
    rotate(m_presets);
    rotate(m_bypass);
}

interface::AmpIndex PresetListModel::slotAfterSwap(
    interface::AmpIndex slot, interface::AmpIndex a, interface::AmpIndex b)
{
    if (slot == a)
        return b;
    if (slot == b)
        return a;
    return slot;
}

interface::AmpIndex PresetListModel::slotAfterMove(
    interface::AmpIndex slot, interface::AmpIndex from, interface::AmpIndex to)
{
    if (!slot.isSlot() || from == to)
        return slot;
    // Must agree with the rotation in move. After move(1, 3), slot 1 becomes 2, slot 2 becomes 1
    // and slot 3 stays. After move(3, 1), slot 3 becomes 1, while slots 1 and 2 become 2 and 3.
    if (slot == from)
        return from < to ? to.index - 1 : to.index;
    if (from < slot && slot < to)
        return slot.index - 1;
    if (to <= slot && slot < from)
        return slot.index + 1;
    return slot;
}

const SignalChainModel& PresetListModel::signalChainModel(interface::AmpIndex slot) const
{
    if (!below(slot, m_presets.size()))
        throw std::runtime_error("PresetListModel::signalChainModel out of bounds");
    return m_presets[static_cast<std::size_t>(slot.index)];
}

const BypassStates& PresetListModel::storedBypassStates(interface::AmpIndex slot) const
{
    (void)signalChainModel(slot);
    // The call above is there for its bounds check: a bad slot throws before this unchecked index
    // is used.
    return m_bypass[static_cast<std::size_t>(slot.index)];
}

SignalChainModel PresetListModel::storedPreset(interface::AmpIndex slot) const
{
    const SignalChainModel& preset = signalChainModel(slot);
    // Works on a deep copy, so the bypass changes below do not reach the preset in the list. The
    // copy's family is unknown, so the next line sets it again.
    MutableSignalChainModel stored(preset.copy());
    stored.family(preset.family());
    NodeModelChainer& chain = stored.mutableNodeModelChainer();
    for (const auto& [nodeId, bypassed] : m_bypass[static_cast<std::size_t>(slot.index)]) {
        if (chain.nodeModelExistsForId(nodeId) && chain.nodeModelForId(nodeId).hasBypass())
            chain.bypassNode(nodeId, bypassed);
    }
    return stored;
}

std::string PresetListModel::jsonStringForSlot(const interface::AmpIndex& slot) const
{
    // Writes the preset as the list keeps it; unlike storedPreset, this does not merge in the
    // stored bypass states.
    const SignalChainModel preset = signalChainModel(slot);
    return preset.serializeToString();
}

PresetListModel PresetListModel::copy() const
{
    MutablePresetListModel result;
    result.reserve(m_presets.size());
    // pushBack shares parameter objects with the temporary that copy() returns, not with this
    // list, so the result is independent of the original.
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        result.pushBack(m_presets[i].copy(), m_bypass[i]);
    return result;
}

} // namespace qoru::vael::model
