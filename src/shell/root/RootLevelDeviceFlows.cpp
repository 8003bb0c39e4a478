// SPDX-License-Identifier: GPL-3.0-or-later
// The device, firmware, backup and account dialogs of the root component: busy modals, success
// and failure, the chooser, disconnection, confirmations, the backup name, the firmware dialogs
// and updates, the licensing window.
#include "shell/root/RootLevelComponent.h"

namespace qoru::vael::ui {

void RootLevelComponent::showModal(const juce::String&)
{
}
void RootLevelComponent::showModal(const juce::String&, std::unique_ptr<juce::Drawable>, const juce::String&)
{
}
void RootLevelComponent::showModalWithSubtitle(const juce::String&, const juce::String&)
{
}
void RootLevelComponent::showConnectionDialog()
{
}
void RootLevelComponent::showSuccessDialog(const juce::String&)
{
}
void RootLevelComponent::showFailureDialog(const juce::String&, const juce::String&, std::exception_ptr)
{
}
void RootLevelComponent::showDestructiveConfirmationDialog(const Settings::Prompt&, std::function<void()>)
{
}
void RootLevelComponent::showDisconnectedDialog()
{
}
void RootLevelComponent::doDisconnectedCleanup()
{
}
void RootLevelComponent::showBackupDialog()
{
}
void RootLevelComponent::showFirmwareIsOldDialog()
{
}
void RootLevelComponent::showFirmwareInstructionDialog()
{
}
void RootLevelComponent::showConfirmUpdateFirmwareDialog()
{
}
void RootLevelComponent::showTooManyFirmwareDevicesDialog()
{
}
void RootLevelComponent::showAmpUnsupportedDialog(interface::Device)
{
}
void RootLevelComponent::showNoDeviceFoundDialog()
{
}
void RootLevelComponent::showAppIsOldDialog()
{
}
void RootLevelComponent::showLicensingWindow()
{
}
void RootLevelComponent::upgradeBundledFwClicked()
{
}
void RootLevelComponent::upgradeFwClicked()
{
}
std::string RootLevelComponent::firmwareMinVersion() const
{
    return {};
}

} // namespace qoru::vael::ui
