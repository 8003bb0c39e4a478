// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/property/Binding.h"

#include <utility>

namespace qoru::vael::ui {

Binding::Binding(Connection connection)
{
    // Pushed in the body because an initializer list for the vector would copy the connection.
    connections_.push_back(std::move(connection));
}

void Binding::add(Connection connection)
{
    connections_.push_back(std::move(connection));
}

} // namespace qoru::vael::ui
