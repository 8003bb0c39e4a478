// SPDX-License-Identifier: GPL-3.0-or-later
#include "LampFamily.h"

#include "Canvas.h"
#include "GearDrawing.h"

#include <memory>

namespace qoru::vael::pictures {

namespace {

// Builds the picture sets for indicator lamps and footswitches from lamps.json. LampFamily::sets
// reads and checks the table at once, but drawing waits until a set's draw callback is called with
// a file index. Each set pairs its file names with a shared list of what to draw, and the two must
// grow together because the index is used for both. Footswitch callbacks end in draw_stomp, which
// picks one of three drawings by style.
void draw_stomp(juce::Graphics& g, juce::Rectangle<float> area, const std::string& style)
{
    // Details are measured in 46ths of the height, so a height of 92 makes u 2. Extra width
    // lengthens the pad or bar without thickening its lines or corners.
    const float u = area.getHeight() / 46.0f;
    if (style == "pad") {
        // A wide rubber pad with ribs.
        const auto pad = area.reduced(u * 2.0f);
        GearDrawing::shadow(g, pad, u * 8.0f, u * 2.0f);
        GearDrawing::litBox(g, pad, u * 8.0f, juce::Colour(0xff2a2a2c));
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        // Starting at 1 and stopping before 8 gives seven ribs at the inner eighths, none on the
        // pad's ends.
        for (int i = 1; i < 8; ++i) {
            const float x = pad.getX() + pad.getWidth() * static_cast<float>(i) / 8.0f;
            // Subtracting u centres the 2u wide rib on x. The pad is 42u tall, so ribs inset 8u at
            // both ends are 26u long.
            g.fillRoundedRectangle(x - u, pad.getY() + u * 8.0f, u * 2.0f, pad.getHeight() - u * 16.0f, u);
        }
    } else if (style == "bar") {
        // A metal treadle across the case, hinged at the top.
        const auto bar = area.reduced(u * 4.0f, u * 6.0f);
        GearDrawing::shadow(g, bar, u * 4.0f, u * 3.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe6e6e6), bar.getTopLeft(),
            juce::Colour(0xff6a6a6a), bar.getBottomLeft(), false));
        g.fillRoundedRectangle(bar, u * 4.0f);
        g.setColour(juce::Colours::black.withAlpha(0.25f));
        // The bar is 34u tall, so the grooves run from 6u to about 26u below its top.
        for (float y = bar.getY() + u * 6.0f; y < bar.getBottom() - u * 4.0f; y += u * 4.0f)
            g.drawLine(bar.getX() + u * 6.0f, y, bar.getRight() - u * 6.0f, y, u);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.drawRoundedRectangle(bar, u * 4.0f, u);
    } else {
        // A chrome push button in a hex nut.
        const auto c = area.getCentre();
        juce::Path nut;
        // The turn of a twelfth of a circle puts corners at the left and right and flat sides at
        // top and bottom; the nut is 42u wide.
        nut.addPolygon(c, 6, u * 21.0f, juce::MathConstants<float>::pi / 6.0f);
        GearDrawing::shadow(g, nut.getBounds().reduced(u * 4.0f), u * 18.0f, u * 3.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4f4f4), nut.getBounds().getTopLeft(),
            juce::Colour(0xff575757), nut.getBounds().getBottomRight(), false));
        g.fillPath(nut);
        const auto cap = juce::Rectangle<float>(u * 26.0f, u * 26.0f).withCentre(c);
        // A radial gradient centred up and to the left, so the highlight sits off centre. Its
        // radius reaches the corner of the square around the cap, beyond the circle, so the rim
        // stays lighter than the end colour.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffffffff), cap.getRelativePoint(0.3f, 0.25f),
            juce::Colour(0xff5e5e5e), cap.getBottomRight(), true));
        g.fillEllipse(cap);
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.drawEllipse(cap, u);
    }
}

} // namespace

// Only a reference is kept, so the table must outlive this object.
LampFamily::LampFamily(const StyleTable& table)
    : table_(table)
{
}

std::vector<PictureSet> LampFamily::sets() const
{
    // A missing table means no pictures, not an error.
    if (!table_.has("lamps.json"))
        return {};
    const auto root = table_.root("lamps.json");
    // Table sizes are multiplied by this to give pixels: a lampSize of 20 at density 2 makes a 40
    // pixel square.
    const int density = root.integer("density", 1, 4);
    const int lampSide = root.integer("lampSize", 4, 200) * density;
    const int stompWidth = root.integer("stompWidth", 8, 400) * density;
    const int stompHeight = root.integer("stompHeight", 8, 400) * density;

    PictureSet lamps;
    lamps.title = "lamps";
    struct Lamp {
        juce::Colour lens;
        bool jewel;
        bool on;
    };
    // Held by shared_ptr because the draw callback uses it after this function has returned.
    auto lampList = std::make_shared<std::vector<Lamp>>();
    // Off comes before on, so the second lamp has indices 2 and 3.
    for (const auto& entry : root.array("lamps"))
        for (const bool on : { false, true }) {
            // Taken before the file name is added, so it is that file's own index.
            lamps.previews.push_back(static_cast<int>(lamps.files.size()));
            lamps.files.push_back("indicator_" + entry.text("type") + (on ? "_on.png" : "_off.png"));
            lampList->push_back({ entry.colour("lens"), entry.integer("jewel", 0, 1) == 1, on });
        }
    lamps.draw = [lampList, lampSide](int index) {
        const auto& lamp = lampList->at(static_cast<std::size_t>(index));
        Canvas canvas(lampSide, lampSide, 2);
        GearDrawing::lamp(canvas.graphics(), { canvas.width() * 0.5f, canvas.height() * 0.5f },
            canvas.width() * 0.5f, lamp.lens, lamp.on, lamp.jewel);
        return canvas.finish();
    };

    PictureSet stomps;
    stomps.title = "footswitches";
    auto styles = std::make_shared<std::vector<std::string>>();
    for (const auto& entry : root.array("stomps")) {
        const auto style = entry.text("style");
        // Checked here because draw_stomp draws any style it doesn't know as a button.
        if (style != "button" && style != "bar" && style != "pad")
            entry.fail("style: expected button, bar or pad");
        stomps.previews.push_back(static_cast<int>(stomps.files.size()));
        // The type names the file and the style picks the drawing, so several types can share one
        // style.
        stomps.files.push_back("stomp_" + entry.text("type") + "_off.png");
        styles->push_back(style);
    }
    stomps.draw = [styles, stompWidth, stompHeight](int index) {
        Canvas canvas(stompWidth, stompHeight, 2);
        draw_stomp(canvas.graphics(), { 0.0f, 0.0f, canvas.width(), canvas.height() },
            styles->at(static_cast<std::size_t>(index)));
        return canvas.finish();
    };
    return { std::move(lamps), std::move(stomps) };
}

} // namespace qoru::vael::pictures
