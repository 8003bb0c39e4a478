// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Layer.h"

#include "assets/LayoutJson.h"

namespace qoru::vael::ui {

// Maps the type word and origin to three keys, read in turn: a type_error at "y" leaves "type" and
// "x" already replaced.
void Layer::serialize(nlohmann::json& out) const
{
    out["type"] = type;
    out["x"] = x;
    out["y"] = y;
}

void Layer::deserialize(const nlohmann::json& in)
{
    set_if_exists(type, in, "type");
    set_if_exists(x, in, "x");
    set_if_exists(y, in, "y");
}

} // namespace qoru::vael::ui
