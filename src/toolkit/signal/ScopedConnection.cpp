// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/signal/ScopedConnection.h"

#include <utility>

namespace qoru::vael::ui {

// Ties a slot's connection to one owner. Moves go through release(), which empties the source, so
// the destructor of the moved-from object disconnects nothing.
ScopedConnection::ScopedConnection(Connection connection) noexcept
    : connection_(std::move(connection))
{
}

ScopedConnection::~ScopedConnection()
{
    connection_.disconnect();
}

ScopedConnection::ScopedConnection(ScopedConnection&& other) noexcept
    : connection_(other.release())
{
}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept
{
    // Without this check a self-move would disconnect the slot before release() could hand it
    // back.
    if (this != &other) {
        connection_.disconnect();
        connection_ = other.release();
    }
    return *this;
}

void ScopedConnection::disconnect()
{
    connection_.disconnect();
}

Connection ScopedConnection::release()
{
    return std::exchange(connection_, Connection {});
}

} // namespace qoru::vael::ui
