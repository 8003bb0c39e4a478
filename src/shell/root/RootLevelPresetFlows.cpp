// SPDX-License-Identifier: GPL-3.0-or-later
// The preset actions of the root component and their dialogs: save, save as, rename, new,
// duplicate, paste, clear, save or discard, audition, change effect, quick-access slots, reorder.
#include "shell/root/RootLevelComponent.h"

namespace qoru::vael::ui {

void RootLevelComponent::saveButtonHandler(juce::Component&)
{
}
void RootLevelComponent::showSavePopupMenu(juce::Component&)
{
}
void RootLevelComponent::showOptionsPopupMenu(juce::Component&)
{
}
void RootLevelComponent::saveCurrentToAmp()
{
}
void RootLevelComponent::renamePresetClicked()
{
}
void RootLevelComponent::showRenameDialog()
{
}
void RootLevelComponent::newPresetClicked()
{
}
void RootLevelComponent::showNewDialog(SlotAndName)
{
}
void RootLevelComponent::showConfirmNewDialog(SlotAndName, interface::AmpIndex, std::string)
{
}
void RootLevelComponent::showChangeAmpNewPresetDialog()
{
}
void RootLevelComponent::showSaveAsDialog(const interface::AmpIndex&, bool, SlotAndName)
{
}
void RootLevelComponent::showConfirmSaveAsDialog(
    DialogFactory::Type, SlotAndName, interface::AmpIndex, std::string)
{
}
void RootLevelComponent::showDuplicateToAmpDialog()
{
}
void RootLevelComponent::showDuplicateToAmpDialog(SlotAndName)
{
}
void RootLevelComponent::pasteFromPresetClipboard()
{
}
void RootLevelComponent::showConfirmOverwriteDialog(std::function<void()>, int)
{
}
void RootLevelComponent::clearSlot(const interface::AmpIndex&)
{
}
void RootLevelComponent::showConfirmClearDialog(std::function<void(interface::AmpIndex)>, interface::AmpIndex)
{
}
void RootLevelComponent::showConfirmSaveDirtyPreset(std::function<void()>, std::function<void()>)
{
}
void RootLevelComponent::showMustAuditionDialog()
{
}
void RootLevelComponent::showNavigateToFactoryPresetsDialog()
{
}
void RootLevelComponent::showChangeEffectDialog(const std::string&, const std::string&)
{
}
void RootLevelComponent::showBrowseForQaSlotDialog(std::size_t)
{
}
void RootLevelComponent::beginDragging(int, const juce::MouseEvent&)
{
}
void RootLevelComponent::moveBefore(std::vector<int>, int)
{
}

} // namespace qoru::vael::ui
