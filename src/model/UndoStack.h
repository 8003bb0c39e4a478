// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/UndoItem.h"

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace qoru {

/// A bounded history of snapshots, oldest first, with the position of the snapshot the edited
/// object matches (`index`) and a flag for changes made since that snapshot was taken
/// (`pendingChange`).
///
/// Plain value, no locking: one thread changes it at a time.
template <typename T> class UndoStack {
public:
    static constexpr std::size_t defaultMaxSize = 128;

    explicit UndoStack(std::size_t maxSize = defaultMaxSize)
        : m_maxSize(maxSize == 0 ? 1 : maxSize)
    {
    }

    /// Records one step: drops the redo tail (the snapshots after `index`), appends the snapshot,
    /// makes it current, drops the oldest snapshots beyond the limit and clears `pendingChange`.
    void capture(const T& item, const std::string& label)
    {
        while (!m_items.empty() && m_index < m_items.size() - 1) {
            m_items.pop_back();
        }
        m_items.emplace_back(item, label);
        m_index = m_items.size() - 1;
        while (m_items.size() > m_maxSize) {
            m_items.pop_front();
            if (m_index > 0) {
                --m_index;
            }
        }
        m_pendingChange = false;
    }

    /// Empties the history and resets the position; `pendingChange` keeps its value.
    void clear()
    {
        m_items.clear();
        m_index = 0;
    }

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    std::size_t maxSize() const { return m_maxSize; }

    std::size_t index() const { return m_index; }
    /// Moves the position. Throws std::out_of_range unless `position` names a snapshot.
    void index(std::size_t position)
    {
        if (position >= m_items.size()) {
            throw std::out_of_range("UndoStack::index out of bounds");
        }
        m_index = position;
    }

    bool pendingChange() const { return m_pendingChange; }
    void pendingChange(bool pending) { m_pendingChange = pending; }

    /// Something to step back to: an older snapshot, or changes not yet recorded.
    bool canUndo() const { return !m_items.empty() && (m_index > 0 || m_pendingChange); }
    /// A newer snapshot to step forward to. False while changes are pending: stepping forward would
    /// throw them away, so they must be recorded first.
    bool canRedo() const { return !m_items.empty() && m_index < m_items.size() - 1 && !m_pendingChange; }

    /// Calls `change` with every snapshot, oldest first, to change it in place; labels, position
    /// and `pendingChange` stay.
    template <typename Change> void changeEach(Change change)
    {
        for (auto& item : m_items) {
            change(item.item);
        }
    }

    /// The snapshot at `position`. Throws std::out_of_range past the end.
    const UndoItem<T>& at(std::size_t position) const { return m_items.at(position); }

    /// The labels, oldest first.
    std::vector<std::string> labels() const
    {
        std::vector<std::string> result;
        result.reserve(m_items.size());
        for (const auto& item : m_items) {
            result.push_back(item.label);
        }
        return result;
    }

private:
    std::deque<UndoItem<T>> m_items;
    std::size_t m_index = 0;
    std::size_t m_maxSize;
    bool m_pendingChange = false;
};

} // namespace qoru
