// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <utility>

namespace qoru::vael::model {

/// A part of a unit's definition (texts, formats, list entries) that an object and all its copies
/// share: a node's parameters are copies of the unit's prototype, so they hold their own values but
/// not their own copies of what the definition says. The shared part is immutable; `edit` first gives
/// the holder a copy of its own when anybody else holds the part too, so changing one object never
/// changes another.
///
/// Threads: as the holding object's. A shared part is only read; one that is edited belongs to its
/// holder alone, and a holder is changed by one thread at a time and never copied meanwhile.
template <typename T> class SharedDefinition {
public:
    SharedDefinition()
        : value_(empty())
    {
    }

    const T& get() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    /// The part, for changing; a copy of its own when it was shared.
    T& edit()
    {
        if (value_.use_count() > 1)
            value_ = std::make_shared<T>(*value_);
        return *value_;
    }
    /// Replaces the part (it is then the holder's alone).
    void assign(T value) { value_ = std::make_shared<T>(std::move(value)); }

private:
    // Default-made objects share one default part, so making them allocates nothing; that part is
    // always shared (the static holds it), hence never changed in place.
    static const std::shared_ptr<T>& empty()
    {
        static const std::shared_ptr<T> part = std::make_shared<T>();
        return part;
    }

    std::shared_ptr<T> value_;
};

} // namespace qoru::vael::model
