// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sheet for people to look at: real view components placed side by side with a caption under
// each, painted into PNG files of the build tree's gallery (once at 1x and once at 2x).
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace qoru::vael::ui::testing {

class ViewSheet : public juce::Component {
public:
    ViewSheet(int width, int height);
    ~ViewSheet() override;

    // A line of white text across the sheet at y.
    void heading(const juce::String& text, int y);
    // Adds `component` (kept alive by the caller) at `bounds`, with `caption` under it, over a
    // `backdrop` of that size (the colour of what the view sits on in the window).
    void place(juce::Component& component, juce::Rectangle<int> bounds, const juce::String& caption,
        juce::Colour backdrop = juce::Colours::transparentBlack);

    // A snapshot of `component` as it is now, drawn at `at` with `caption` under it.
    void snapshot(juce::Component& component, juce::Point<int> at, const juce::String& caption);

    // Paints the sheet into <gallery>/<name>.png and <name>_2x.png.
    ::testing::AssertionResult write(const juce::String& name);

    void paint(juce::Graphics& g) override;

private:
    struct Caption {
        juce::String text;
        juce::Rectangle<int> area;
        bool isHeading;
    };
    struct Backdrop {
        juce::Rectangle<int> area;
        juce::Colour colour;
    };
    std::vector<Caption> captions_;
    struct Picture {
        juce::Image image;
        juce::Point<int> at;
    };
    std::vector<Backdrop> backdrops_;
    std::vector<Picture> pictures_;
};

} // namespace qoru::vael::ui::testing
