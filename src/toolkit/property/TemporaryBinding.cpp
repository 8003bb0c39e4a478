// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/property/TemporaryBinding.h"

#include <utility>

namespace qoru::vael::ui {

TemporaryBinding::TemporaryBinding(Binding&& binding)
{
    // Reserved before the first move, so a failed allocation here leaves the binding whole.
    connections_.reserve(binding.connections_.size());
    for (Connection& connection : binding.connections_)
        connections_.emplace_back(std::move(connection));
    // Moving elements out does not shorten the vector.
    binding.connections_.clear();
}

} // namespace qoru::vael::ui
