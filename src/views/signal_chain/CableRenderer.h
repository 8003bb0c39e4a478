// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace qoru::vael::ui {

// The cable drawing behind a signal-chain strip: horizontal runs across the full width that
// alternate direction (the first left to right), joined at the edge where they turn by vertical
// pieces, with an input arrow at the start of the first run and a plug circle at the end of the
// last. Value object; any thread.
class CableRenderer {
public:
    // The drawing's size, the cable's thickness and whether the y given to cable() is the cable's
    // top edge (true) rather than its centre line.
    CableRenderer(int width, int height, float cableWidth, bool offsetByHalfWidth);

    // Adds a run at `y`.
    void cable(int y);

    // Every run and every joint, each a stroke of the cable's thickness.
    juce::Path cablePath() const;
    // The arrow and the plug; empty without runs.
    juce::Path terminatorPath() const;
    // The joint from the end of `run` to the start of `nextRun`, inside the drawing.
    juce::Line<float> makeVerticalCable(const juce::Line<float>& run, const juce::Line<float>& nextRun) const;
    // The cables in the cable colour over the terminators in theirs, content area the whole size.
    std::unique_ptr<juce::Drawable> finish() const;

    const std::vector<juce::Line<float>>& getRuns() const { return runs; }

private:
    int width;
    int height;
    float cableWidth;
    bool offsetByHalfWidth;
    std::vector<juce::Line<float>> runs;
};

} // namespace qoru::vael::ui
