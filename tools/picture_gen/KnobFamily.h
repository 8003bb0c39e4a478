// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The knob frame sets: for every style of knobs.json and each of its sizes, `frames` pictures
// "knob_<style>_<size>_<NN>_<density>x.png" of the knob turned evenly through `sweep` degrees,
// frame 00 at the anticlockwise end, centred on the straight-up position.
class KnobFamily : public PictureFamily {
public:
    explicit KnobFamily(const StyleTable& table);

    std::string name() const override { return "knobs"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
};

} // namespace qoru::vael::pictures
