// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru {

/// The process-wide instance of T, created on first use (thread-safe: a function-local static)
/// and not destroyed while the process runs. T needs a default constructor reachable from here.
/// T may derive from Singleton<T> (the holder pattern) or be any default-constructible type.
template <typename T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& instance()
    {
        // Deliberately leaked: the instance must outlive every static destructor that may
        // still reach it (worker threads being joined at exit).
        static T* const object = new T();
        return *object;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

} // namespace qoru
