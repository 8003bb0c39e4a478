// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The amplifier pictures: for every amplifier design the catalogue names (in catalogue order, each
// stem once) "amp_<stem>_detail.png", "amp_<stem>_signal_chain.png" (the same face, plainer, at the
// same size, since the views scale both by the detail picture) and "amp_<stem>_thumbnail.png".
// Colours and knob size come from the catalogue row, the era look from amps.json.
class AmpFamily : public PictureFamily {
public:
    AmpFamily(const StyleTable& table, const Lettering& lettering);

    std::string name() const override { return "amplifiers"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
    const Lettering& lettering_;
};

} // namespace qoru::vael::pictures
