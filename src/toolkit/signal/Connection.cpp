// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/signal/Connection.h"

#include <algorithm>
#include <utility>

namespace qoru::vael::ui {

namespace detail {

void SlotList::disconnect(const std::shared_ptr<SlotRecord>& record)
{
    record->connected = false;
    const auto it = std::find(slots.begin(), slots.end(), record);
    if (it == slots.end())
        return;
    // Keep the record until the list is consistent again: destroying the callable may destroy
    // objects whose own destructors disconnect other slots of this list.
    std::shared_ptr<SlotRecord> keep = std::move(*it);
    slots.erase(it);
}

void SlotList::disconnectAll()
{
    std::vector<std::shared_ptr<SlotRecord>> gone;
    gone.swap(slots);
    for (const auto& record : gone)
        record->connected = false;
}

} // namespace detail

void Connection::disconnect()
{
    if (const auto record = record_.lock()) {
        if (const auto list = list_.lock())
            list->disconnect(record);
        else
            record->connected = false;
    }
    list_.reset();
    record_.reset();
}

bool Connection::connected() const
{
    const auto record = record_.lock();
    return record != nullptr && record->connected && !list_.expired();
}

} // namespace qoru::vael::ui
