// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaseFamily.h"

#include "Canvas.h"
#include "GearDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace qoru::vael::pictures {

namespace {

// The layout shared by all cases, in points. draw_case multiplies what it uses by its own scale,
// so the same numbers serve the large picture and the thumbnail.
struct CaseGeometry {
    float width;
    float height;
    juce::Rectangle<float> banner;
    // Near the top left corner of the footswitch plate, not its centre: the plate starts 10 points
    // left of and above it and measures 112 by 66. A stomp at (100, 380) puts the plate at 90 to
    // 202 across and 370 to 436 down.
    juce::Point<float> stomp;
    juce::Point<float> genericLamp;
    juce::Point<float> lamp;
    float sideJack; // height of the input and output jacks on the case's sides
};

// What differs from case to case. The accent colours the sparkle flecks, the stripes and, except
// on striped cases, the printed name.
struct CaseLook {
    std::string name; // printed on the designed cases; empty on generic ones
    juce::Colour colour;
    juce::Colour accent;
    juce::String finish;
};

// Draws the surface pattern over the already painted body. Flecks and grain lines can run past the
// edges, so the caller must set a clip first. The seed makes the pattern repeatable, and a finish
// without a branch here, such as "plain", draws nothing.
void draw_finish(
    juce::Graphics& g, juce::Rectangle<float> body, const CaseLook& look, float s, std::uint32_t seed)
{
    juce::Random random(static_cast<juce::int64>(seed));
    if (look.finish == "sparkle") {
        // Dividing by s * s makes the number of flecks independent of the scale: a body of 200 by
        // 400 points gets 80000 / 40 = 2000 of them at any size.
        for (int i = 0; i < static_cast<int>(body.getWidth() * body.getHeight() / (s * s * 40.0f)); ++i) {
            const float r = s * (0.4f + random.nextFloat() * 0.8f);
            g.setColour((random.nextBool() ? juce::Colours::white : look.accent).withAlpha(0.35f));
            g.fillEllipse(body.getX() + random.nextFloat() * body.getWidth(),
                body.getY() + random.nextFloat() * body.getHeight(), r, r);
        }
    } else if (look.finish == "hammered") {
        for (int i = 0; i < static_cast<int>(body.getWidth() * body.getHeight() / (s * s * 120.0f)); ++i) {
            const float r = s * (3.0f + random.nextFloat() * 5.0f);
            const juce::Point<float> c(body.getX() + random.nextFloat() * body.getWidth(),
                body.getY() + random.nextFloat() * body.getHeight());
            // Light at the upper left and dark at the lower right make each spot look raised. Both
            // are faint, so overlapping spots build up an uneven surface.
            g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f),
                c.translated(-r * 0.4f, -r * 0.4f), juce::Colours::black.withAlpha(0.10f),
                c.translated(r * 0.5f, r * 0.5f), false));
            g.fillEllipse(juce::Rectangle<float>(r, r).withCentre(c));
        }
    } else if (look.finish == "wood") {
        for (float y = body.getY(); y < body.getBottom(); y += s * 2.0f) {
            // y / s is a position in points, so the grain bends alike at every scale. The two ends
            // move in opposite directions, which tilts a line by up to 12 points.
            const float wave = std::sin(y * 0.05f / s) * s * 6.0f;
            g.setColour(GearDrawing::shade(look.colour, random.nextFloat() * 0.16f - 0.1f).withAlpha(0.6f));
            g.drawLine(body.getX(), y + wave, body.getRight(), y - wave, s * 0.8f);
        }
    } else if (look.finish == "stripe") {
        g.setColour(look.accent);
        // The broad band is 14 points high and the thin one starts 18 points below its top, which
        // leaves a gap of 4 points.
        g.fillRect(body.getX(), body.getY() + body.getHeight() * 0.58f, body.getWidth(), s * 14.0f);
        g.setColour(look.accent.withAlpha(0.6f));
        g.fillRect(
            body.getX(), body.getY() + body.getHeight() * 0.58f + s * 18.0f, body.getWidth(), s * 4.0f);
    }
}

// A pedal seen from above at `s` pixels per point, with its parts where the layout puts them.
void draw_case(juce::Graphics& g, const CaseGeometry& geo, const CaseLook& look, float s, bool generic,
    const Lettering& lettering)
{
    // Converts points to pixels. Coordinates taken from `body` are already in pixels and must not
    // go through it again.
    const auto p = [s](float v) { return v * s; };
    // Leaves a margin of 8 points at the sides and bottom and 6 at the top for the shadow and the
    // jacks. The parts are then painted from back to front, so the order of the blocks below
    // matters.
    const juce::Rectangle<float> body(p(8), p(6), p(geo.width - 16), p(geo.height - 14));
    GearDrawing::shadow(g, body, p(22), p(5));
    GearDrawing::litBox(g, body, p(22), look.colour);
    {
        // Limits the clip to this block; otherwise the side jacks, which reach into the margin,
        // would be cut off. The clip is 3 points smaller than the body, so the finish doesn't
        // cover its lit edge.
        juce::Graphics::ScopedSaveState state(g);
        juce::Path outline;
        outline.addRoundedRectangle(body.reduced(p(3)), p(20));
        g.reduceClipRegion(outline);
        // Seeding from name and finish gives a design the same pattern in its large picture and
        // its thumbnail. Renaming a design reshuffles its flecks.
        draw_finish(g, body, look, s,
            static_cast<std::uint32_t>(std::hash<std::string> {}(look.name + look.finish.toStdString())));
    }
    // Top-edge jacks.
    for (const float x : { body.getX() + p(40), body.getRight() - p(40) }) {
        g.setColour(juce::Colour(0xff202020));
        g.fillRoundedRectangle(
            juce::Rectangle<float>(p(30), p(10)).withCentre({ x, body.getY() + p(2) }), p(3));
    }
    // Side jacks: the nut of each socket stands out of the side wall into the margin, where the
    // detail view's cables end, so their plugs disappear into it.
    for (const bool left : { true, false }) {
        // The nut runs from 3 points inside the body to 1 point from the picture's edge: 1 to 11
        // on the left, mirrored on the right. There the outer end has the larger x, hence the min
        // and max below.
        const float inner = left ? body.getX() + p(3) : body.getRight() - p(3);
        const float outer = left ? p(1) : p(geo.width - 1);
        const auto nut = juce::Rectangle<float>::leftTopRightBottom(
            std::min(inner, outer), p(geo.sideJack - 7), std::max(inner, outer), p(geo.sideJack + 7));
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe6e6e6), 0.0f, nut.getY(),
            juce::Colour(0xff6e6e6e), 0.0f, nut.getBottom(), false));
        g.fillRoundedRectangle(nut, p(1));
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        // Two thin lines divide the nut into faces, which a plain gradient would show as a smooth
        // cylinder.
        for (const float f : { 0.3f, 0.7f })
            g.fillRect(nut.getX(), nut.getY() + nut.getHeight() * f, nut.getWidth(), p(0.6f));
        // A dark seam across the nut, half a point short of its inner end on either side, marks
        // where it meets the case. It stands out 1.5 points above and below the nut.
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(
            left ? inner - p(1.5f) : inner + p(0.5f), nut.getY() - p(1.5f), p(1), nut.getHeight() + p(3));
    }
    // Screws are left out below half a pixel per point, where their 4.5 points would be less than
    // 2.25 pixels.
    for (const auto& corner : { body.getRelativePoint(0.07f, 0.05f), body.getRelativePoint(0.93f, 0.05f),
             body.getRelativePoint(0.07f, 0.96f), body.getRelativePoint(0.93f, 0.96f) })
        if (s >= 0.5f)
            GearDrawing::screw(g, corner, p(4.5f));

    // The footswitch sits on a recessed plate.
    const juce::Rectangle<float> well(p(geo.stomp.x - 10), p(geo.stomp.y - 10), p(112), p(66));
    g.setColour(GearDrawing::shade(look.colour, -0.45f).withAlpha(0.55f));
    g.fillRoundedRectangle(well, p(10));
    // The light outline sits one point lower than the plate, so its bottom rim seems to catch the
    // light and the plate looks sunken.
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.drawRoundedRectangle(well.translated(0, p(1)), p(10), p(1));

    if (generic) {
        // Blank banner for the name, and the maker's small mark under it.
        const auto banner = juce::Rectangle<float>(
            p(geo.banner.getX()), p(geo.banner.getY()), p(geo.banner.getWidth()), p(geo.banner.getHeight()));
        g.setColour(juce::Colours::black.withAlpha(0.72f));
        g.fillRoundedRectangle(banner, p(4));
        g.setColour(juce::Colours::white.withAlpha(0.25f));
        g.drawRoundedRectangle(banner, p(4), p(1));
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.fillPath(lettering.centred("VAEL", p(9), { body.getCentreX(), banner.getBottom() + p(24) }));
    } else if (!look.name.empty()) {
        // Names longer than 6 bytes are set at 26 points instead of 34 to fit the width. The
        // height of 328 points below the body's top is fixed here and doesn't follow the layout
        // file.
        const auto word = lettering.centred(
            look.name, p(look.name.size() > 6 ? 26 : 34), { body.getCentreX(), body.getY() + p(328) });
        g.setColour(juce::Colours::black.withAlpha(0.4f));
        g.fillPath(word, juce::AffineTransform::translation(p(1), p(1.5f)));
        // On striped cases the accent already fills the bands, so the name takes a shade of the
        // case colour instead.
        g.setColour(look.finish == "stripe" ? GearDrawing::shade(look.colour, 0.9f) : look.accent);
        g.fillPath(word);
    }
}

// The drawing that tells an effect kind apart on the generic thumbnail, in a box.
void draw_glyph(juce::Graphics& g, juce::Rectangle<float> box, const juce::String& glyph)
{
    juce::Path path;
    const float x0 = box.getX(), w = box.getWidth(), cy = box.getCentreY(), a = box.getHeight() * 0.35f;
    // Plots f over t from 0 to 1 with 65 points. The amplitude is subtracted because y grows
    // downwards, so positive values go up, while a positive offset moves the curve down.
    const auto wave = [&](auto f, float amp, float offset) {
        for (int i = 0; i <= 64; ++i) {
            const float t = static_cast<float>(i) / 64.0f;
            const juce::Point<float> q(x0 + t * w, cy + offset - amp * f(t));
            if (i == 0)
                path.startNewSubPath(q);
            else
                path.lineTo(q);
        }
    };
    const float tau = juce::MathConstants<float>::twoPi;
    if (glyph == "sine" || glyph == "phase")
        wave([&](float t) { return std::sin(t * tau * 2.0f); }, a, 0.0f);
    else if (glyph == "clip")
        wave([&](float t) { return std::clamp(std::sin(t * tau * 2.0f) * 2.0f, -1.0f, 1.0f); }, a * 0.8f,
            0.0f);
    else if (glyph == "square")
        wave([&](float t) { return std::sin(t * tau * 2.0f) >= 0.0f ? 1.0f : -1.0f; }, a * 0.8f, 0.0f);
    else if (glyph == "saw")
        wave([&](float t) { return 2.0f * (t * 3.0f - std::floor(t * 3.0f)) - 1.0f; }, a * 0.8f, 0.0f);
    else if (glyph == "jagged")
        wave([&](float t) { return std::sin(t * tau * 2.0f) + 0.45f * std::sin(t * tau * 13.0f); }, a * 0.6f,
            0.0f);
    else if (glyph == "double" || glyph == "octave") {
        // Each curve has half the height and is moved 0.45 of `a` from the middle, so the two
        // overlap by only a tenth of `a`. For "octave" the lower one has four cycles against two.
        wave([&](float t) { return std::sin(t * tau * 2.0f); }, a * 0.5f, -a * 0.45f);
        wave([&](float t) { return std::sin(t * tau * (glyph == "octave" ? 4.0f : 2.0f) + 0.8f); }, a * 0.5f,
            a * 0.45f);
    } else if (glyph == "pulse" || glyph == "sweep")
        wave(
            [&](float t) {
                // Eight fast cycles under an envelope: "pulse" swells and fades twice, "sweep"
                // grows steadily from zero.
                return std::sin(t * tau * 8.0f)
                    * (glyph == "pulse" ? 0.5f + 0.5f * std::sin(t * tau * 2.0f) : t);
            },
            a, 0.0f);
    else if (glyph == "squeeze")
        wave([&](float t) { return std::sin(t * tau * 5.0f) * (t < 0.5f ? 1.0f : 0.4f); }, a, 0.0f);
    else if (glyph == "bell" || glyph == "wah")
        wave(
            [&](float t) {
                const float d = (t - (glyph == "wah" ? 0.65f : 0.5f)) * 6.0f;
                // Peaks at 1.6 - 0.6 = 1 and levels off near -0.6, so the curve uses the space
                // below the middle too. "wah" moves the peak right, to 0.65 of the width.
                return 1.6f * std::exp(-d * d) - 0.6f;
            },
            a, 0.0f);
    else if (glyph == "sliders") {
        const float heights[] = { 0.4f, -0.3f, 0.6f, -0.1f, 0.25f };
        for (int i = 0; i < 5; ++i) {
            const float x = x0 + w * (0.1f + 0.2f * static_cast<float>(i));
            path.startNewSubPath(x, cy - a);
            path.lineTo(x, cy + a);
            // Positive heights put the knob above the middle. Half its own height is taken off so
            // that it is centred on its value.
            path.addRectangle(x - w * 0.05f, cy - a * heights[i] - w * 0.02f, w * 0.1f, w * 0.04f);
        }
    } else if (glyph == "repeats" || glyph == "arcs") {
        for (int i = 0; i < 4; ++i) {
            // Bar heights for "repeats" fall from 1 to 0.78, 0.56 and 0.34, all standing on the
            // same base line.
            const float k = 1.0f - 0.22f * static_cast<float>(i);
            if (glyph == "repeats") {
                const float x = x0 + w * (0.12f + 0.25f * static_cast<float>(i));
                path.startNewSubPath(x, cy + a);
                path.lineTo(x, cy + a - 2.0f * a * k);
            } else {
                const float r = w * (0.12f + 0.12f * static_cast<float>(i));
                // Angles run clockwise from the top in radians, so 0.6 to 2.55 is centred close to
                // 3 o'clock and the arcs open to the right.
                path.addCentredArc(x0 + w * 0.15f, cy, r, r, 0.0f, 0.6f, 2.55f, true);
            }
        }
    } else if (glyph == "ring") {
        path.addEllipse(box.getCentreX() - a, cy - a, 2 * a, 2 * a);
        path.addEllipse(box.getCentreX() - a * 0.45f, cy - a * 0.45f, 0.9f * a, 0.9f * a);
    } else if (glyph == "arrow" || glyph == "pitch") {
        const float cx = box.getCentreX();
        path.startNewSubPath(cx, cy + a);
        path.lineTo(cx, cy - a);
        path.startNewSubPath(cx - a * 0.6f, cy - a * 0.4f);
        path.lineTo(cx, cy - a);
        path.lineTo(cx + a * 0.6f, cy - a * 0.4f);
        // A second head at the bottom turns the arrow into a double-headed one.
        if (glyph == "pitch") {
            path.startNewSubPath(cx - a * 0.6f, cy + a * 0.4f);
            path.lineTo(cx, cy + a);
            path.lineTo(cx + a * 0.6f, cy + a * 0.4f);
        }
    }
    // "phase" has already drawn its sine in the first branch; the circle is added here, outside
    // the chain.
    if (glyph == "phase")
        path.addEllipse(box.getCentreX() - a * 0.3f, cy - a * 0.3f, a * 0.6f, a * 0.6f);
    // The line is 7% of the box height, but at least 1.5 pixels, a floor that applies to boxes
    // under about 21 pixels high.
    g.strokePath(path,
        juce::PathStrokeType(std::max(1.5f, box.getHeight() * 0.07f), juce::PathStrokeType::curved,
            juce::PathStrokeType::rounded));
}

// Must match the names handled in draw_glyph: one listed only here would pass the check and come
// out blank.
const std::set<std::string> glyphs { "sine", "phase", "clip", "square", "saw", "jagged", "double", "octave",
    "pulse", "sweep", "squeeze", "bell", "wah", "sliders", "repeats", "arcs", "ring", "arrow", "pitch" };
// "plain" is valid although draw_finish has no branch for it.
const std::set<std::string> finishes { "sparkle", "stripe", "hammered", "wood", "plain" };

} // namespace

CaseFamily::CaseFamily(const StyleTable& table, const Lettering& lettering)
    : table_(table)
    , lettering_(lettering)
{
}

// Reads and checks the style data now but draws nothing; each set carries a function that draws
// one file by its index. Those functions run later, so they share ownership of the geometry and
// looks, and each call makes its own Canvas. Without cases.json there are no sets.
std::vector<PictureSet> CaseFamily::sets() const
{
    if (!table_.has("cases.json"))
        return {};
    const auto root = table_.root("cases.json");
    const int density = root.integer("density", 1, 4);
    const auto banner = root.at("banner");
    const auto point = [](const StyleValue& v) {
        return juce::Point<float>(
            static_cast<float>(v.number("x", 0, 2000)), static_cast<float>(v.number("y", 0, 2000)));
    };
    // The values are matched by position, so they must follow the order of the members in
    // CaseGeometry.
    auto geo = std::make_shared<CaseGeometry>(CaseGeometry {
        static_cast<float>(root.number("width", 100, 2000)),
        static_cast<float>(root.number("height", 100, 2000)),
        { static_cast<float>(banner.number("x", 0, 2000)), static_cast<float>(banner.number("y", 0, 2000)),
            static_cast<float>(banner.number("width", 1, 2000)),
            static_cast<float>(banner.number("height", 1, 2000)) },
        point(root.at("stomp")), point(root.at("genericLamp")), point(root.at("lamp")),
        static_cast<float>(root.number("sideJack", 20, 2000)) });
    const int thumb = root.integer("thumbnail", 16, 512) * density;
    const auto thumbnailCase = root.colour("thumbnailCase");
    // The drawing functions keep a reference to this object, so it must outlive the returned sets.
    const Lettering& lettering = lettering_;

    const auto detail = [geo, density, &lettering](const CaseLook& look, bool generic) {
        // Drawn without oversampling at `density` pixels per point: a case 300 points wide at
        // density 2 becomes 600 pixels.
        Canvas canvas(static_cast<int>(geo->width) * density, static_cast<int>(geo->height) * density, 1);
        draw_case(canvas.graphics(), *geo, look, static_cast<float>(density), generic, lettering);
        return canvas.finish();
    };
    // A thumbnail is the whole case shrunk into the square, standing upright in its middle.
    const auto small
        = [geo, thumb, &lettering](const CaseLook& look, bool generic, const juce::String& glyph) {
              Canvas canvas(thumb, thumb, 2);
              // The case fills 96% of the height, leaving 2% above and below. With a thumbnail of
              // 192 pixels the canvas is 384 high, so a case of 500 points gets s = 0.737.
              const float s = canvas.height() * 0.96f / geo->height;
              auto& g = canvas.graphics();
              g.addTransform(juce::AffineTransform::translation(
                  (canvas.width() - geo->width * s) * 0.5f, canvas.height() * 0.02f));
              draw_case(g, *geo, look, s, generic, lettering);
              if (glyph.isNotEmpty()) {
                  g.setColour(juce::Colour(0xfff0ece2));
                  // The box is given in case points and scaled by s; the translation set above
                  // still applies, so the glyph stays in place on the case.
                  draw_glyph(g, { s * 60.0f, s * 90.0f, s * 200.0f, s * 150.0f }, glyph);
              }
              return canvas.finish();
          };

    std::vector<PictureSet> sets;
    for (const auto& entry : root.array("designs")) {
        const auto stem = entry.text("stem");
        // Checked here because draw_finish would silently leave an unknown finish plain.
        if (!finishes.contains(entry.text("finish")))
            entry.fail("finish: expected sparkle, stripe, hammered, wood or plain");
        const auto look = std::make_shared<CaseLook>(CaseLook {
            entry.text("name"), entry.colour("colour"), entry.colour("accent"), entry.text("finish") });
        PictureSet set;
        set.title = stem;
        set.files = { stem + "_detail.png", stem + "_thumbnail.png" };
        set.previews = { 1 };
        // Index 0 is the detail picture and 1 the thumbnail, in the order of `files`; the preview
        // above names the thumbnail.
        set.draw = [look, detail, small](
                       int index) { return index == 0 ? detail(*look, false) : small(*look, false, {}); };
        sets.push_back(std::move(set));
    }

    PictureSet colours;
    colours.title = "generic cases";
    auto looks = std::make_shared<std::vector<CaseLook>>();
    for (const auto& entry : root.array("colours")) {
        colours.files.push_back("case_talsen_generic_" + entry.text("colour") + "_detail.png");
        // Added in step with `files`, so one index finds both. The white accent never shows, since
        // a generic plain case uses none.
        looks->push_back({ "", entry.colour("value"), juce::Colours::white, "plain" });
    }
    colours.draw
        = [looks, detail](int index) { return detail(looks->at(static_cast<std::size_t>(index)), true); };
    sets.push_back(std::move(colours));

    PictureSet kinds;
    kinds.title = "effect kinds";
    auto kindGlyphs = std::make_shared<std::vector<juce::String>>();
    for (const auto& entry : root.array("kinds")) {
        if (!glyphs.contains(entry.text("glyph")))
            entry.fail("glyph: not a drawing the generator knows");
        // Taken before the file is added, so it is the index of that file. Each kind is thus a
        // preview.
        kinds.previews.push_back(static_cast<int>(kinds.files.size()));
        kinds.files.push_back("case_talsen_generic_" + entry.text("kind") + "_thumbnail.png");
        kindGlyphs->push_back(entry.text("glyph"));
    }
    // All kinds share one case colour and differ only in their glyph.
    kinds.draw = [kindGlyphs, small, thumbnailCase](int index) {
        return small({ "", thumbnailCase, juce::Colours::white, "plain" }, true,
            kindGlyphs->at(static_cast<std::size_t>(index)));
    };
    sets.push_back(std::move(kinds));
    return sets;
}

} // namespace qoru::vael::pictures
