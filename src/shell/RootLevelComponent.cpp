// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RootLevelComponent.h"

#include "app/App.h"

namespace qoru::vael::ui {

// Paints a plain backdrop: the editor's name, centred at 60 percent opacity, over the
// look-and-feel's background colour.
RootLevelComponent::RootLevelComponent(App& app)
    : app_(app)
{
    setComponentID("RootLevelComponent");
    setOpaque(true);
}

RootLevelComponent::~RootLevelComponent() = default;

void RootLevelComponent::clearModals(int)
{
    juce::PopupMenu::dismissAllActiveMenus();
}

bool RootLevelComponent::firmwareUpdateBusy() const
{
    return false;
}

void RootLevelComponent::paint(juce::Graphics& g)
{
    // The component is opaque, so JUCE paints nothing behind it: this fill has to cover the whole
    // area before the text.
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    g.setColour(getLookAndFeel().findColour(juce::Label::textColourId).withAlpha(0.6f));
    g.setFont(juce::Font(28.0f));
    g.drawText(juce::String(App::name()), getLocalBounds(), juce::Justification::centred);
}

} // namespace qoru::vael::ui
