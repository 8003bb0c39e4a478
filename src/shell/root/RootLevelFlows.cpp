// SPDX-License-Identifier: GPL-3.0-or-later
// The root component's wiring and its dialog flows: the reactions to the view models' properties
// and signals, the preset actions, the device, firmware, backup and account dialogs.
//
// Not connected yet: every flow below is an empty entry point, called from its button, command or
// signal, that the wiring fills in.
#include "shell/root/RootLevelComponent.h"

namespace qoru::vael::ui {

void RootLevelComponent::configureCallbacks()
{
}

void RootLevelComponent::newPresetClicked()
{
}

void RootLevelComponent::showChangeEffectDialog(const std::string&, const std::string&)
{
}

void RootLevelComponent::showMustAuditionDialog()
{
}

void RootLevelComponent::showSavePopupMenu(juce::Component&)
{
}

void RootLevelComponent::showOptionsPopupMenu(juce::Component&)
{
}

void RootLevelComponent::clearSlot(interface::AmpIndex)
{
}

void RootLevelComponent::showRenameDialog()
{
}

void RootLevelComponent::pasteFromPresetClipboard()
{
}

void RootLevelComponent::showDuplicateToAmpDialog()
{
}

void RootLevelComponent::upgradeBundledFwClicked()
{
}

void RootLevelComponent::upgradeFwClicked()
{
}

void RootLevelComponent::showLicensingWindow()
{
}

} // namespace qoru::vael::ui
