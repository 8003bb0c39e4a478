// SPDX-License-Identifier: GPL-3.0-or-later
#include "LegendFamily.h"

#include "LegendPainter.h"

#include <memory>
#include <set>

namespace qoru::vael::pictures {

// Turns the legend table into one picture set. A single pass over the entries builds the file
// names, the preview indices and a parallel list of what to draw, and the draw callback later
// looks up that list by file index. The callback owns the painter and the list through shared
// pointers, so it still works after sets() has returned. The lettering is only referenced and must
// outlive the returned set.
LegendFamily::LegendFamily(const StyleTable& table, const Lettering& lettering)
    : table_(table)
    , lettering_(lettering)
{
}

std::vector<PictureSet> LegendFamily::sets() const
{
    const auto geometry = KnobGeometry::read(table_.root("knobs.json"));
    const auto root = table_.root("legends.json");
    const auto painter
        = std::make_shared<LegendPainter>(geometry, lettering_, root.integer("oversampling", 1, 4, 2));

    struct File {
        std::shared_ptr<const LegendStyle> legend;
        int side;
    };
    auto files = std::make_shared<std::vector<File>>();
    PictureSet set;
    set.title = "legends";
    std::set<std::string> seen;
    for (const auto& entry : root.array("legends")) {
        const auto legend = std::make_shared<const LegendStyle>(LegendStyle::read(entry));
        for (const auto& file : legend->files) {
            const auto name = "legend_" + legend->name + "_" + file.size
                + (file.density == 1 ? std::string() : "_" + std::to_string(file.density) + "x") + ".png";
            if (!seen.insert(name).second)
                entry.fail("the file " + name + " is listed twice");
            // Taken before the push below, so it is the index the new file is about to get.
            set.previews.push_back(static_cast<int>(set.files.size()));
            set.files.push_back(name);
            // Pushed in step with set.files, so index i means the same picture in both. A side of
            // 40 points at density 2 is drawn 80 pixels wide.
            files->push_back({ legend, geometry.sidePoints(file.size) * file.density });
        }
    }
    set.draw = [painter, files](int index) {
        const auto& file = files->at(static_cast<std::size_t>(index));
        return painter->paint(*file.legend, file.side);
    };
    return { std::move(set) };
}

} // namespace qoru::vael::pictures
