// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace qoru::sim {

/// The amplifier models the simulator can be.
enum class AmpModel { BrantorVX25, BrantorVX40s, BrantorVX50, DravikVX25 };

/// How one model shows itself on USB. The simulator keeps its own table, apart from the product's,
/// so that a wrong id on either side shows up in a test instead of agreeing with itself.
struct AmpIdentity {
    AmpModel model;
    std::string_view name; ///< "Brantor VX25" and so on
    std::uint16_t normalProductId;
    std::uint16_t updateProductId; ///< in firmware-update mode
    std::wstring_view normalProductString;
    std::wstring_view updateProductString;

    static const AmpIdentity& of(AmpModel model);
};

} // namespace qoru::sim
