// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/CableRenderer.h"

#include "toolkit/style/SignalChain.h"

namespace qoru::vael::ui {

// Collects horizontal cable runs and turns them into a drawing of two filled paths. cable()
// appends runs, and cablePath() joins each run to the one added after it, so the order of the
// calls is the cable's route. finish() takes the runs as they are then; later runs do not reach a
// drawing already made.
CableRenderer::CableRenderer(int width_, int height_, float cableWidth_, bool offsetByHalfWidth_)
    : width(width_)
    , height(height_)
    , cableWidth(cableWidth_)
    , offsetByHalfWidth(offsetByHalfWidth_)
{
}

void CableRenderer::cable(int y)
{
    const float half = 0.5f * cableWidth;
    // Odd thicknesses land on half pixels so that both edges of the stroke are whole. With y 10,
    // thickness 5 gives 12.5 with the offset and 10.5 without; thickness 4 gives 12 and 10.
    const float runY = static_cast<float>(y + (offsetByHalfWidth ? static_cast<int>(half) : 0))
        + (half - static_cast<float>(static_cast<int>(cableWidth) / 2));
    const float right = static_cast<float>(width);
    if (runs.size() % 2 == 0)
        runs.emplace_back(0.0f, runY, right, runY);
    else
        runs.emplace_back(right, runY, 0.0f, runY);
}

juce::Line<float> CableRenderer::makeVerticalCable(
    const juce::Line<float>& run, const juce::Line<float>& nextRun) const
{
    // The joint moves inwards by half its thickness, or half of the stroke would be clipped: at
    // width 100 and thickness 4 it runs at x 98 and covers 96 to 100. The exact comparison holds
    // because cable() stores 0 itself.
    const float e = run.getEndX() == 0.0f ? cableWidth / 2.0f : -cableWidth / 2.0f;
    return { run.getEndX() + e, run.getEndY(), nextRun.getStartX() + e, nextRun.getStartY() };
}

juce::Path CableRenderer::cablePath() const
{
    juce::Path path;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        path.addLineSegment(runs[i], cableWidth);
        if (i + 1 < runs.size())
            path.addLineSegment(makeVerticalCable(runs[i], runs[i + 1]), cableWidth);
    }
    return path;
}

juce::Path CableRenderer::terminatorPath() const
{
    juce::Path path;
    if (runs.empty())
        return path;
    const auto start = runs.front().getStart();
    // The first run starts at x 0, so the fixed tip at 8 gives an arrow pointing along the run.
    path.addTriangle(start.x, start.y - 5.0f, 8.0f, start.y, start.x, start.y + 5.0f);
    const auto end = runs.back().getEnd();
    path.addEllipse(end.x - 10.0f, end.y - 5.0f, 10.0f, 10.0f);
    return path;
}

std::unique_ptr<juce::Drawable> CableRenderer::finish() const
{
    auto composite = std::make_unique<juce::DrawableComposite>();
    auto cablesDrawable = std::make_unique<juce::DrawablePath>();
    cablesDrawable->setPath(cablePath());
    cablesDrawable->setFill(spec::signal_chain::cable::color);
    auto terminators = std::make_unique<juce::DrawablePath>();
    terminators->setPath(terminatorPath());
    terminators->setFill(spec::signal_chain::cable::terminator_color);
    // A DrawableComposite deletes its children, hence the release. The child added later is
    // painted in front.
    composite->addAndMakeVisible(cablesDrawable.release());
    composite->addAndMakeVisible(terminators.release());
    composite->setContentArea({ 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height) });
    // The same rectangle as the content area, so the drawing starts out unscaled.
    composite->setBoundingBox(juce::Parallelogram<float>(
        juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height))));
    return composite;
}

} // namespace qoru::vael::ui
