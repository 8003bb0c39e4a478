// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/TalsenComponent.h"

#include "toolkit/property/Bind.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

// Turns property changes into repaints and layout, and links `hovered` with the hover gesture in
// both directions. Painting puts the background down first and the border strips over it; layout
// keeps the bordered child within those strips. Both gestures listen to this component and its
// nested children until the destructor unregisters them.
TalsenComponent::TalsenComponent()
    : borderColour(spec::global::border_stroke_color)
{
    // Every connection below joins members of this component, so none needs disconnecting.
    background.connect([this](const juce::Colour&) { repaint(); });
    borderColour.connect([this](const juce::Colour&) { repaint(); });
    border.connect([this](const juce::BorderSize<int>&) {
        repaint();
        // New border widths move the inner bounds while the component's own size stays the same,
        // so JUCE would not call resized by itself.
        if (borderedChild_ != nullptr)
            resized();
    });
    addMouseListener(&clickGesture_, true);
    addMouseListener(&hoverGesture_, true);
    bind(hoverGesture_.hovered, hovered);
    bind(hovered, hoverGesture_.hovered);
}

TalsenComponent::~TalsenComponent()
{
    removeMouseListener(&hoverGesture_);
    removeMouseListener(&clickGesture_);
}

void TalsenComponent::paint(juce::Graphics& g)
{
    g.fillAll(background.value());
    paintBorder(g);
}

void TalsenComponent::fillWith(juce::Colour colour)
{
    background.set(colour);
    // JUCE skips what lies behind an opaque component, so a translucent colour has to clear the
    // flag.
    setOpaque(colour.isOpaque());
}

void TalsenComponent::paintBorder(juce::Graphics& g)
{
    const juce::BorderSize<int>& b = border.value();
    const int width = getWidth();
    const int height = getHeight();
    // Width 100 with strips of 2 and 3 leaves 95, so corners are painted once, which matters for a
    // translucent colour. Clamped to 0 when the side strips exceed the width.
    const int between = juce::jmax(0, width - b.getLeft() - b.getRight());
    g.setColour(borderColour.value());
    if (b.getLeft() > 0)
        g.fillRect(0, 0, b.getLeft(), height);
    if (b.getTop() > 0)
        g.fillRect(b.getLeft(), 0, between, b.getTop());
    if (b.getRight() > 0)
        g.fillRect(width - b.getRight(), 0, b.getRight(), height);
    if (b.getBottom() > 0)
        g.fillRect(b.getLeft(), height - b.getBottom(), between, b.getBottom());
}

void TalsenComponent::resized()
{
    if (borderedChild_ == nullptr)
        return;
    const juce::BorderSize<int>& b = border.value();
    borderedChild_->setBounds(b.getLeft(), b.getTop(), juce::jmax(0, getWidth() - b.getLeftAndRight()),
        juce::jmax(0, getHeight() - b.getTopAndBottom()));
}

void TalsenComponent::setBorderedChild(juce::Component* child)
{
    if (child == borderedChild_.getComponent())
        return;
    borderedChild_ = child;
    if (child != nullptr)
        addAndMakeVisible(child);
}

} // namespace qoru::vael::ui
