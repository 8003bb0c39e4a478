// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The knob legends of legends.json, one set holding every file: "legend_<name>_<size>_<d>x.png",
// or "legend_<name>_<size>.png" at density 1, each the size of the knob square it sits behind
// (sides and sweep from knobs.json).
class LegendFamily : public PictureFamily {
public:
    LegendFamily(const StyleTable& table, const Lettering& lettering);

    std::string name() const override { return "legends"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
    const Lettering& lettering_;
};

} // namespace qoru::vael::pictures
