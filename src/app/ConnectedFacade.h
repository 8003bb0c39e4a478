// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace qoru::vael::interface {
class VaelDeviceBase;
class VaelDeviceConnectionManager;
} // namespace qoru::vael::interface

namespace qoru::vael::ui {

// The facade of the amplifier the manager has open, locked; null while none is open.
//
// The manager always holds a facade (a placeholder before the first connection, the last one after
// a disconnection), and a facade without an open amplifier answers from its own model: the preset
// lists, the presets cache and the clipboard must not show or send through it. Any thread.
std::shared_ptr<interface::VaelDeviceBase> connected_facade(
    const interface::VaelDeviceConnectionManager& manager);

} // namespace qoru::vael::ui
