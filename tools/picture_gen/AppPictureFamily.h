// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"
#include "StyleTable.h"

namespace qoru::vael::pictures {

// The application's own pictures of app.json: the splash picture and logo, the backup and
// device-list amplifiers, the cloud of the empty backup list, the pedal cables, the connect-USB
// and firmware illustrations, the tileable header and footer textures and the swap icon at
// density 2 ("icon-swap@2x.png"). The empty-pedal outline and the other icons are hand-written
// SVG files, not drawn here.
class AppPictureFamily : public PictureFamily {
public:
    AppPictureFamily(const StyleTable& table, const Lettering& lettering);

    std::string name() const override { return "application"; }
    std::vector<PictureSet> sets() const override;

private:
    const StyleTable& table_;
    const Lettering& lettering_;
};

} // namespace qoru::vael::pictures
