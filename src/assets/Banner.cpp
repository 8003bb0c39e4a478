// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Banner.h"

#include "assets/LayoutJson.h"

namespace qoru::vael::ui {

// Adds the banner's width and height to the type and origin that Layer writes and reads, all in
// one flat JSON object.
void Banner::serialize(nlohmann::json& out) const
{
    Layer::serialize(out);
    out["width"] = width;
    out["height"] = height;
}

void Banner::deserialize(const nlohmann::json& in)
{
    Layer::deserialize(in);
    set_if_exists(width, in, "width");
    set_if_exists(height, in, "height");
}

} // namespace qoru::vael::ui
