// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The effect cases of cases.json: per design "<stem>_detail.png" and "<stem>_thumbnail.png"; per
// colour the blank generic case "case_talsen_generic_<colour>_detail.png" (its name is written by
// the views into the banner area); per effect kind the generic thumbnail
// "case_talsen_generic_<kind>_thumbnail.png". Each case leaves its footswitch and lamp places
// clear where the module layout puts them.
class CaseFamily : public PictureFamily {
public:
    CaseFamily(const StyleTable& table, const Lettering& lettering);

    std::string name() const override { return "cases"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
    const Lettering& lettering_;
};

} // namespace qoru::vael::pictures
