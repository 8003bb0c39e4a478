// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobFamily.h"

#include "KnobGeometry.h"
#include "KnobPainter.h"

#include <fmt/format.h>

#include <memory>
#include <numbers>
#include <set>

namespace qoru::vael::pictures {

// Turns the knob table into picture sets, one for each style and size. No picture is painted while
// the sets are built: sets() reads the table, makes the file names and gives each set a function
// that paints one frame on request. A repeated style name stops the run, since both entries could
// claim the same file names.
KnobFamily::KnobFamily(const StyleTable& table)
    : table_(table)
{
}

std::vector<PictureSet> KnobFamily::sets() const
{
    const auto root = table_.root("knobs.json");
    const auto geometry = KnobGeometry::read(root);
    const auto azimuth = static_cast<float>(root.at("light").number("azimuth", -180.0, 180.0));
    const int oversampling = root.integer("oversampling", 1, 4, 2);
    const auto painter
        = std::make_shared<KnobPainter>(Lighting(azimuth * std::numbers::pi_v<float> / 180.0f), oversampling);
    const auto materials = root.at("materials");

    std::vector<PictureSet> sets;
    std::set<std::string> seen;
    for (const auto& entry : root.array("styles")) {
        const auto style = std::make_shared<const KnobStyle>(KnobStyle::read(entry, materials));
        if (!seen.insert(style->style).second)
            entry.fail("style \"" + style->style + "\" is listed twice");
        for (const auto& size : style->sizes) {
            const int side = geometry.sidePoints(size) * geometry.density;
            PictureSet set;
            set.title = style->style + " " + size;
            for (int k = 0; k < geometry.frames; ++k)
                set.files.push_back(
                    fmt::format("knob_{}_{}_{:02}_{}x.png", style->style, size, k, geometry.density));
            // The two ends and the middle of the sweep: 0, 45 and 90 for 91 frames.
            set.previews = { 0, (geometry.frames - 1) / 2, geometry.frames - 1 };
            // Captures by value because the function outlives this call; the shared pointers keep
            // the painter and the style alive for as long as a set needs them.
            set.draw = [painter, style, side, geometry](
                           int index) { return painter->paint(*style, side, geometry.frameAngle(index)); };
            sets.push_back(std::move(set));
        }
    }
    return sets;
}

} // namespace qoru::vael::pictures
