// SPDX-License-Identifier: GPL-3.0-or-later
#include "Families.h"

#include "AmpFamily.h"
#include "AppPictureFamily.h"
#include "CaseFamily.h"
#include "KnobFamily.h"
#include "LampFamily.h"
#include "LegendFamily.h"

namespace qoru::vael::pictures {

// Constructs each concrete picture family and returns them through owning base pointers, so a
// caller can ask every one for its picture sets in the same way. The knob and lamp families need
// no lettering and take only the style table.
std::vector<std::unique_ptr<PictureFamily>> make_families(const StyleTable& table, const Lettering& lettering)
{
    std::vector<std::unique_ptr<PictureFamily>> families;
    families.push_back(std::make_unique<KnobFamily>(table));
    families.push_back(std::make_unique<LegendFamily>(table, lettering));
    families.push_back(std::make_unique<AmpFamily>(table, lettering));
    families.push_back(std::make_unique<CaseFamily>(table, lettering));
    families.push_back(std::make_unique<LampFamily>(table));
    families.push_back(std::make_unique<AppPictureFamily>(table, lettering));
    return families;
}

} // namespace qoru::vael::pictures
