// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::ui {

// Property policy for values without a useful equality (a whole preset list, a signed-in user,
// the active node): every assignment counts as a change and is announced.
struct AlwaysUpdatePolicy {
    template <typename T> constexpr bool operator()(const T&, const T&) const noexcept { return true; }
};

} // namespace qoru::vael::ui
