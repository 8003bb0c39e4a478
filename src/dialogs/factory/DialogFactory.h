// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "device_types/PresetName.h"
#include "dialogs/base/DialogComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceBase;
}

namespace qoru::vael::ui {

class DeviceListViewModel;
class DeviceState;
class SignalChain;
class Resources;
class ZELTExtensionManager;

// Builds every dialog of the editor from its kind and a bundle of arguments: the class, the size,
// header, icon or picture, title, message, link and buttons with their texts and results, the
// slot lists filled from the application state, and the kind's ClearsOn flags. It never shows
// anything (DialogComponentManager does) and keeps no state besides its sources.
//
// Results follow DialogComponent: 101 confirm, 100 cancel side (also Help, Dismiss), 102 the
// second choice and the X of the update and device dialogs, 0 closed without a button. The
// success dialog (Success) closes itself with 0 after 1250 ms unless a click or key closed it
// first (100).
//
// An empty pointer comes back for a kind above Plain and for the kinds that need a connected
// amplifier while none is (ChangeEffect, ChangeEffect2, Rename, NewPresetAmp), and for
// NewPresetAmp while the preset shown has no amplifier node to choose for; the manager shows
// nothing for it. Message thread only.
class DialogFactory {
public:
    enum Type : int {
        ChangeEffect = 0,
        ChangeEffect2 = 1,
        DuplicateToAmp = 2,
        SaveAs = 3,
        Rename = 4,
        SaveOrDiscard = 5,
        SaveAsOverwrite = 6,
        OverwriteSlot = 7,
        MultipleOverwriteSlot = 8,
        DuplicateToOverwrite = 9,
        NewPreset = 10,
        NewPresetAmp = 11,
        NewPresetOverwrite = 12,
        AmpPresetSelect = 13,
        MustAudition = 14,
        ClearSlot = 15,
        Connection = 16,
        Success = 17,
        Disconnected = 18,
        Failure = 19,
        DestructiveConfirmation = 20,
        Modal = 21,
        Backup = 22,
        AmpUpdate = 23,
        FirmwareInstruction = 24,
        AppUpdate = 25,
        UpdateFirmware = 26,
        UpdateFirmwareSuccess = 27,
        UpdateFirmwareError = 28,
        UnsupportedDeviceLong = 29,
        UnsupportedDevice = 30,
        NoDeviceFound = 31,
        Plain = 32,
    };

    // The arguments of a dialog; each kind reads the fields its comment names.
    struct Params {
        // ChangeEffect: the node whose unit is changed (also the category offered).
        std::string nodeId;
        // ChangeEffect: the unit now in that node (its row is preselected).
        std::string currentId;
        // AmpPresetSelect: the slot preselected; ClearSlot: the slot cleared.
        interface::AmpIndex index = -1;
        // AmpPresetSelect: header; ClearSlot: preset name; Failure, DestructiveConfirmation:
        // title; Backup: the proposed name.
        std::string title;
        // Success: the text; Failure, DestructiveConfirmation: the message; Modal: the text line.
        std::string message;
        // DestructiveConfirmation, when `message` is empty.
        juce::AttributedString attributedMessage;
        // Modal: the read-only text under the text line, shown when not empty.
        std::string subtitle;
        // DestructiveConfirmation: the confirm text; Modal: the cancel text (a button only when
        // not empty).
        std::string buttonText;
        // Modal: shown instead of the progress ring; the factory takes it.
        std::unique_ptr<juce::Drawable> icon;
    };

    // What the factory reads of the application: the application object hands these over.
    struct Sources {
        Resources& resources;
        // The maker's web site, "https://host" (a setting): the support page is on it.
        juce::String site;
        // The connection manager's current amplifier, locked; null when none is connected (the
        // manager always holds a facade: hand it over only while it is connected).
        std::function<std::shared_ptr<interface::VaelDeviceBase>()> currentDevice;
        // The amplifier list the chooser follows (the Connection kind).
        DeviceState* deviceState = nullptr;
        // The preset being edited: its name, its focused node and its amplifier node.
        SignalChain* signalChain = nullptr;
        // The bank list: the amplifier bank's slots (rows, current slot, first empty slot).
        DeviceListViewModel* devices = nullptr;
        // The module layouts (the units' thumbnails); may be null.
        const ZELTExtensionManager* layouts = nullptr;
    };

    // The success dialog closes itself this long after it is made.
    static constexpr int successCloseMilliseconds = 1250;

    explicit DialogFactory(Sources sources);
    ~DialogFactory();

    std::shared_ptr<DialogComponent> create(Type type);
    // May move `icon` out of `params`.
    std::shared_ptr<DialogComponent> create(Type type, Params& params);

    // The support page on the site.
    juce::URL supportPage() const;

private:
    std::shared_ptr<DialogComponent> build(Type type, Params& params);
    std::shared_ptr<DialogComponent> createChangeEffectDialog(
        const std::string& nodeId, const std::string& currentId, bool swapping);
    std::shared_ptr<DialogComponent> createSaveAsDialog(bool fromCurrentSlot, const std::string& header);
    std::shared_ptr<DialogComponent> createRenameDialog();
    std::shared_ptr<DialogComponent> createSaveOrDiscardDialog();
    std::shared_ptr<DialogComponent> createOverwriteDialog(
        const std::string& header, int height, const std::string* text);
    std::shared_ptr<DialogComponent> createNewPresetDialog();
    std::shared_ptr<DialogComponent> createNewPresetAmpDialog();
    std::shared_ptr<DialogComponent> createAmpPresetSelectDialog(
        const std::string& title, interface::AmpIndex index);
    std::shared_ptr<DialogComponent> createMustAuditionDialog();
    std::shared_ptr<DialogComponent> createClearSlotDialog(
        interface::AmpIndex index, const std::string& name);
    std::shared_ptr<DialogComponent> createConnectionDialog();
    std::shared_ptr<DialogComponent> createSuccessDialog(const std::string& message);
    std::shared_ptr<DialogComponent> createDisconnectedDialog();
    std::shared_ptr<DialogComponent> createFailureDialog(
        const std::string& title, const std::string& message);
    std::shared_ptr<DialogComponent> createDestructiveConfirmationDialog(Params& params);
    std::shared_ptr<DialogComponent> createModalDialog(Params& params);
    std::shared_ptr<DialogComponent> createBackupDialog(const std::string& name);
    std::shared_ptr<DialogComponent> createAmpUpdateDialog();
    std::shared_ptr<DialogComponent> createFirmwareInstructionDialog();
    std::shared_ptr<DialogComponent> createVaelUpdateDialog();
    std::shared_ptr<DialogComponent> createUpdateFirmwareDialog();
    std::shared_ptr<DialogComponent> createUpdateFirmwareSuccessDialog();
    std::shared_ptr<DialogComponent> createUpdateFirmwareErrorDialog();
    std::shared_ptr<DialogComponent> createUnsupportedDeviceDialog(const std::string& message);
    std::shared_ptr<DialogComponent> createNoDeviceFoundDialog();
    std::shared_ptr<DialogComponent> createGenericDialog();
    std::shared_ptr<interface::PresetName> editedName() const;

    Sources sources_;
};

} // namespace qoru::vael::ui
