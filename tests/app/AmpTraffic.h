// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MessageLoop.h"
#include "amp/SimAmp.h"
#include "device/VaelDeviceBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace qoru::vael::ui::testing {

// Envelope kinds a simulated amplifier receives.
inline constexpr int loadSlotKind = 33;
inline constexpr int auditionStateKind = 62;

// How many envelopes of `kind` the amplifier has received.
inline std::size_t received(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp, int kind)
{
    const auto kinds = amp.amp->receivedKinds();
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
}

// Waits until everything the editor queued on `facade` so far has reached the amplifier: commands
// go out in order, so once a request queued now has arrived, so has everything before it.
inline ::testing::AssertionResult sent_so_far(
    const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp, interface::VaelDeviceBase& facade)
{
    const auto before = received(amp, auditionStateKind);
    facade.requestIsAuditioning();
    if (pump_until([&] { return received(amp, auditionStateKind) > before; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the amplifier received nothing";
}

} // namespace qoru::vael::ui::testing
