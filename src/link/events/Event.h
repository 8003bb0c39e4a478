// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/EventBase.h"
#include "link/events/TypeHierarchy.h"

#include <memory>
#include <string>

namespace qoru::vael::events {

/// The event tree: four levels of 8 bits below EventBase. This system uses levels 1 to 3.
using EventConfig = ni::type_hierarchy_detail::builder<EventBase, 4, 8>;

/// The static type of every owning event pointer: queues, handlers and the translator hold events
/// as EventPtr.
using EventRoot = ni::type_hierarchy_detail::id_holder<EventConfig>;
using EventPtr = std::unique_ptr<EventRoot>;

/// Base of event class X whose parent is P (void for a level-1 class).
template <typename X, typename P = void>
using EventNode = ni::type_hierarchy_detail::id_holder<EventConfig, X, P>;

/// The node id of a node event that names no node.
inline const std::string kNullIdentifier;

/// Whether `event` is a T or derived from T.
template <typename T> bool isEvent(const EventRoot& event)
{
    return ni::is_a<T>(event);
}

} // namespace qoru::vael::events
