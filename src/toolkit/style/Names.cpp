// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/style/Names.h"

namespace qoru::vael::ui::spec::names {

// Translates an effect category into its display word by two exact comparisons; an unmatched one
// comes back as a copy.
std::string category_display_name(const std::string& category)
{
    if (category == "mod")
        return "modulation";
    if (category == "stomp")
        return "stompbox";
    return category;
}

} // namespace qoru::vael::ui::spec::names
