// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Binding.h"
#include "toolkit/signal/ScopedConnection.h"

#include <vector>

namespace qoru::vael::ui {

// A binding that ends with its holder: the connections of a Binding held as scoped connections,
// disconnected (in order) when the TemporaryBinding is destroyed or assigned over. A view keeps
// what it binds from a longer-lived view model this way:
//
//     TemporaryBinding title_ = bind(viewModel.title, titleLabel);
//
// Movable, not copyable. Message thread only.
class TemporaryBinding {
public:
    TemporaryBinding() = default;
    // Takes every connection of `binding`, in order, and leaves it empty. Implicit, so the result
    // of a bind call can be assigned directly.
    TemporaryBinding(Binding&& binding);

    TemporaryBinding(TemporaryBinding&&) noexcept = default;
    TemporaryBinding& operator=(TemporaryBinding&&) noexcept = default;

private:
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
