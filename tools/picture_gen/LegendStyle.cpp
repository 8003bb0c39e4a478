// SPDX-License-Identifier: GPL-3.0-or-later
#include "LegendStyle.h"

namespace qoru::vael::pictures {

namespace {

// Reads a legend entry into plain structs and checks it on the way, so that the painter can index
// the lists without checks of its own. LegendStyle::read handles the name and the files, then
// passes each mark to read_mark, which settles the kind first because later keys depend on it. On
// return a mark other than an arc has at least one position, and a labels mark has exactly one per
// label.
LegendMark read_mark(const StyleValue& entry)
{
    LegendMark mark;
    const auto kind = entry.text("mark");
    if (kind == "dots")
        mark.kind = LegendMark::Kind::dots;
    else if (kind == "ticks")
        mark.kind = LegendMark::Kind::ticks;
    else if (kind == "labels")
        mark.kind = LegendMark::Kind::labels;
    else if (kind == "arc")
        mark.kind = LegendMark::Kind::arc;
    else
        entry.fail("mark: unknown \"" + kind + "\" (one of dots, ticks, labels, arc)");
    mark.colour = entry.colour("colour");
    mark.radius = static_cast<float>(entry.number("radius", 0.05, 0.5));
    // The member's own default is passed as the fallback, so the struct stays the one place where
    // it is set.
    mark.size = static_cast<float>(entry.number("size", 0.001, 0.25, mark.size));
    mark.endSize = static_cast<float>(entry.number("endSize", 0.0, 0.25, 0.0));
    mark.width = static_cast<float>(entry.number("width", 0.001, 0.1, mark.width));
    if (mark.kind == LegendMark::Kind::labels)
        mark.labels = entry.texts("labels");
    if (entry.has("positions"))
        for (double p : entry.numbers("positions", 0.0, 1.0))
            mark.positions.push_back(static_cast<float>(p));
    // For labels the number of texts decides and a "count" key is not read. For the other kinds 0
    // stands for a missing count, which is accepted only for an arc or when positions are given.
    const int count = mark.kind == LegendMark::Kind::labels ? static_cast<int>(mark.labels.size())
                                                            : entry.integer("count", 0, 200, 0);
    if (mark.kind != LegendMark::Kind::arc) {
        if (mark.positions.empty()) {
            // The even spread divides by count - 1, so it needs two marks: a count of 5 gives 0,
            // 0.25, 0.5, 0.75 and 1. A single label therefore needs an explicit position.
            if (count < 2)
                entry.fail("give \"positions\" or a \"count\" of at least 2");
            for (int i = 0; i < count; ++i)
                mark.positions.push_back(static_cast<float>(i) / static_cast<float>(count - 1));
        } else if (mark.kind == LegendMark::Kind::labels && mark.positions.size() != mark.labels.size()) {
            entry.fail("labels and positions differ in number");
        }
    }
    return mark;
}

} // namespace

LegendStyle LegendStyle::read(const StyleValue& entry)
{
    LegendStyle legend;
    legend.name = entry.text("name");
    // The name becomes part of a file name whose parts are joined by "_", so only a-z and 0-9
    // pass.
    if (legend.name.empty()
        || legend.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        entry.fail("name: \"" + legend.name + "\" must be one lower-case word");
    for (const auto& file : entry.array("files")) {
        LegendFile f;
        f.size = file.text("size");
        if (f.size != "s" && f.size != "m" && f.size != "l")
            file.fail("size: unknown \"" + f.size + "\" (one of s, m, l)");
        f.density = file.integer("density", 1, 4);
        legend.files.push_back(f);
    }
    if (legend.files.empty())
        entry.fail("files: a legend needs at least one file");
    // An empty list of marks is accepted, unlike an empty list of files.
    for (const auto& mark : entry.array("marks"))
        legend.marks.push_back(read_mark(mark));
    return legend;
}

} // namespace qoru::vael::pictures
