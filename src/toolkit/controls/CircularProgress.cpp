// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/CircularProgress.h"

#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

namespace {
// Paints a progress ring with its percentage, or hands the whole paint to the spinner while the
// stored fraction is outside 0 to 1. Each paint reads the fraction afresh and keeps the timer
// going, so a new value needs no repaint request.
constexpr float fullTurn = juce::MathConstants<float>::twoPi;
constexpr float ringWidth = 3.0f;
} // namespace

CircularProgress::CircularProgress() = default;

CircularProgress::~CircularProgress() = default;

void CircularProgress::paint(juce::Graphics& g)
{
    // Read once: another thread may store a new fraction during the paint, and check, ring and
    // text must agree.
    const double p = progress_.load();
    const int w = getWidth();
    const int h = getHeight();
    if (!(p >= 0.0 && p <= 1.0)) {
        Spinner::paint(g);
        return;
    }
    const auto cx = static_cast<float>(w / 2);
    const auto cy = static_cast<float>(h / 2);
    // The 3 points kept free hold the outer half of the stroke: in 100 by 60 the radius is 27 and
    // the ring ends at 28.5.
    const auto r = static_cast<float>(juce::jmin(w / 2, h / 2) - 3);
    if (r > 0.0f) {
        const juce::PathStrokeType stroke(ringWidth);
        juce::Path ring;
        ring.addCentredArc(cx, cy, r, r, 0.0f, 0.0f, fullTurn, true);
        g.setColour(juce::Colours::black);
        g.strokePath(ring, stroke);
        juce::Path done;
        done.addCentredArc(cx, cy, r, r, 0.0f, 0.0f, static_cast<float>(p) * fullTurn, true);
        g.setColour(spec::global::green_button_color);
        g.strokePath(done, stroke);
    }
    // The percentage in (W / 2 - 18, H / 2 - 10, 40, 20), widened about its centre when the text
    // needs more: "100%" must not end in an ellipsis in a wide desktop font.
    const juce::Font font = Font::defaultFont(14.0f);
    const juce::String text = juce::String(static_cast<int>(p * 100.0)) + "%";
    const int textWidth = juce::jmax(40, font.getStringWidth(text) + 2);
    g.setColour(juce::Colours::white);
    g.setFont(font);
    g.drawText(
        text, w / 2 + 2 - textWidth / 2, h / 2 - 10, textWidth, 20, juce::Justification::centred, true);
    // Spinner::paint does not run on this path, so the timer is started here.
    startTimer(Spinner::frameMilliseconds);
}

} // namespace qoru::vael::ui
