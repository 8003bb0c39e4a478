// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lettering.h"
#include "PictureFamily.h"
#include "StyleTable.h"

#include <memory>
#include <vector>

namespace qoru::vael::pictures {

// Every picture family the generator draws, in the order the resource table embeds them. A new
// family is one class and one line here. The families keep references to `table` and
// `lettering`, which must outlive them.
std::vector<std::unique_ptr<PictureFamily>> make_families(
    const StyleTable& table, const Lettering& lettering);

} // namespace qoru::vael::pictures
