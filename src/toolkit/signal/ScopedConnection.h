// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Connection.h"

namespace qoru::vael::ui {

// Owns one connection and disconnects it when destroyed or assigned over, so a slot that touches
// its owner ends with that owner. Move-only. Message thread only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    // Implicit, so `ScopedConnection c = signal.connect(...)` reads naturally.
    ScopedConnection(Connection connection) noexcept;
    ~ScopedConnection();

    ScopedConnection(ScopedConnection&& other) noexcept;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void disconnect();
    bool connected() const { return connection_.connected(); }
    // Gives the connection up without disconnecting it.
    Connection release();

private:
    Connection connection_;
};

} // namespace qoru::vael::ui
