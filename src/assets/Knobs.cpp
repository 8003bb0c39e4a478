// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Knobs.h"

namespace qoru::vael::ui {

// Writes and reads the knob row's settings next to the Layer keys in the same JSON object, with
// enumerations and the colour in their text forms.
void Knobs::serialize(nlohmann::json& out) const
{
    Layer::serialize(out);
    // The ui:: prefix is needed: inside this class the plain name finds the member serialize,
    // which hides the namespace's overloads.
    out["size"] = ui::serialize(size);
    out["legend"] = legend;
    out["spacing"] = spacing;
    out["showInSignalChain"] = showInSignalChain;
    out["labelColor"] = ui::serialize(labelColor);
    out["labelPosition"] = ui::serialize(labelPosition);
    out["labelInset"] = labelInset;
}

void Knobs::deserialize(const nlohmann::json& in)
{
    Layer::deserialize(in);
    set_if_exists(size, in, "size");
    set_if_exists(legend, in, "legend");
    set_if_exists(spacing, in, "spacing");
    set_if_exists(showInSignalChain, in, "showInSignalChain");
    set_if_exists(labelColor, in, "labelColor");
    set_if_exists(labelPosition, in, "labelPosition");
    set_if_exists(labelInset, in, "labelInset");
}

} // namespace qoru::vael::ui
