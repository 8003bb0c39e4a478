// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobStyle.h"

#include <map>

namespace qoru::vael::pictures {

namespace {

// Turns one entry of the knob style table into a KnobStyle, checking values as it reads them.
// KnobStyle::read takes the style's own fields and passes each element of "parts" to read_part,
// whose kind decides which further fields are read. Discs and bars go on to read_material, which
// follows a name into the shared materials table, while choose maps words to enum values. Errors
// go to fail on the entry at fault, and the code after each such call relies on it not returning.
template <typename E>
E choose(const StyleValue& entry, const std::string& key, const std::map<std::string, E>& choices, E fallback)
{
    // Only an absent key gives the fallback; a present but unknown word is an error, so a typing
    // mistake can't quietly pick the default.
    if (!entry.has(key))
        return fallback;
    const auto word = entry.text(key);
    const auto found = choices.find(word);
    if (found == choices.end()) {
        // The map is sorted, so the message lists the words alphabetically: "brushed, metal,
        // plastic" for a material's finish.
        std::string known;
        for (const auto& [name, value] : choices)
            known += (known.empty() ? "" : ", ") + name;
        entry.fail(key + ": unknown \"" + word + "\" (one of " + known + ")");
    }
    // Reached only with a match, because fail throws; otherwise this would dereference the end
    // iterator.
    return found->second;
}

KnobMaterial read_material(const StyleValue& part, const StyleValue& materials)
{
    const auto name = part.text("material");
    // An unknown name is reported on the part that uses it, whereas bad values inside the material
    // are reported on the material's own entry.
    if (!materials.has(name))
        part.fail("material: no material \"" + name + "\" in \"materials\"");
    const auto entry = materials.at(name);
    KnobMaterial material;
    material.colour = entry.colour("colour");
    material.finish = choose<KnobMaterial::Finish>(entry, "finish",
        { { "plastic", KnobMaterial::Finish::plastic }, { "metal", KnobMaterial::Finish::metal },
            { "brushed", KnobMaterial::Finish::brushed } },
        KnobMaterial::Finish::plastic);
    material.gloss = static_cast<float>(entry.number("gloss", 0.0, 1.0, 0.3));
    return material;
}

KnobPart read_part(const StyleValue& entry, const StyleValue& materials)
{
    KnobPart part;
    // Checked first because choose would otherwise take a missing kind for a disc.
    if (!entry.has("part"))
        entry.fail("missing \"part\"");
    part.kind = choose<KnobPart::Kind>(entry, "part",
        { { "disc", KnobPart::Kind::disc }, { "bar", KnobPart::Kind::bar }, { "line", KnobPart::Kind::line },
            { "dot", KnobPart::Kind::dot } },
        KnobPart::Kind::disc);
    // f gives no fallback, for fields the entry must state; fo below is for optional ones.
    const auto f = [&](const std::string& key, double min, double max) {
        return static_cast<float>(entry.number(key, min, max));
    };
    const auto fo = [&](const std::string& key, double min, double max, double fallback) {
        return static_cast<float>(entry.number(key, min, max, fallback));
    };
    part.bevel = fo("bevel", 0.0, 0.2, 0.02);
    switch (part.kind) {
    case KnobPart::Kind::disc:
        part.material = read_material(entry, materials);
        part.radius = f("radius", 0.01, 0.5);
        // The upper limit is the radius just read, so the order matters: a radius of 0.3 allows 0
        // to 0.3 here.
        part.innerRadius = fo("innerRadius", 0.0, part.radius, 0.0);
        part.face = choose<KnobPart::Face>(entry, "face",
            { { "flat", KnobPart::Face::flat }, { "dome", KnobPart::Face::dome },
                { "cone", KnobPart::Face::cone }, { "brushed", KnobPart::Face::brushed } },
            KnobPart::Face::flat);
        // The default of 0 is refused for a cone, so a cone has to state where its slope begins.
        if (part.face == KnobPart::Face::cone && part.innerRadius <= 0.0f)
            entry.fail("face \"cone\" needs an \"innerRadius\" above 0");
        part.edge = choose<KnobPart::Edge>(entry, "edge",
            { { "smooth", KnobPart::Edge::smooth }, { "knurl", KnobPart::Edge::knurl },
                { "flutes", KnobPart::Edge::flutes }, { "ribs", KnobPart::Edge::ribs } },
            KnobPart::Edge::smooth);
        // A smooth edge leaves count and depth at 0 without looking at those keys.
        if (part.edge != KnobPart::Edge::smooth) {
            part.count = entry.integer("count", 3, 400);
            part.depth = f("depth", 0.001, part.radius);
        }
        break;
    case KnobPart::Kind::bar:
        part.material = read_material(entry, materials);
        part.shape = choose<KnobPart::Shape>(entry, "shape",
            { { "chickenhead", KnobPart::Shape::chickenhead }, { "wedge", KnobPart::Shape::wedge },
                { "spade", KnobPart::Shape::spade } },
            KnobPart::Shape::chickenhead);
        part.length = f("length", 0.01, 0.5);
        part.tail = f("tail", 0.0, 0.5);
        part.width = f("width", 0.01, 0.5);
        break;
    case KnobPart::Kind::line:
    case KnobPart::Kind::dot:
        part.colour = entry.colour("colour");
        // The same key as a material's finish but with its own words: "metal" is refused on a line
        // or dot.
        part.engraved = choose<bool>(entry, "finish", { { "painted", false }, { "engraved", true } }, false);
        if (part.kind == KnobPart::Kind::line) {
            part.from = f("from", 0.0, 0.5);
            // Starts at from, so a line can't run backwards: with from at 0.1, to must lie between
            // 0.1 and 0.5.
            part.to = f("to", part.from, 0.5);
            part.width = f("width", 0.001, 0.2);
        } else {
            // A dot's distance from the centre is stored in from, and its size shares the disc's
            // radius field.
            part.from = f("at", 0.0, 0.5);
            part.radius = f("radius", 0.001, 0.2);
        }
        break;
    }
    return part;
}

} // namespace

KnobStyle KnobStyle::read(const StyleValue& entry, const StyleValue& materials)
{
    KnobStyle style;
    style.style = entry.text("style");
    // The empty test comes first because front and back are undefined on an empty string.
    // "big_knob" passes; "_big" and "Big" don't.
    if (style.style.empty()
        || style.style.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos
        || style.style.front() == '_' || style.style.back() == '_')
        entry.fail("style: \"" + style.style + "\" must be lower-case words joined by \"_\"");
    style.sizes = entry.texts("sizes");
    if (style.sizes.empty())
        entry.fail("sizes: name at least one size");
    for (const auto& size : style.sizes)
        if (size != "s" && size != "m" && size != "l")
            entry.fail("sizes: unknown size \"" + size + "\" (one of s, m, l)");
    // Table order is kept, as it is the stacking order from bottom to top.
    for (const auto& part : entry.array("parts"))
        style.parts.push_back(read_part(part, materials));
    if (style.parts.empty())
        entry.fail("parts: a knob needs at least one part");
    if (entry.has("shadow")) {
        const auto shadow = entry.at("shadow");
        // Each fallback is the member's own default, so a shadow giving only an opacity of 0.8
        // keeps the radius 0.03 and the offset 0.025.
        style.shadowRadius = static_cast<float>(shadow.number("radius", 0.0, 0.2, style.shadowRadius));
        style.shadowOffset = static_cast<float>(shadow.number("offset", 0.0, 0.2, style.shadowOffset));
        style.shadowOpacity = static_cast<float>(shadow.number("opacity", 0.0, 1.0, style.shadowOpacity));
    }
    return style;
}

} // namespace qoru::vael::pictures
