// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/TooltipLabel.h"

#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

// Sizes a text box and places it against a target, with resized() working out both. displayFor and
// a change of fitToText lead there, as does a changed text while fitToText is on. The target must
// lie somewhere below the tooltip's own parent and both must be visible, otherwise the box keeps
// its position. Hiding drops the target, so a later layout no longer moves it.
TooltipLabel::TooltipLabel()
{
    setAlwaysOnTop(true);
    setJustificationType(juce::Justification::centred);
    setColour(juce::Label::textWhenEditingColourId, spec::global::tooltip_text_color);
    setColour(juce::Label::textColourId, spec::global::tooltip_text_color);
    setFont(Font::defaultFont(12.0f));
    setBorderSize({ 1, 1, 1, 1 });
    setSize(0, static_cast<int>(getFont().getHeight()) + 10);
    resized();
    fitToText.connect([this](const bool&) { resized(); });
}

TooltipLabel::~TooltipLabel() = default;

void TooltipLabel::displayFor(juce::Component* target, Position position)
{
    // The text is cleared before target_ changes, so a listener told of the change still gets the
    // previous target from getComponent().
    if (target != target_.getComponent())
        setText({}, juce::sendNotification);
    target_ = target;
    position_ = position;
    resized();
    setVisible(true);
}

void TooltipLabel::visibilityChanged()
{
    juce::Label::visibilityChanged();
    // Showing the tooltip again for the same component therefore counts as a new target and starts
    // with an empty text.
    if (!isVisible())
        target_ = nullptr;
}

void TooltipLabel::enablementChanged()
{
    juce::Label::enablementChanged();
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void TooltipLabel::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(juce::jmax(0, getWidth() - 2));
    const float h = static_cast<float>(juce::jmax(0, getHeight() - 2));
    g.setColour(spec::global::tooltip_background_color);
    g.fillRoundedRectangle(1.0f, 1.0f, w, h, 4.0f);
    g.setColour(spec::global::tooltip_border_stroke_color);
    g.drawRoundedRectangle(getLocalBounds().toFloat(), 4.0f, 1.0f);
    juce::Label::paint(g);
}

void TooltipLabel::resized()
{
    if (fitToText.value()) {
        int width = 0;
        if (juce::TextEditor* editor = getCurrentTextEditor())
            width = editor->getFont().getStringWidth(editor->getText()) + 16;
        else if (const int textWidth = getFont().getStringWidth(getText()); textWidth > 0)
            width = textWidth + 16;
        // A changed width makes the framework call resized() from inside this call; the nested run
        // arrives at the same width, so it goes no deeper.
        setSize(width, getHeight());
    }
    juce::Component* target = target_.getComponent();
    juce::Component* parent = getParentComponent();
    if (target != nullptr && target->isVisible() && parent != nullptr && parent->isVisible()
        && parent->isParentOf(target)) {
        const juce::Point<int> centre = parent->getLocalPoint(target, target->getLocalBounds().getCentre());
        // Half of each height makes the edges meet: a target 60 high and a tooltip 22 high have
        // their centres 41 apart.
        const int distance = target->getHeight() / 2 + getHeight() / 2;
        setCentrePosition(
            centre.x, position_ == Position::bottom ? centre.y + distance : centre.y - distance);
        if (coversAnotherOrLeavesTheGroup(*target, *parent)) {
            // Inside the target against its other edge instead: over the target's own title.
            const auto area = parent->getLocalArea(target, target->getLocalBounds());
            setTopLeftPosition(
                getX(), position_ == Position::bottom ? area.getY() : area.getBottom() - getHeight());
        }
    }
    juce::Label::resized();
}

void TooltipLabel::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    // The setter restores the flag when the scope ends, so it covers just the base call, during
    // which the label hides its editor.
    const juce::ScopedValueSetter<bool> cancelled(entryCancelled_, true);
    juce::Label::textEditorEscapeKeyPressed(editor);
}

bool TooltipLabel::coversAnotherOrLeavesTheGroup(juce::Component& target, juce::Component& parent) const
{
    // The target's group: the component that holds it and its neighbours (a knob row), unless
    // that is the tooltip's own parent, which it may overhang.
    juce::Component* group = target.getParentComponent();
    if (group == nullptr || group == &parent)
        return false;
    const auto bounds = getBounds();
    if (!parent.getLocalArea(group, group->getLocalBounds()).contains(bounds))
        return true;
    // The tooltip is not among these children, because its parent is not the group. Rectangles
    // that merely touch do not intersect, so a neighbour flush with the tooltip does not count as
    // covered.
    for (auto* neighbour : group->getChildren())
        if (neighbour != &target && neighbour->isVisible()
            && parent.getLocalArea(neighbour, neighbour->getLocalBounds()).intersects(bounds))
            return true;
    return false;
}

void TooltipLabel::valueChanged(juce::Value& value)
{
    juce::Label::valueChanged(value);
    if (fitToText.value())
        resized();
}

} // namespace qoru::vael::ui
