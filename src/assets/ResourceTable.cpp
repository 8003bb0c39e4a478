// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/ResourceTable.h"

#include "assets/BinaryData.h"

namespace qoru::vael::ui {

// Wraps the generated BinaryData unit as a table: its name list as a span, its lookup by address.
ResourceTable ResourceTable::embedded()
{
    return { std::span<const char* const>(BinaryData::namedResourceList, BinaryData::namedResourceListSize),
        &BinaryData::getNamedResource };
}

} // namespace qoru::vael::ui
