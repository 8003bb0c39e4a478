// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Connection.h"

#include <vector>

namespace qoru::vael::ui {

// The connections one bind call made, in the order it made them (bind.h).
//
// Destroying a Binding disconnects nothing: a dropped Binding keeps its slots connected for as
// long as the source lives. Drop one only when everything the slots touch lives at least as long
// as the source (a component binding its own members, a view model deriving a property from
// others it owns). When the target may die first, keep the binding as a TemporaryBinding or in a
// Bindings list, which disconnect. Movable, not copyable. Message thread only.
class Binding {
public:
    Binding() = default;
    explicit Binding(Connection connection);

    Binding(Binding&&) noexcept = default;
    Binding& operator=(Binding&&) noexcept = default;
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    // Appends a connection.
    void add(Connection connection);
    const std::vector<Connection>& connections() const { return connections_; }

private:
    friend class TemporaryBinding;

    std::vector<Connection> connections_;
};

} // namespace qoru::vael::ui
