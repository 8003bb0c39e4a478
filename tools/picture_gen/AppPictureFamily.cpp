// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppPictureFamily.h"

#include "Canvas.h"
#include "GearDrawing.h"

#include <cmath>
#include <functional>
#include <memory>

namespace qoru::vael::pictures {

namespace {

// Gathers the application's own artwork, from splash screen and logo to cables, textures and small
// amplifiers, into a single picture set. The settings are read from one table first, and each
// picture is queued as a file name with a closure that draws it later. The finished set copies the
// names, and its callback finds the closure by index, so the queue's order ties names, previews
// and drawings together. The splash has to stay first, since the first preview is the one dropped.
// The drawing helpers measure mostly in fractions of the picture, so the table can change pixel
// sizes freely.
struct ComboLook {
    std::string name;
    juce::Colour tolex;
    juce::Colour panel;
    juce::Colour grille;
    float size; // of the picture's height the cabinet fills
};

// A small modern combo amplifier, front view, centred in `area`.
void draw_combo(
    juce::Graphics& g, juce::Rectangle<float> area, const ComboLook& look, const Lettering& lettering)
{
    // The cabinet's size comes from the area's height alone. An area 200 tall at size 1 gives a
    // cabinet 184 tall and 230 wide, so the caller has to supply enough width.
    const float h = area.getHeight() * 0.92f * look.size;
    const float w = h * 1.25f;
    // withBottom moves only the lower edge and so changes the height; the next statement restores
    // it, measured up from that edge. Cabinets of every size thus stand on the same line, 4
    // percent above the area's bottom.
    const auto cab = juce::Rectangle<float>(w, h)
                         .withCentre(area.getCentre())
                         .withBottom(area.getBottom() - area.getHeight() * 0.04f);
    const auto cabinet = cab.withY(cab.getBottom() - h).withHeight(h);
    // One hundredth of the cabinet's height, so the details shrink along with `size`.
    const float u = h / 100.0f;
    GearDrawing::shadow(g, cabinet, u * 5.0f, u * 2.5f);
    GearDrawing::litBox(g, cabinet, u * 5.0f, look.tolex);
    const auto panel = cabinet.reduced(u * 5.0f).withHeight(u * 18.0f);
    GearDrawing::litBox(g, panel, u * 2.0f, look.panel);
    // Knob centres run from 32 to 92 percent of the panel's width, which leaves the left end free
    // for the lamp at 12 percent.
    for (int i = 0; i < 6; ++i) {
        const juce::Point<float> c(
            panel.getX() + panel.getWidth() * (0.32f + 0.12f * static_cast<float>(i)), panel.getCentreY());
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a4a4e), c.translated(-u * 3, -u * 3),
            juce::Colour(0xff0e0e10), c.translated(u * 3, u * 3), false));
        g.fillEllipse(juce::Rectangle<float>(u * 9.0f, u * 9.0f).withCentre(c));
        g.setColour(juce::Colours::white.withAlpha(0.8f));
        g.drawLine(c.x, c.y, c.x, c.y - u * 4.0f, std::max(1.0f, u * 0.8f));
    }
    GearDrawing::lamp(g, { panel.getX() + panel.getWidth() * 0.12f, panel.getCentreY() }, u * 4.0f,
        juce::Colour(0xffff3a20), true, true);
    // The panel covers 5 to 23 units from the cabinet's top and the cloth begins at 27, leaving a
    // 4-unit strip of covering between them.
    const auto cloth = cabinet.reduced(u * 7.0f).withTrimmedTop(u * 20.0f);
    GearDrawing::grille(g, cloth, look.grille, "mesh", std::max(2.0f, u * 1.6f));
    // The word is laid out first because the plate behind it is sized from its bounds, then filled
    // last so that it lies on top.
    const auto word
        = lettering.centred(look.name, u * 7.0f, { cloth.getCentreX(), cloth.getBottom() - u * 11.0f });
    const auto plate = word.getBounds().expanded(u * 4.0f, u * 2.5f);
    g.setColour(juce::Colour(0xff101012));
    g.fillRoundedRectangle(plate, u * 1.5f);
    g.setColour(look.panel.brighter(0.4f));
    g.fillPath(word);
}

void draw_cloud(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    // The parts are joined in one path and filled once, so their overlaps would not show even in a
    // translucent colour. The unit is a tenth of the box's height and also sets the puffs' widths,
    // so the box needs to be clearly wider than tall.
    juce::Path cloud;
    const float u = box.getHeight() / 10.0f;
    // The corner radius is half the bar's height, which makes the base a pill.
    cloud.addRoundedRectangle(
        box.getX() + u, box.getY() + 5.0f * u, box.getWidth() - 2.0f * u, 4.5f * u, 2.25f * u);
    cloud.addEllipse(box.getCentreX() - 3.5f * u, box.getY() + 0.8f * u, 7.0f * u, 7.0f * u);
    cloud.addEllipse(box.getX() + 2.4f * u, box.getY() + 3.2f * u, 4.6f * u, 4.6f * u);
    cloud.addEllipse(box.getRight() - 6.6f * u, box.getY() + 2.6f * u, 5.0f * u, 5.0f * u);
    g.setColour(colour);
    g.fillPath(cloud);
}

// The laptop, cable and amplifier of the connect-USB picture.
void draw_connect(juce::Graphics& g, float w, float h, juce::Colour accent, const Lettering& lettering)
{
    // Heights, margins and strokes count in hundredths of the height, while the main horizontal
    // positions are fractions of the width, so laptop and amplifier keep their places across the
    // picture.
    const float u = h / 100.0f;
    const juce::Rectangle<float> screen(w * 0.06f, u * 18, w * 0.36f, u * 48);
    g.setColour(juce::Colour(0xff3a3d40));
    g.fillRoundedRectangle(screen, u * 3);
    g.setColour(juce::Colour(0xff15181a));
    g.fillRect(screen.reduced(u * 3));
    g.setColour(accent.withAlpha(0.8f));
    g.fillPath(lettering.centred("VAEL", u * 6, screen.getCentre()));
    const juce::Rectangle<float> base(
        screen.getX() - u * 5, screen.getBottom(), screen.getWidth() + u * 10, u * 5);
    g.setColour(juce::Colour(0xff55595d));
    g.fillRoundedRectangle(base, u * 2);
    ComboLook amp { "BRANTOR", juce::Colour(0xff1b1b1d), juce::Colour(0xffb9b9bd), juce::Colour(0xff2c2c30),
        1.0f };
    draw_combo(g, { w * 0.58f, u * 20, w * 0.38f, u * 56 }, amp, lettering);
    juce::Path cable;
    // Drawn after both devices so that its ends lie over them: the right end, at 70 units, is
    // above the cabinet's lower edge at about 73.8.
    cable.startNewSubPath(base.getRight() - u * 2, base.getCentreY());
    // Both control points lie at 95 units, well under the ends, and pull the cable into a sag; the
    // curve itself does not go that low.
    cable.cubicTo(w * 0.5f, u * 95, w * 0.56f, u * 95, w * 0.66f, u * 70);
    g.setColour(juce::Colour(0xff8a8e92));
    g.strokePath(
        cable, juce::PathStrokeType(u * 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The plugs take their places from the path's own start and end, so they follow if the curve
    // is changed.
    for (const auto& end : { cable.getPointAlongPath(0.0f), cable.getPointAlongPath(cable.getLength()) }) {
        g.setColour(accent);
        g.fillRoundedRectangle(juce::Rectangle<float>(u * 4, u * 4).withCentre(end), u);
    }
}

// A patch cable coming in from the picture's left edge with a gentle sag and ending, on the right
// edge, in a straight jack plug: strain-relief boot, grip barrel, chrome collar and the start of the
// sleeve, whose end the pedal's jack nut hides. The cord has the colour of the chain's cables.
void draw_pedal_cable(juce::Graphics& g, float w, float h)
{
    const float u = h / 94.0f; // the cable's own units: 94 across
    const float cy = h * 0.5f;
    // Positions are counted back from the plug's end at the right edge, so x(42) lies 42 units
    // left of it. A wider picture lengthens only the cord; the plug keeps its shape.
    const auto x = [w, u](float fromPlugEnd) { return w - fromPlugEnd * u; };
    // Only sets the fill, so the shape has to be filled right after. The gradient is centred on
    // the cable's axis, which suits parts that lie symmetrically around it.
    const auto vertical = [&](juce::Colour top, juce::Colour bottom, float half) {
        g.setGradientFill(juce::ColourGradient(top, 0.0f, cy - half, bottom, 0.0f, cy + half, false));
    };

    // The cord: shaded as a round cable lit from above, with a soft shadow under its sag.
    const float cord = 20.0f * u;
    const float bootStart = x(200);
    juce::Path path;
    // Starts one cord width outside the picture, so the cord's cut end is never seen.
    path.startNewSubPath(-cord, cy + 15.0f * u);
    // The last control point is level with the end, so the cord arrives straight. It runs 4 units
    // into the boot, which is painted later and hides the joint.
    path.cubicTo(bootStart * 0.35f, cy + 24.0f * u, bootStart * 0.7f, cy, bootStart + 4.0f * u, cy);
    const auto stroke = [&](float width, float dy, juce::Colour colour) {
        g.setColour(colour);
        g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved),
            juce::AffineTransform::translation(0.0f, dy));
    };
    // The order builds the roundness from back to front. In units with the cord 20 wide, the
    // shadow is 22 wide and 7 lower, so 8 show beneath; the dark band and the highlight both stay
    // within the cord's outline.
    stroke(cord * 1.1f, cord * 0.35f, juce::Colours::black.withAlpha(0.18f));
    stroke(cord, 0.0f, juce::Colour(0xff353535));
    stroke(cord * 0.45f, cord * 0.22f, juce::Colour(0xff202020));
    stroke(cord * 0.2f, -cord * 0.22f, juce::Colours::white.withAlpha(0.16f));

    // Strain-relief boot, tapering from the cord to the barrel, with moulded ribs.
    const float barrelStart = x(136), barrelHalf = 21.0f * u;
    juce::Path boot;
    // Widens from 11 units either side of the axis at the cord to about 17 at the barrel, just
    // under the barrel's 21, so the barrel stands proud of it.
    boot.startNewSubPath(bootStart, cy - cord * 0.55f);
    boot.quadraticTo(
        bootStart + (barrelStart - bootStart) * 0.6f, cy - cord * 0.6f, barrelStart, cy - barrelHalf * 0.82f);
    boot.lineTo(barrelStart, cy + barrelHalf * 0.82f);
    boot.quadraticTo(
        bootStart + (barrelStart - bootStart) * 0.6f, cy + cord * 0.6f, bootStart, cy + cord * 0.55f);
    boot.closeSubPath();
    vertical(juce::Colour(0xff4a4a4a), juce::Colour(0xff151515), barrelHalf);
    g.fillPath(boot);
    // Ribs sit at 42, 59, 76 and 93 percent of the boot's length. Their half height is
    // interpolated with the same fraction, so they grow with the taper: the first is about 13.6
    // units, less 1 to stay inside the edge.
    for (int i = 1; i <= 4; ++i) {
        const float rx = bootStart + (barrelStart - bootStart) * (0.25f + 0.17f * static_cast<float>(i));
        const float half
            = cord * 0.55f + (barrelHalf * 0.82f - cord * 0.55f) * (0.25f + 0.17f * static_cast<float>(i));
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(rx, cy - half + u, 2.0f * u, 2.0f * (half - u));
        g.setColour(juce::Colours::white.withAlpha(0.10f));
        g.fillRect(rx + 2.0f * u, cy - half + u, u, 2.0f * (half - u));
    }

    // The barrel: dark metal with a knurled grip and a thin chrome band near its front.
    const juce::Rectangle<float> barrel(barrelStart, cy - barrelHalf, x(42) - barrelStart, 2.0f * barrelHalf);
    vertical(juce::Colour(0xff6a6a6a), juce::Colour(0xff1a1a1a), barrelHalf);
    g.fillRoundedRectangle(barrel, 6.0f * u);
    // Eleven grooves, from 10 to 50 units along the barrel, leave its front free for the chrome
    // band.
    for (float gx = barrel.getX() + 10.0f * u; gx < barrel.getX() + 52.0f * u; gx += 4.0f * u) {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(gx, barrel.getY() + 4.0f * u, 1.5f * u, barrel.getHeight() - 8.0f * u);
    }
    g.setColour(juce::Colours::white.withAlpha(0.22f));
    g.fillRect(barrel.getX() + 6.0f * u, barrel.getY() + 3.0f * u, barrel.getWidth() - 12.0f * u, 2.0f * u);
    const auto chrome = [&](juce::Rectangle<float> part, float radius) {
        vertical(juce::Colour(0xfff0f0f0), juce::Colour(0xff7a7a7a), part.getHeight() * 0.5f);
        g.fillRoundedRectangle(part, radius);
        g.setColour(juce::Colours::white.withAlpha(0.7f));
        // The highlight is inset by the corner radius so that it does not stick out past the
        // rounded ends, and it is at least one pixel high so that it survives at small sizes.
        g.fillRect(part.getX() + radius, part.getY() + part.getHeight() * 0.22f,
            part.getWidth() - 2.0f * radius, std::max(1.0f, part.getHeight() * 0.08f));
    };
    chrome(
        { barrel.getRight() - 30.0f * u, cy - barrelHalf + 2.0f * u, 6.0f * u, 2.0f * barrelHalf - 4.0f * u },
        u);

    // Collar and sleeve: the sleeve runs to the picture's edge, into the jack.
    chrome({ x(42), cy - 15.0f * u, 20.0f * u, 30.0f * u }, 2.0f * u);
    // Begins one unit inside the collar, so no seam opens between the two, and runs 3 units past
    // the picture's edge, where it is cut off.
    chrome({ x(22) - u, cy - 8.0f * u, 26.0f * u, 16.0f * u }, 0.0f);
}

// The detail view shows a cable shorter than the window is wide: its outer end dissolves into the
// background over the outer quarter instead of stopping in a cut.
void fade_outer_end(juce::Image& image, bool outerEdgeLeft)
{
    // Works on finished pixels, so it has to run after the drawing. Below 4 pixels of width the
    // fade is zero and the loop is skipped, which also keeps the division from meeting a zero.
    const int w = image.getWidth(), fade = w / 4;
    juce::Image::BitmapData data(image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int i = 0; i < fade; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(fade);
            // The cast holds only for a 32-bit ARGB image. Its pixels are premultiplied, and
            // multiplyAlpha scales colour and alpha together, so no dark fringe appears.
            auto* pixel
                = reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(outerEdgeLeft ? i : w - 1 - i, y));
            // A smoothstep curve: alpha is 0 at the outer edge, about 0.16 a quarter of the way in
            // and 0.5 halfway, levelling off at both ends so that the fade has no visible start.
            pixel->multiplyAlpha(t * t * (3.0f - 2.0f * t));
        }
}

} // namespace

// Both arguments are kept by reference. The table is needed while sets() runs, the lettering for
// as long as the returned pictures may be drawn.
AppPictureFamily::AppPictureFamily(const StyleTable& table, const Lettering& lettering)
    : table_(table)
    , lettering_(lettering)
{
}

// Without app.json the result is empty. The table is read here and not inside the closures, which
// hold copies of the values, so a faulty entry is met before the first picture is drawn.
std::vector<PictureSet> AppPictureFamily::sets() const
{
    if (!table_.has("app.json"))
        return {};
    const auto root = table_.root("app.json");
    const auto accent = root.colour("accent");
    const auto product = root.text("product");
    const auto tagline = root.text("tagline");
    const int splashW = root.at("splash").integer("width", 960, 4096);
    const int splashH = root.at("splash").integer("height", 540, 4096);
    const int logo = root.integer("logo", 32, 2048);
    const auto textures = root.at("textures");
    const int texW = textures.integer("width", 8, 1024);
    const int texH = textures.integer("height", 8, 1024);
    // A named local lets the closures capture the lettering by reference without holding `this`; a
    // plain [=] would copy the object.
    const Lettering& lettering = lettering_;

    using Draw = std::function<juce::Image()>;
    struct Item {
        std::string file;
        Draw draw;
    };
    // Shared, so that the final callback and its copies use one list and keep it alive after this
    // function returns.
    auto items = std::make_shared<std::vector<Item>>();

    // Holds the accent by value, because splash and logo closures copy this lambda and call it
    // after the local variables are gone.
    const auto mark = [accent](juce::Graphics& g, juce::Rectangle<float> box) {
        // The brand mark: a ring broken by a "V" of two strokes with a sound wave through it.
        const float u = box.getWidth() / 100.0f;
        const auto c = box.getCentre();
        juce::Path ring;
        // JUCE measures these angles clockwise from the top, so leaving 0.45 radians at either end
        // opens a gap of about 52 degrees there, between the arms of the "V".
        ring.addCentredArc(
            c.x, c.y, u * 44, u * 44, 0.0f, 0.45f, juce::MathConstants<float>::twoPi - 0.45f, true);
        g.setColour(accent);
        g.strokePath(
            ring, juce::PathStrokeType(u * 7, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path v;
        v.startNewSubPath(c.x - u * 24, c.y - u * 22);
        v.lineTo(c.x, c.y + u * 26);
        v.lineTo(c.x + u * 24, c.y - u * 22);
        g.setColour(juce::Colour(0xfff2efe8));
        g.strokePath(
            v, juce::PathStrokeType(u * 9, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
        juce::Path wave;
        // 41 points trace two full periods, since 12.566 is twice two pi. The last factor is 0 at
        // both ends and 1 in the middle, so the wave swells and dies away instead of stopping
        // abruptly.
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            const juce::Point<float> q(c.x - u * 34 + t * u * 68,
                c.y - u * 2 + std::sin(t * 12.566f) * u * 6 * (1 - std::abs(t - 0.5f) * 2));
            i == 0 ? wave.startNewSubPath(q) : wave.lineTo(q);
        }
        g.setColour(accent);
        g.strokePath(
            wave, juce::PathStrokeType(u * 3, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    // Has to remain the first item, because the first preview is removed at the end.
    items->push_back(
        { "splashscreen.png", [=, &lettering] {
             Canvas canvas(splashW, splashH, 1);
             auto& g = canvas.graphics();
             const float w = canvas.width(), h = canvas.height();
             g.setGradientFill(juce::ColourGradient(
                 juce::Colour(0xff2b2f31), w * 0.3f, h * 0.35f, juce::Colour(0xff0d0e0f), w, h, true));
             g.fillAll();
             // A stage light's warm glow and faint stripes of a speaker cloth behind the name.
             g.setGradientFill(juce::ColourGradient(accent.withAlpha(0.22f), w * 0.5f, h * 0.45f,
                 accent.withAlpha(0.0f), w * 0.9f, h * 0.45f, true));
             g.fillAll();
             // Ninety stripes at any size, each a third of the spacing: at 1080 pixels high,
             // 4-pixel lines lie 12 apart.
             for (float y = 0; y < h; y += h / 90.0f) {
                 g.setColour(juce::Colours::black.withAlpha(0.12f));
                 g.fillRect(0.0f, y, w, h / 270.0f);
             }
             mark(g, juce::Rectangle<float>(h * 0.3f, h * 0.3f).withCentre({ w * 0.5f, h * 0.34f }));
             g.setColour(juce::Colour(0xfff2efe8));
             g.fillPath(lettering.centred(product, h * 0.11f, { w * 0.5f, h * 0.62f }));
             g.setColour(accent);
             g.fillPath(lettering.centred(tagline, h * 0.035f, { w * 0.5f, h * 0.73f }));
             return canvas.finish();
         } });
    items->push_back({ "vaellogo.png", [=] {
                          Canvas canvas(logo, logo, 2);
                          mark(canvas.graphics(), { 0.0f, 0.0f, canvas.width(), canvas.height() });
                          return canvas.finish();
                      } });
    items->push_back({ "backup_icon_cloud.png",
        [=] {
            Canvas canvas(160, 120, 2);
            auto& g = canvas.graphics();
            const float w = canvas.width(), h = canvas.height();
            draw_cloud(g, { w * 0.05f, h * 0.1f, w * 0.9f, h * 0.8f }, juce::Colour(0xff5d6266));
            juce::Path arrow;
            // Shaft and head are separate strokes of one path, so they are painted in one pass and
            // meet exactly at the tip.
            arrow.startNewSubPath(w * 0.5f, h * 0.78f);
            arrow.lineTo(w * 0.5f, h * 0.42f);
            arrow.startNewSubPath(w * 0.4f, h * 0.52f);
            arrow.lineTo(w * 0.5f, h * 0.42f);
            arrow.lineTo(w * 0.6f, h * 0.52f);
            g.setColour(juce::Colour(0xfff2efe8));
            g.strokePath(arrow,
                juce::PathStrokeType(h * 0.06f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            return canvas.finish();
        } });
    const int cableW = root.at("pedalCable").integer("width", 16, 2048);
    const int cableH = root.at("pedalCable").integer("height", 16, 2048);
    // One drawing serves both sides. `left` is captured by value, so each closure keeps the side
    // of its own pass through the loop.
    for (const bool left : { true, false })
        items->push_back(
            { left ? "pedal_cable_left.png" : "pedal_cable_right.png", [=] {
                 Canvas canvas(cableW, cableH, 2);
                 auto& g = canvas.graphics();
                 // Negating x would put the drawing left of the canvas; adding the width brings it
                 // back. A point at 0 lands on the right edge and the plug's end on the left.
                 if (!left)
                     g.addTransform(
                         juce::AffineTransform::scale(-1.0f, 1.0f).translated(canvas.width(), 0.0f));
                 draw_pedal_cable(g, canvas.width(), canvas.height());
                 // The mirroring affects only what is drawn through the graphics context. This
                 // step addresses pixels directly, so it has to be told which side the outer end
                 // is on.
                 fade_outer_end(canvas.image(), left);
                 return canvas.finish();
             } });
    items->push_back({ "connect-usb.png", [=, &lettering] {
                          Canvas canvas(1030, 596, 1);
                          draw_connect(canvas.graphics(), canvas.width(), canvas.height(), accent, lettering);
                          return canvas.finish();
                      } });
    // The two pictures share canvas, chip and legs, so the chip does not move when the application
    // swaps one for the other.
    for (const bool updating : { true, false })
        items->push_back(
            { updating ? "firmware-updating.png" : "firmware-info.png", [=, &lettering] {
                 Canvas canvas(400, 300, 2);
                 auto& g = canvas.graphics();
                 const float w = canvas.width(), h = canvas.height(), u = h / 100.0f;
                 // A chip with its legs; updating turns an arrow round it, info carries an "i".
                 const auto chip = juce::Rectangle<float>(u * 44, u * 44).withCentre({ w * 0.5f, h * 0.5f });
                 g.setColour(juce::Colour(0xff8a8e92));
                 // The legs touch the chip's sides and are painted before it, so the body covers
                 // any soft edge where they join.
                 for (int i = 0; i < 5; ++i) {
                     const float o = chip.getY() + u * 6 + static_cast<float>(i) * u * 8;
                     g.fillRect(chip.getX() - u * 6, o, u * 6, u * 3);
                     g.fillRect(chip.getRight(), o, u * 6, u * 3);
                 }
                 GearDrawing::litBox(g, chip, u * 4, juce::Colour(0xff2a2d30));
                 if (updating) {
                     juce::Path arc;
                     // The radius of 42 units clears the chip's legs at mid height, which reach 28
                     // units from the centre. The arc stops at 5.6 radians, short of the full turn
                     // of about 6.28, so the ring stays open.
                     arc.addCentredArc(w * 0.5f, h * 0.5f, u * 42, u * 42, 0.0f, 0.3f, 5.6f, true);
                     g.setColour(accent);
                     g.strokePath(arc,
                         juce::PathStrokeType(
                             u * 4, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                     const auto tip = arc.getPointAlongPath(arc.getLength());
                     juce::Path head;
                     head.addTriangle(tip.translated(-u * 6, -u * 4), tip.translated(u * 6, -u * 4),
                         tip.translated(0, u * 6));
                     g.fillPath(head, juce::AffineTransform::rotation(-0.7f, tip.x, tip.y));
                     g.fillPath(lettering.centred("VX", u * 12, chip.getCentre()));
                 } else {
                     g.setColour(accent);
                     g.fillEllipse(juce::Rectangle<float>(u * 5, u * 5)
                                       .withCentre(chip.getCentre().translated(0, -u * 10)));
                     g.fillRoundedRectangle(
                         chip.getCentreX() - u * 2.5f, chip.getCentreY() - u * 4, u * 5, u * 16, u * 1.5f);
                 }
                 return canvas.finish();
             } });
    for (const bool header : { true, false }) {
        // Read outside the closure, so that a missing or bad colour is reported while the list is
        // being built.
        const auto colour = textures.colour(header ? "header" : "footer");
        items->push_back({ header ? "HeaderTexture.png" : "FooterTexture.png", [=] {
                              // Brushed metal that tiles both ways: every streak runs the full width, and the
                              // rows repeat with the picture's height.
                              juce::Image image(
                                  juce::Image::ARGB, texW, texH, true, juce::SoftwareImageType());
                              // Fixed seeds give the same streaks on every run, and different ones
                              // for header and footer, so the two do not look like copies.
                              juce::Random random(header ? 7 : 11);
                              juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
                              for (int y = 0; y < texH; ++y) {
                                  // One value for the whole row, at most 0.03 either way, is what
                                  // makes a streak. Neighbouring rows are unrelated, so the step
                                  // from the last row back to the first looks like any other.
                                  const float row = (random.nextFloat() - 0.5f) * 0.06f;
                                  const float phase = random.nextFloat() * juce::MathConstants<float>::twoPi;
                                  for (int x = 0; x < texW; ++x) {
                                      // Exactly three periods fit the width, so the column after
                                      // the last would equal the first and no seam shows sideways.
                                      // Keep the count whole if you change it. The random phase
                                      // stops the ripples from lining up between rows.
                                      const float ripple = 0.02f
                                          * std::sin(phase
                                              + juce::MathConstants<float>::twoPi * 3.0f
                                                  * static_cast<float>(x) / static_cast<float>(texW));
                                      data.setPixelColour(x, y, GearDrawing::shade(colour, row + ripple));
                                  }
                              }
                              return image;
                          } });
    }
    for (const auto& entry : root.array("amps")) {
        // Shared because the closure runs after the table entry is gone. The lower limit on the
        // size keeps the cabinet from vanishing, and the upper one keeps it within the picture's
        // height.
        const auto look = std::make_shared<ComboLook>(
            ComboLook { entry.text("name"), entry.colour("tolex"), entry.colour("panel"),
                entry.colour("grille"), static_cast<float>(entry.number("size", 0.2, 1.0)) });
        const int w = entry.integer("width", 16, 2048), h = entry.integer("height", 16, 2048);
        items->push_back({ entry.text("file"), [look, w, h, &lettering] {
                              Canvas canvas(w, h, 2);
                              draw_combo(canvas.graphics(), { 0.0f, 0.0f, canvas.width(), canvas.height() },
                                  *look, lettering);
                              return canvas.finish();
                          } });
    }
    items->push_back(
        { "icon-swap@2x.png", [] {
             // Two arrows passing each other, in the icons' line style, 24 points at density 2.
             Canvas canvas(48, 48, 4);
             auto& g = canvas.graphics();
             // Maps the canvas to a 24-unit grid whatever its real width, so the coordinates below
             // are icon points.
             const float u = canvas.width() / 24.0f;
             juce::Path arrows;
             arrows.startNewSubPath(4 * u, 8 * u);
             arrows.lineTo(19 * u, 8 * u);
             arrows.startNewSubPath(15 * u, 4 * u);
             arrows.lineTo(19 * u, 8 * u);
             arrows.lineTo(15 * u, 12 * u);
             // The second arrow is the first turned half round the centre (12, 12): (4, 8) becomes
             // (20, 16) and (15, 4) becomes (9, 20). Change both together to keep the symmetry.
             arrows.startNewSubPath(20 * u, 16 * u);
             arrows.lineTo(5 * u, 16 * u);
             arrows.startNewSubPath(9 * u, 12 * u);
             arrows.lineTo(5 * u, 16 * u);
             arrows.lineTo(9 * u, 20 * u);
             g.setColour(juce::Colours::white);
             g.strokePath(arrows,
                 juce::PathStrokeType(2 * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
             return canvas.finish();
         } });

    PictureSet set;
    set.title = "application";
    for (const auto& item : *items) {
        // The size is taken before the name is added, so it is that file's own index.
        set.previews.push_back(static_cast<int>(set.files.size()));
        set.files.push_back(item.file);
    }
    // The splash picture is large: the sheet shows the others.
    set.previews.erase(set.previews.begin());
    // Captures the shared list, not a copy of it. at() checks the range, so an index outside the
    // files throws instead of reading past the end.
    set.draw = [items](int index) { return items->at(static_cast<std::size_t>(index)).draw(); };
    return { std::move(set) };
}

} // namespace qoru::vael::pictures
