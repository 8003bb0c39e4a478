// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/WindowMenuBar.h"

namespace qoru::vael::ui {

// Menu bar that keeps its own look-and-feel installed from construction to destruction, so its
// popup menus are given a parent component.
WindowMenuBar::WindowMenuBar(juce::MenuBarModel* model)
    : juce::MenuBarComponent(model)
{
    setLookAndFeel(&lookAndFeel_);
}

WindowMenuBar::~WindowMenuBar()
{
    // lookAndFeel_ is destroyed before the base component, so the component has to let go of it
    // here.
    setLookAndFeel(nullptr);
}

juce::Component* WindowMenuBar::InWindowMenus::getParentComponentForMenuOptions(
    const juce::PopupMenu::Options& options)
{
    if (auto* parent = VaelLookAndFeel::getParentComponentForMenuOptions(options))
        return parent;
    // The window of the bar the menu belongs to.
    auto* target = options.getTargetComponent();
    // A null result leaves the menu without a parent, so it opens as a desktop window.
    return target != nullptr ? target->getTopLevelComponent() : nullptr;
}

} // namespace qoru::vael::ui
