// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <boost/lockfree/policies.hpp>
#include <boost/lockfree/queue.hpp>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace qoru {

/// A bounded first-in-first-out queue of owned T, lock-free for any number of producers and
/// consumers on any threads.
///
/// All N nodes are allocated with the queue, so push and pop never allocate and at most N elements
/// wait at once. The queue owns what it holds: push takes an element over, pop hands it to the
/// caller, and the destructor destroys whatever is still inside (through T's virtual destructor when
/// T is a base class).
template <typename T, std::size_t N> class ConcurrentQueue {
public:
    static constexpr std::size_t capacity = N;

    ConcurrentQueue() = default;
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    ~ConcurrentQueue() { clear(); }

    /// Takes `item` over and queues it. Returns false when the queue is full; the item is then
    /// destroyed. Throws std::invalid_argument for a null item, leaving the queue unchanged.
    bool push(std::unique_ptr<T> item)
    {
        if (!item)
            throw std::invalid_argument("null items may not be placed in the queue");
        if (!queue.bounded_push(item.get()))
            return false;
        item.release();
        return true;
    }

    /// Creates an E from `args` and queues it, as push(std::unique_ptr<T>).
    template <typename E, typename... Args> bool push(Args&&... args)
    {
        return push(std::unique_ptr<T>(new E(std::forward<Args>(args)...)));
    }

    /// The oldest element, now owned by the caller; empty when the queue is empty.
    std::unique_ptr<T> pop()
    {
        T* item = nullptr;
        if (!queue.pop(item))
            return nullptr;
        return std::unique_ptr<T>(item);
    }

    /// Pops and destroys every element. Returns how many there were.
    std::size_t clear()
    {
        std::size_t count = 0;
        while (pop())
            ++count;
        return count;
    }

    /// A snapshot: another thread may push or pop right after the answer.
    bool empty() const { return queue.empty(); }

private:
    // A compile-time capacity makes Boost keep the nodes in an array inside the object.
    boost::lockfree::queue<T*, boost::lockfree::capacity<N>> queue;
};

} // namespace qoru
