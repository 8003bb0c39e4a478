// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Bind.h"
#include "toolkit/property/Binding.h"
#include "toolkit/property/TemporaryBinding.h"

#include <utility>
#include <vector>

namespace qoru::vael::ui {

// The bindings a view keeps, in the order made; clearing or destroying the list disconnects them
// all. A view bound to a longer-lived view model holds one as a member (declared after the
// components it binds, so it ends first); a re-used list row clears it before binding the next
// row object.
//
//     Bindings bindings_;
//     bindings_.bind(viewModel.title, titleLabel);                            // bind(...), kept
//     bindings_.bind(viewModel.canSave, saveButton, converters::Enabled {});
//     bindings_.add(dependency_binding(...));
//     bindings_.clear();
//
// Not copyable; movable. Message thread only.
class Bindings {
public:
    Bindings() = default;
    Bindings(Bindings&&) noexcept = default;
    Bindings& operator=(Bindings&&) noexcept = default;

    // Makes a binding with the matching bind call (bind.h) and keeps it.
    template <typename... Args> void bind(Args&&... args) { add(ui::bind(std::forward<Args>(args)...)); }
    // Keeps a binding made elsewhere.
    void add(Binding&& binding) { list_.emplace_back(std::move(binding)); }
    // Disconnects and forgets every kept binding.
    void clear() { list_.clear(); }
    bool empty() const noexcept { return list_.empty(); }

private:
    std::vector<TemporaryBinding> list_;
};

} // namespace qoru::vael::ui
