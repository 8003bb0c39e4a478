// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// The amplifier refused a command that was queued with an origin (see events::EventBase::origin):
/// its last acknowledgement was an unsupported-message report.
struct CommandRefusal {
    /// The origin the refused command carried; never 0.
    std::uint64_t origin = 0;
    /// The report's code, numbered like UnsupportedErrorType.
    int errorType = 0;

    friend bool operator==(const CommandRefusal&, const CommandRefusal&) = default;
};

} // namespace qoru::vael::interface
