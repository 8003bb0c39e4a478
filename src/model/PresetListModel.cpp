// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PresetListModel.h"

#include "model/MutablePresetListModel.h"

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

void PresetListModel::replace(interface::AmpIndex slot, const SignalChainModel& preset)
{
    if (!below(slot, m_presets.size()))
        throw std::runtime_error("PresetListModel::replace out of bounds");
    m_presets[static_cast<std::size_t>(slot.index)] = preset;
}

void PresetListModel::swap(interface::AmpIndex a, interface::AmpIndex b)
{
    if (!below(a, m_presets.size()) || !below(b, m_presets.size()))
        throw std::runtime_error("PresetListModel::swap out of bounds");
    std::swap(m_presets[static_cast<std::size_t>(a.index)], m_presets[static_cast<std::size_t>(b.index)]);
}

void PresetListModel::move(interface::AmpIndex from, interface::AmpIndex to)
{
    if (!below(from, m_presets.size()) || !below(to, m_presets.size() + 1))
        throw std::runtime_error("PresetListModel::move out of bounds");
    // Rotating moves no preset out of the list, so nothing can be lost half-way.
    const auto first = m_presets.begin();
    if (from.index < to.index)
        std::rotate(first + offset(from), first + offset(from) + 1, first + offset(to));
    else
        std::rotate(first + offset(to), first + offset(from), first + offset(from) + 1);
}

const SignalChainModel& PresetListModel::signalChainModel(interface::AmpIndex slot) const
{
    if (!below(slot, m_presets.size()))
        throw std::runtime_error("PresetListModel::signalChainModel out of bounds");
    return m_presets[static_cast<std::size_t>(slot.index)];
}

std::string PresetListModel::jsonStringForSlot(const interface::AmpIndex& slot) const
{
    const SignalChainModel preset = signalChainModel(slot);
    return preset.serializeToString();
}

PresetListModel PresetListModel::copy() const
{
    MutablePresetListModel result;
    result.reserve(m_presets.size());
    for (const SignalChainModel& preset : m_presets)
        result.pushBack(preset.copy());
    return result;
}

} // namespace qoru::vael::model
