// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"

namespace qoru::vael::ui {

// A list model whose rows can change: the list view rebuilds its row components on modelChanged.
// Message thread only.
class IModelChanged {
public:
    virtual ~IModelChanged() = default;

    Signal<void()> modelChanged;
};

} // namespace qoru::vael::ui
