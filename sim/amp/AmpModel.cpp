// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/AmpModel.h"

#include <array>

namespace qoru::sim {

namespace {

// A fixed table pairs each model with its USB ids and strings for both modes, and the lookup
// returns references into it that stay valid for the whole run.
constexpr std::array<AmpIdentity, 4> identities { {
    { AmpModel::BrantorVX25, "Brantor VX25", 0x37, 0x33, L"Brantor VX25", L"Brantor VX25 Loader" },
    { AmpModel::BrantorVX40s, "Brantor VX40s", 0x46, 0x45, L"Brantor VX40s", L"Brantor VX40s Loader" },
    { AmpModel::BrantorVX50, "Brantor VX50", 0x36, 0x35, L"Brantor VX50", L"Brantor VX50 Loader" },
    { AmpModel::DravikVX25, "Dravik VX25", 0x38, 0x34, L"Dravik VX25", L"Dravik VX25 Loader" },
} };

} // namespace

const AmpIdentity& AmpIdentity::of(AmpModel model)
{
    for (const auto& identity : identities)
        if (identity.model == model)
            return identity;
    // A value outside the four named models falls through to the Brantor VX25 entry.
    return identities.front();
}

} // namespace qoru::sim
