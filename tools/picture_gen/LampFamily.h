// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The indicator lamps ("indicator_<type>_off.png" and "_on.png") and the footswitches
// ("stomp_<type>_off.png"; a pressed switch is shown by the views' overlay, so there is no
// "_on" picture) of lamps.json.
class LampFamily : public PictureFamily {
public:
    explicit LampFamily(const StyleTable& table);

    std::string name() const override { return "lamps"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
};

} // namespace qoru::vael::pictures
