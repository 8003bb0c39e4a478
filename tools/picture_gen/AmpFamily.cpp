// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmpFamily.h"

#include "Canvas.h"
#include "GearDrawing.h"

#include <map>
#include <memory>
#include <set>

namespace qoru::vael::pictures {

namespace {

// Turns the catalogue's amplifier designs into pictures, three to a design, all painted by one
// routine that measures in points and scales to pixels. The list is built first: style table and
// catalogue are read and checked, and each design's look is packed into a shared record. Nothing
// is painted until a set's callback runs with a picture index; it then picks the canvas size, the
// scale and how plain the face is. The callbacks keep the record alive themselves but only borrow
// the lettering, which has to outlive them.
struct AmpFace {
    // Names the files and also seeds the grain, so renaming a design changes its texture too.
    std::string stem;
    std::string label;
    juce::String grille;
    juce::Colour grilleColour;
    // "script" or "badge"; draw_face takes any other value as the strip, which is why sets()
    // checks the word first.
    std::string plate;
    bool corners;
    juce::Colour piping;
    juce::Colour face;
    juce::Colour panel;
    juce::Colour lettering;
    juce::Colour accent;
    bool tweed;
    // Gives tighter corners: a radius of 10 points instead of 18 on the cabinet, and 4 instead of
    // 6 on the panel.
    bool talsen;
    float widthPoints;
};

// Draws the face at `s` pixels per point; `plain` leaves out the grain and shadows.
void draw_face(
    juce::Graphics& g, const AmpFace& a, float s, float heightPoints, bool plain, const Lettering& lettering)
{
    // Lengths below are in points and pass through here, so one layout serves every size: at 2
    // pixels per point, p(18) is 36 pixels.
    const auto p = [s](float v) { return v * s; };
    const juce::Rectangle<float> cabinet(p(4), p(4), p(a.widthPoints - 8), p(heightPoints - 10));
    if (!plain)
        GearDrawing::shadow(g, cabinet, p(18), p(5));
    {
        // The rounded clip lasts only for this block. Without the restore at its end, the handle
        // that rises above the cabinet would be cut off.
        juce::Graphics::ScopedSaveState state(g);
        juce::Path body;
        body.addRoundedRectangle(cabinet, p(a.talsen ? 10 : 18));
        g.reduceClipRegion(body);
        // The whole "plain or small" test picks the grain size, zero switching it off. Seeding
        // from the stem gives a design the same grain each time the same build draws it.
        GearDrawing::tolex(g, cabinet, a.face, plain || s < 0.5f ? 0.0f : p(1.6f),
            static_cast<std::uint32_t>(std::hash<std::string> {}(a.stem)));
        if (a.tweed) {
            // Twill: fine diagonal stripes under a coat of yellowed lacquer.
            g.setColour(GearDrawing::shade(a.face, -0.28f).withAlpha(0.55f));
            // Each stripe climbs to the right by the cabinet's full height, so the first starts
            // one height left of the edge. Starting at the edge would leave the upper left
            // triangle bare; the clip trims what hangs over.
            for (float x = cabinet.getX() - cabinet.getHeight(); x < cabinet.getRight(); x += p(3.0f))
                g.drawLine(
                    x, cabinet.getBottom(), x + cabinet.getHeight(), cabinet.getY(), std::max(0.6f, p(0.9f)));
            g.setColour(juce::Colour(0x18a06010));
            g.fillRect(cabinet);
        }
        // Still inside the clip, so this plain rectangle of light above and shade below follows
        // the rounded corners.
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), cabinet.getTopLeft(),
            juce::Colours::black.withAlpha(0.30f), cabinet.getBottomLeft(), false));
        g.fillRect(cabinet);
    }

    // The control panel along the top, where the module layout puts the lamp and the knob row.
    const juce::Rectangle<float> panel(p(22), p(16), p(a.widthPoints - 44), p(176));
    GearDrawing::litBox(g, panel, p(a.talsen ? 4 : 6), a.panel);
    if (!plain && s >= 0.5f) {
        // Brushed finish: fine horizontal strokes.
        juce::Random random(static_cast<juce::int64>(std::hash<std::string> {}(a.stem + "panel")));
        // The step is at least one pixel, so no row is painted twice. At 2 pixels per point it is
        // 1.5: y runs 36, 37.5, 39, 40.5 and lands on rows 36, 37, 39 and 40, leaving gaps in the
        // brushing.
        for (float y = panel.getY() + p(2); y < panel.getBottom() - p(2); y += std::max(1.0f, p(0.75f))) {
            g.setColour((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha(0.035f));
            g.drawHorizontalLine(static_cast<int>(y), panel.getX() + p(4), panel.getRight() - p(4));
        }
    }
    // The direction of the shade follows the panel's brightness, so the line stands out on light
    // and dark panels alike.
    g.setColour(GearDrawing::shade(a.panel, a.panel.getBrightness() > 0.5f ? -0.35f : 0.25f).withAlpha(0.8f));
    g.drawRoundedRectangle(panel.reduced(p(8)), p(3), std::max(1.0f, p(1.2f)));
    // A thin accent line under the knob row, and the input jacks left of it, under the lamp.
    g.setColour(a.accent.withAlpha(0.85f));
    g.fillRect(
        panel.getX() + p(14), panel.getBottom() - p(20), panel.getWidth() - p(28), std::max(1.0f, p(2)));
    for (const float x : { 44.0f, 84.0f }) {
        const juce::Point<float> jack(panel.getX() + p(x), panel.getY() + p(122));
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffeeeeee), jack.translated(-p(8), -p(8)),
            juce::Colour(0xff555555), jack.translated(p(8), p(8)), false));
        g.fillEllipse(juce::Rectangle<float>(p(20), p(20)).withCentre(jack));
        g.setColour(juce::Colour(0xff0a0a0a));
        g.fillEllipse(juce::Rectangle<float>(p(9), p(9)).withCentre(jack));
    }
    // Depends on scale alone, not on `plain`: the signal chain picture keeps its screws, and only
    // a small thumbnail loses them.
    if (s >= 0.5f) {
        GearDrawing::screw(g, { panel.getX() + p(10), panel.getY() + p(10) }, p(4));
        GearDrawing::screw(g, { panel.getRight() - p(10), panel.getY() + p(10) }, p(4));
        GearDrawing::screw(g, { panel.getX() + p(10), panel.getBottom() - p(10) }, p(4));
        GearDrawing::screw(g, { panel.getRight() - p(10), panel.getBottom() - p(10) }, p(4));
    }

    // Grille with its piping.
    const juce::Rectangle<float> cloth(p(40), p(212), p(a.widthPoints - 80), p(heightPoints - 250));
    g.setColour(a.piping);
    // A 3-point stroke centred 4 points outside the cloth leaves 2.5 points between them, so the
    // cloth's rectangle does not cover the piping.
    g.drawRoundedRectangle(cloth.expanded(p(4)), p(8), p(3));
    GearDrawing::grille(g, cloth, a.grilleColour, a.grille, p(3.2f));

    // Metal corner caps of the later, road-going cabinets.
    if (a.corners) {
        const float c = p(34);
        for (const auto& corner : { cabinet.getTopLeft(), cabinet.getTopRight(), cabinet.getBottomLeft(),
                 cabinet.getBottomRight() }) {
            // Centred on the corner, three quarters of the cap would lie outside; constraining it
            // slides the whole square inward until it sits flush.
            const auto cap = juce::Rectangle<float>(c, c).withCentre(corner).constrainedWithin(cabinet);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd0d0d0), cap.getTopLeft(),
                juce::Colour(0xff3c3c3c), cap.getBottomRight(), false));
            g.fillRoundedRectangle(cap, p(6));
            g.setColour(juce::Colours::black.withAlpha(0.5f));
            g.drawRoundedRectangle(cap, p(6), std::max(1.0f, p(1)));
            GearDrawing::screw(g, cap.getCentre(), p(3));
        }
    }

    // Name plate.
    const juce::Point<float> plateCentre(cloth.getCentreX(), cloth.getY() + cloth.getHeight() * 0.28f);
    if (a.plate == "script") {
        auto word = lettering.centred(a.label, p(62), plateCentre);
        // The shear moves a point left by a quarter of its y, measured from the picture's top: at
        // y 400 that is 100 pixels. The recentring below takes out the shift and leaves only the
        // slant.
        word.applyTransform(juce::AffineTransform::shear(-0.25f, 0.0f).translated(p(8) * 0.25f * 5.0f, 0.0f));
        const auto box = word.getBounds();
        word.applyTransform(juce::AffineTransform::translation(plateCentre - box.getCentre()));
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillPath(word, juce::AffineTransform::translation(p(1.5f), p(2)));
        g.setColour(a.lettering);
        g.fillPath(word);
        g.setColour(a.lettering);
        const auto under = word.getBounds();
        g.drawLine(under.getX() + under.getWidth() * 0.15f, under.getBottom() + p(6), under.getRight(),
            under.getBottom() + p(4), p(3));
    } else if (a.plate == "badge") {
        auto word = lettering.centred(a.label, p(40), plateCentre);
        // The word is laid out before anything is painted because the badge takes its size from
        // it, so a longer name gets a wider badge.
        const auto box = word.getBounds().expanded(p(18), p(12));
        if (!plain)
            GearDrawing::shadow(g, box, p(6), p(3));
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4ecd8), box.getTopLeft(),
            juce::Colour(0xff8a7a5a), box.getBottomLeft(), false));
        g.fillRoundedRectangle(box, p(6));
        g.setColour(juce::Colour(0xff1a1612));
        // Leaves a 3-point rim of the metal gradient showing around the dark field.
        g.fillRoundedRectangle(box.reduced(p(3)), p(4));
        g.setColour(juce::Colour(0xffe8d8b0));
        g.fillPath(word);
    } else {
        // A full-width logo strip low on the cloth.
        const juce::Rectangle<float> strip(cloth.getX(), cloth.getBottom() - p(64), cloth.getWidth(), p(64));
        g.setColour(juce::Colours::black.withAlpha(0.8f));
        g.fillRect(strip);
        g.setColour(a.accent);
        g.fillRect(strip.withHeight(std::max(1.0f, p(4))));
        auto word = lettering.atTopLeft(a.label, p(34), { strip.getX() + p(30), strip.getY() + p(17) });
        g.setColour(a.lettering);
        g.fillPath(word);
    }

    // Tall handle shadow on top; feet below.
    if (!plain && s >= 0.5f) {
        const juce::Rectangle<float> handle(
            cabinet.getCentreX() - p(80), cabinet.getY() - p(2), p(160), p(8));
        g.setColour(juce::Colour(0xff141414));
        g.fillRoundedRectangle(handle, p(4));
    }
}

} // namespace

// Both arguments are kept by reference and must outlive this object.
AmpFamily::AmpFamily(const StyleTable& table, const Lettering& lettering)
    : table_(table)
    , lettering_(lettering)
{
}

// Without amps.json there are no pictures and no error. With it, the rows used are checked here,
// so a bad entry shows up before any drawing starts.
std::vector<PictureSet> AmpFamily::sets() const
{
    if (!table_.has("amps.json"))
        return {};
    const auto root = table_.root("amps.json");
    const int density = root.integer("density", 1, 4);
    const float height = static_cast<float>(root.number("height", 200, 2000));
    const float width = static_cast<float>(root.number("width", 400, 4000));
    const float wideWidth = static_cast<float>(root.number("wideWidth", 400, 4000));
    // Points become pixels: 128 at density 2 makes a 256-pixel square.
    const int thumb = root.integer("thumbnail", 16, 512) * density;

    // Indexed by stem so that catalogue rows can look up their face. A face no row asks for is
    // left undrawn without complaint.
    std::map<std::string, StyleValue> styles;
    for (const auto& entry : root.array("designs"))
        if (!styles.emplace(entry.text("stem"), entry).second)
            entry.fail("the design " + entry.text("stem") + " is listed twice");

    // The catalogue sits beside the style folder: its rows name the designs and their colours.
    const auto catalogue = table_.root("../catalogue.json");
    std::vector<PictureSet> sets;
    std::set<std::string> seen;
    for (const auto& unit : catalogue.array("units")) {
        if (!unit.has("design"))
            continue;
        const auto design = unit.at("design");
        // The kind is tested first, so stems of other gear never enter `seen`. Where several
        // amplifier rows share a stem, the first one decides colours and knob size.
        if (design.text("kind") != "amp" || !seen.insert(design.text("stem")).second)
            continue;
        const auto stem = design.text("stem");
        const auto found = styles.find(stem);
        // The iterator is dereferenced straight after this, so the code relies on fail() not
        // returning.
        if (found == styles.end())
            design.fail("amps.json has no face for the design " + stem);
        const auto& style = found->second;
        const auto colours = design.at("colours");
        const bool large = design.at("knobs").text("size") == "large";
        // The values are given in the order of the struct's fields, so reordering those means
        // reordering these. The rfind call from position 0 is a "starts with" test, and large
        // knobs select the wider cabinet.
        auto face = std::make_shared<AmpFace>(AmpFace { stem, style.text("name"), style.text("grille"),
            style.colour("grilleColour"), style.text("plate"), style.integer("corners", 0, 1, 0) == 1,
            style.colour("piping"), colours.colour("face"), colours.colour("panel"),
            style.colour("lettering", juce::Colour(0xfff2ead8)), style.colour("accent"),
            style.text("covering", "tolex") == "tweed", stem.rfind("talsen_", 0) == 0,
            large ? wideWidth : width });
        const juce::String grille = face->grille;
        if (grille != "weave" && grille != "slats" && grille != "mesh" && grille != "diagonal")
            style.fail("grille: expected weave, slats, mesh or diagonal");
        // draw_face only knows whether the covering is tweed; a misspelt word would otherwise pass
        // quietly as tolex.
        if (const auto covering = style.text("covering", "tolex"); covering != "tolex" && covering != "tweed")
            style.fail("covering: expected tolex or tweed");
        if (face->plate != "script" && face->plate != "badge" && face->plate != "strip")
            style.fail("plate: expected script, badge or strip");

        PictureSet set;
        set.title = stem;
        // The position here is the index passed to the callback: 0 detail, 1 signal chain, 2
        // thumbnail.
        set.files = { "amp_" + stem + "_detail.png", "amp_" + stem + "_signal_chain.png",
            "amp_" + stem + "_thumbnail.png" };
        // The detail pictures are large: the generator's sheet shows the thumbnails.
        set.previews = { 2 };
        // Capturing this local reference instead of the member keeps `this` out of the callback,
        // which may then outlive the family object.
        const Lettering& lettering = lettering_;
        set.draw = [face, density, height, thumb, &lettering](int index) {
            if (index == 2) {
                Canvas canvas(thumb, thumb, 2);
                // The face is fitted to the width and centred in height. With a 1000 by 800 face
                // on a 500-unit canvas the scale is 0.5, the face is 400 tall and moves down by
                // 50; a face taller than wide gets a negative offset and loses its top and bottom
                // equally.
                const float s = canvas.width() / face->widthPoints;
                canvas.graphics().addTransform(
                    juce::AffineTransform::translation(0.0f, (canvas.height() - height * s) * 0.5f));
                draw_face(canvas.graphics(), *face, s, height, true, lettering);
                return canvas.finish();
            }
            const int w = static_cast<int>(face->widthPoints) * density;
            const int h = static_cast<int>(height) * density;
            Canvas canvas(w, h, 1);
            // Index 0 and 1 share size and scale and differ only in `plain`, so the two pictures
            // line up exactly.
            draw_face(canvas.graphics(), *face, static_cast<float>(density), height, index == 1, lettering);
            return canvas.finish();
        };
        sets.push_back(std::move(set));
    }
    return sets;
}

} // namespace qoru::vael::pictures
