// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModelBase.h"

#include <memory>

namespace qoru::vael::model {

/// What the parameter stream carries about one parameter that changed.
struct ParameterModelUpdate {
    /// A copy of the parameter with its new value (never the device model's own object), so a
    /// subscriber may keep it and read it on any thread.
    std::shared_ptr<ParameterModelBase> parameter;
    /// The control showing the parameter must move: the change was made on the amplifier itself, or
    /// the parameter is a bypass switch. False when it acknowledges an edit made in the editor.
    bool updateControl = false;
};

} // namespace qoru::vael::model
