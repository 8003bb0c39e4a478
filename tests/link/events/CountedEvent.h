// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace qoru::vael::events::test_support {

/// The tags of destroyed CountedEvents, in destruction order; safe from any thread.
class DestructionLog {
public:
    void add(int tag)
    {
        std::lock_guard lock(mutex);
        tags.push_back(tag);
    }
    std::vector<int> snapshot() const
    {
        std::lock_guard lock(mutex);
        return tags;
    }
    bool contains(int tag) const
    {
        std::lock_guard lock(mutex);
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    std::size_t size() const
    {
        std::lock_guard lock(mutex);
        return tags.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<int> tags;
};

/// A test event with a tag that reports its destruction.
class CountedEvent : public EventNode<CountedEvent, CommandEvent> {
public:
    CountedEvent(int tag, DestructionLog& log)
        : tag(tag)
        , log(log)
    {
    }
    ~CountedEvent() override { log.add(tag); }

    int tag;
    DestructionLog& log;
};

} // namespace qoru::vael::events::test_support
