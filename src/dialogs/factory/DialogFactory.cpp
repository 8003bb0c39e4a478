// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/factory/DialogFactory.h"

#include "app/DeviceListViewModel.h"
#include "app/DeviceState.h"
#include "app/PresetListViewModel.h"
#include "app/SignalChain.h"
#include "assets/Resources.h"
#include "assets/ZELTExtensionManager.h"
#include "base/StringUtil.h"
#include "device/VaelDeviceBase.h"
#include "device_types/PresetNameVX.h"
#include "dialogs/base/ModalDialogComponent.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "dialogs/preset/AmpPresetSelectDialog.h"
#include "dialogs/preset/BackupDialogComponent.h"
#include "dialogs/preset/ClearPresetDialogComponent.h"
#include "dialogs/preset/NewOverwriteDialogComponent.h"
#include "dialogs/preset/RenameDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Names.h"
#include "toolkit/style/Overwrite.h"
#include "toolkit/style/SaveAs.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace qoru::vael::ui {

namespace {

// The plain dialogs' sizes.
constexpr int defaultWidth = 412;
// Four kinds share 412 x 261 through plain(): SaveOrDiscard, MustAudition and Plain use it as it
// stands, so a change here moves the room their fixed message positions were chosen for.
constexpr int defaultHeight = 261;
// The width is the same for all the overwrite kinds; only the height differs. 703 goes with a
// header title, 300 with the two slot kinds that pass an empty header.
constexpr int overwriteWidth = 448;
constexpr int overwriteHeight = 703;
constexpr int overwriteShortHeight = 300;
constexpr int alertWidth = 408;
constexpr int alertHeight = 594;
constexpr int updateWidth = 576;
constexpr int updateHeight = 686;
// Used with alertWidth for the shorter notices: the app update, the two firmware results and the
// unsupported amplifier.
constexpr int noticeHeight = 474;
constexpr int successSize = 240;

// The common places of the alert-style dialogs: icon (80, 64), title (169, 27).
constexpr int alertIconY = 80;
constexpr int alertIconSize = 64;
// The icon ends at 80 + 64 = 144, so the title starts 25 below it. Changing the icon's size or
// place means moving this as well.
constexpr int alertTitleY = 169;
constexpr int alertTitleSize = 27;
// The picture dialogs: title (85, 27), picture (197, 480, 278), message at 499.
constexpr int pictureTitleY = 85;
constexpr int pictureY = 197;
constexpr int pictureWidth = 480;
constexpr int pictureHeight = 278;
// The picture ends at 197 + 278 = 475, which leaves 24 above the message. A taller picture needs
// this moved by the same amount.
constexpr int pictureMessageY = 499;
// The X of the update and device dialogs: (24, 24) from the top right.
constexpr int noticeXInset = 24;

// Shared by DuplicateToAmp and DuplicateToOverwrite, so both dialogs of a duplication carry the
// same header.
constexpr char duplicateToTitle[] = "DUPLICATE TO";
constexpr char newPresetTitle[] = "NEW PRESET";
constexpr char auditionTitle[] = "AUDITION REQUIRED";
// The line break makes at least two lines, which have to fit the 50 high message box that
// createMustAuditionDialog gives them at text size 14.
constexpr char auditionMessage[]
    = "You must audition before you can edit a preset.\nWould you like to audition now?";
constexpr char auditionNo[] = "No";
constexpr char auditionYes[] = "Yes, Audition";
// The run of spaces is part of the text handed to PresetNameVX::fromDisplayName; shortening it
// changes the input from which the proposed name is made.
constexpr char newPresetName[] = "My      Preset";
constexpr char successIconKey[] = "iconcheckcircle";
constexpr char helpText[] = "Help";
constexpr char okText[] = "OK";
constexpr char nextText[] = "Next";
constexpr char noText[] = "No";

// Makes an empty dialog with its final size. The callers add icon, texts and buttons only
// afterwards, at fixed positions inside that size; keep this order in new dialogs.
std::shared_ptr<DialogComponent> plain(int width, int height)
{
    auto dialog = std::make_shared<DialogComponent>();
    dialog->setSize(width, height);
    return dialog;
}

// The alert layout: icon, title, message, and the cancel and confirm texts.
void alert(DialogComponent& dialog, const Resources& resources, const char* iconKey, const std::string& title,
    int messageY, int messageHeight, const std::string& message)
{
    // Icon and title sit at the same place in every dialog built here. Only the message box
    // varies: 267 and 96, for example, makes a box from 267 to 363, and whatever a caller adds
    // below has to start at 363 or later.
    dialog.addIcon(resources.getDrawableForKey(iconKey), alertIconY, alertIconSize);
    dialog.addTitle(title, alertTitleY, alertTitleSize);
    dialog.addMessage(message, messageY, 16, messageHeight);
}

// The success dialog: it ends itself with 0 once its time is up, unless it has ended already. The
// timer belongs to the dialog, so it goes with it; while shown the manager keeps it alive.
class SuccessDialog : public DialogComponent, private juce::Timer {
public:
    // The countdown starts on construction, not when the dialog is shown, so time spent between
    // the two shortens what the user sees.
    explicit SuccessDialog(int milliseconds) { startTimer(milliseconds); }
    // Stopped here, before the members and bases of this class go, so that no callback can reach a
    // half-destroyed dialog.
    ~SuccessDialog() override { stopTimer(); }

private:
    void timerCallback() override
    {
        // A juce::Timer repeats until it is stopped: with 1250 ms it would fire again at 2500 ms.
        // Stopping first makes it a single shot, whichever way the check below goes.
        stopTimer();
        // The false makes the check accept a dialog that is modal but lies under another modal
        // component. With true, such a dialog would miss its one chance to close. A dialog that
        // has ended already is not modal and keeps the result it ended with.
        if (isCurrentlyModal(false))
            exitModalState(0);
    }
};

// Turns the out-parameter of getImageForKey into a return value. The picture starts as a null
// juce::Image, and that is what the caller gets if the call leaves it untouched. Returning it by
// value is cheap, since a juce::Image is a counted handle to its pixels.
juce::Image image_for_key(const Resources& resources, const char* key)
{
    juce::Image picture;
    resources.getImageForKey(key, picture);
    return picture;
}

// The amplifier bank's slots as the slot dialogs need them.
struct AmpSlots {
    // A vector of its own, so rows added to or removed from the bank later do not change it; the
    // row objects themselves are shared with the bank.
    std::vector<std::shared_ptr<PresetListItemObject>> rows;
    interface::AmpIndex currentSlot = -1;
    interface::AmpIndex firstEmptySlotOrCurrent = -1;
};

// Reads rows and both slot indexes in one go, so that they describe the same state of the bank.
// Without a device list the result has no rows and both indexes at -1, and the slot dialogs are
// still built, just with nothing to list.
AmpSlots amp_slots(const DeviceListViewModel* devices)
{
    if (devices == nullptr)
        return {};
    const PresetListViewModel& list = devices->presetsForBank(PresetBank::Amp);
    // The order has to match the fields of AmpSlots: the two indexes have the same type, so
    // swapping them would still compile and would make SaveAs and DuplicateToAmp start on each
    // other's slot.
    return { list.items(), list.currentSlot(), list.firstEmptySlotOrCurrent() };
}

} // namespace

// Takes over the bundle but not what it points to: the resources, the view models and the layouts
// are held by reference or raw pointer and have to outlive the factory.
DialogFactory::DialogFactory(Sources sources)
    : sources_(std::move(sources))
{
}

DialogFactory::~DialogFactory() = default;

// Puts the fixed support path on the configured site. The disconnected and the no-device dialogs
// use it for their link, so both lead to the same page.
juce::URL DialogFactory::supportPage() const
{
    return spec::support_page.on(sources_.site);
}

std::shared_ptr<DialogComponent> DialogFactory::create(Type type)
{
    // Default arguments: empty texts, index -1 and no icon. A named object is needed because the
    // other overload takes a non-const reference, through which the Modal kind can move the icon
    // out.
    Params params;
    return create(type, params);
}

std::shared_ptr<DialogComponent> DialogFactory::create(Type type, Params& params)
{
    // Building and flagging are separate steps: build() picks class and content, the switch below
    // only sets on which application events the dialog is cleared. An empty result leaves before
    // the switch, as there is nothing to set flags on.
    std::shared_ptr<DialogComponent> dialog = build(type, params);
    if (dialog == nullptr)
        return dialog;
    switch (type) {
    case ChangeEffect:
    // The two flags are combined, so either event is enough to clear the chooser.
    case ChangeEffect2:
        dialog->clearsOn(DialogComponent::FocusMoved | DialogComponent::PresetSelected);
        break;
    case SaveAs:
    // Both steps of saving under a name react to the preset becoming clean, while the steps of a
    // duplication react to another preset being selected.
    case SaveAsOverwrite:
        dialog->clearsOn(DialogComponent::PresetClean);
        break;
    case DuplicateToAmp:
    case Rename:
    case SaveOrDiscard:
    case OverwriteSlot:
    case MultipleOverwriteSlot:
    case DuplicateToOverwrite:
    case MustAudition:
    case ClearSlot:
        dialog->clearsOn(DialogComponent::PresetSelected);
        break;
    case Connection:
        dialog->clearsOn(DialogComponent::DeviceChoiceGone);
        break;
    case Success:
        dialog->clearsOn(DialogComponent::AnyInput);
        break;
    // The other kinds, among them the new-preset steps, the update notices and Modal, get no flags
    // here. A newly added kind lands here silently, so decide for it on purpose.
    default:
        break;
    }
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::build(Type type, Params& params)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points out a
    // kind added to Type but not here. A number outside the enumeration drops through to the empty
    // pointer at the end.
    switch (type) {
    case ChangeEffect:
    // ChangeEffect2 is built and flagged exactly as ChangeEffect; only the number tells the two
    // apart. Both swap, so the dialog offers Cancel, unlike the chooser of NewPresetAmp.
    case ChangeEffect2:
        return createChangeEffectDialog(params.nodeId, params.currentId, true);
    case DuplicateToAmp:
        return createSaveAsDialog(false, duplicateToTitle);
    case SaveAs:
        return createSaveAsDialog(true, spec::save_as::dialog_title);
    case Rename:
        return createRenameDialog();
    case SaveOrDiscard:
        return createSaveOrDiscardDialog();
    case SaveAsOverwrite:
        return createOverwriteDialog(spec::save_as::dialog_title, overwriteHeight, nullptr);
    case OverwriteSlot:
        // The empty header goes with the short height; the multiple variant differs only in
        // replacing the message text.
        return createOverwriteDialog({}, overwriteShortHeight, nullptr);
    case MultipleOverwriteSlot:
        return createOverwriteDialog({}, overwriteShortHeight, &spec::overwrite::multiple_message_text);
    case DuplicateToOverwrite:
        return createOverwriteDialog(duplicateToTitle, overwriteHeight, nullptr);
    case NewPreset:
        return createNewPresetDialog();
    case NewPresetAmp:
        return createNewPresetAmpDialog();
    case NewPresetOverwrite:
        return createOverwriteDialog(spec::overwrite::title_text, overwriteHeight, nullptr);
    case AmpPresetSelect:
        return createAmpPresetSelectDialog(params.title, params.index);
    case MustAudition:
        return createMustAuditionDialog();
    case ClearSlot:
        // For this kind the title field carries the name of the preset in the slot, not a heading.
        return createClearSlotDialog(params.index, params.title);
    case Connection:
        return createConnectionDialog();
    case Success:
        return createSuccessDialog(params.message);
    case Disconnected:
        return createDisconnectedDialog();
    case Failure:
        return createFailureDialog(params.title, params.message);
    case DestructiveConfirmation:
        return createDestructiveConfirmationDialog(params);
    case Modal:
        return createModalDialog(params);
    case Backup:
        return createBackupDialog(params.title);
    case AmpUpdate:
        return createAmpUpdateDialog();
    case FirmwareInstruction:
        return createFirmwareInstructionDialog();
    case AppUpdate:
        return createVaelUpdateDialog();
    case UpdateFirmware:
        return createUpdateFirmwareDialog();
    case UpdateFirmwareSuccess:
        return createUpdateFirmwareSuccessDialog();
    case UpdateFirmwareError:
        return createUpdateFirmwareErrorDialog();
    case UnsupportedDeviceLong:
        // Both unsupported kinds share one layout and differ only in the message, so its box has
        // to be high enough for the longer of the two.
        return createUnsupportedDeviceDialog(spec::connection::amp_unsupported_vael_message);
    case UnsupportedDevice:
        return createUnsupportedDeviceDialog(spec::connection::amp_unsupported_message);
    case NoDeviceFound:
        return createNoDeviceFoundDialog();
    case Plain:
        return createGenericDialog();
    }
    return {};
}

std::shared_ptr<DialogComponent> DialogFactory::createChangeEffectDialog(
    const std::string& nodeId, const std::string& currentId, bool swapping)
{
    // An empty std::function throws when called, hence the test before the call. The pointer is
    // held from here on, so the amplifier stays alive while the rows are built.
    const std::shared_ptr<interface::VaelDeviceBase> device
        = sources_.currentDevice ? sources_.currentDevice() : nullptr;
    if (device == nullptr)
        return {};
    // The marker is taken before any row exists, and so before a pick can replace the node. It
    // gets the focused node, or an empty id without a signal chain. For a new preset there is no
    // Cancel to go back with, and no marker is taken.
    if (swapping)
        device->captureMarker(sources_.signalChain != nullptr
                ? sources_.signalChain->active.value().focusedNodeId
                : std::string());

    std::vector<EffectItem> items;
    // One row per model the amplifier offers for this node, in its order. Layouts are optional at
    // two levels: with no manager, or no layout for a unit, the row keeps an empty thumbnail and
    // is still offered.
    for (const model::DSPUnitItemModel& unit : device->availableNodeTypesForReplacement(nodeId)) {
        EffectItem item;
        item.name = qoru::string::to_title_case(unit.menuName());
        if (sources_.layouts != nullptr)
            if (const SkeuoLayout* layout = sources_.layouts->modelFor(unit.talsenId()))
                item.image = layout->thumbnailImage;
        // The row holds the amplifier it was made for: picking it later changes that amplifier
        // only, even when another one has been connected since.
        item.action = [device, unitId = unit.talsenId(), nodeId] { device->replaceNode(unitId, nodeId); };
        // Disabled units stay in the list; the flag is only passed along with the row.
        item.enabled = unit.enabled();
        // Compares ids, not the names shown. If currentId matches none of the units, for example
        // because it is empty, no row is marked as current.
        item.selected = unit.talsenId() == currentId;
        items.push_back(std::move(item));
    }
    return std::make_shared<ChangeEffectDialogComponent>(
        std::move(items), sources_.resources, spec::names::category_display_name(nodeId), swapping);
}

std::shared_ptr<DialogComponent> DialogFactory::createSaveAsDialog(
    bool fromCurrentSlot, const std::string& header)
{
    // The starting slot depends on the purpose. With slot 3 current and slot 7 the first empty
    // one, SaveAs starts on 3, so saving in place is the first offer, while DuplicateToAmp starts
    // on 7 and spares the original. In a full bank both start on the current slot.
    const AmpSlots bank = amp_slots(sources_.devices);
    return std::make_shared<SaveAsDialogComponent>(editedName(), sources_.resources,
        fromCurrentSlot ? bank.currentSlot : bank.firstEmptySlotOrCurrent, bank.rows, header);
}

std::shared_ptr<DialogComponent> DialogFactory::createRenameDialog()
{
    // The amplifier is only checked for, not handed to the dialog: renaming is offered only while
    // one is connected. The first test keeps an empty std::function from being called.
    if (!sources_.currentDevice || sources_.currentDevice() == nullptr)
        return {};
    return std::make_shared<RenameDialogComponent>(editedName());
}

std::shared_ptr<DialogComponent> DialogFactory::createSaveOrDiscardDialog()
{
    auto dialog = plain(defaultWidth, defaultHeight);
    dialog->addHeaderTitle(spec::save_as::unsaved_changes_title, false);
    // The X means Cancel here, because the left button already uses Alternate for discarding. A
    // caller can therefore tell "throw the changes away" (102) from "never mind" (100); mixing
    // them up would lose the user's edits.
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Cancel, 8, 16);
    dialog->addMessage(spec::save_as::unsaved_changes_message, 104, 14, 60);
    dialog->addCancelButton(spec::save_as::unsaved_changes_discard_text, DialogComponent::Alternate);
    dialog->addConfirmButton(spec::save_as::unsaved_changes_confirm_text, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createOverwriteDialog(
    const std::string& header, int height, const std::string* text)
{
    auto dialog = std::make_shared<NewOverwriteDialogComponent>(header);
    dialog->setSize(overwriteWidth, height);
    // A null text keeps the message the dialog class brings along. The pointer is used only during
    // this call.
    if (text != nullptr)
        dialog->setText(*text);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createNewPresetDialog()
{
    const AmpSlots bank = amp_slots(sources_.devices);
    // The proposed name is a fresh object, not editedName(), so the name of the preset being
    // edited has no part in it. The dialog starts on the first empty slot, as a duplication does.
    std::shared_ptr<interface::PresetName> name = interface::PresetNameVX::fromDisplayName(newPresetName);
    return std::make_shared<SaveAsDialogComponent>(
        std::move(name), sources_.resources, bank.firstEmptySlotOrCurrent, bank.rows, newPresetTitle);
}

std::shared_ptr<DialogComponent> DialogFactory::createNewPresetAmpDialog()
{
    const std::shared_ptr<interface::VaelDeviceBase> device
        = sources_.currentDevice ? sources_.currentDevice() : nullptr;
    if (device == nullptr)
        return {};
    // The amplifier node is looked up in the preset shown now, so without a signal chain there is
    // no node to choose for.
    if (sources_.signalChain == nullptr)
        return {};
    const model::NodeModelChainer& chain = sources_.signalChain->active.value().model.nodeModelChainer();
    // Declared outside the try block because it is needed after it; the id is copied out, and only
    // this lookup is covered by the handler. An exception from building the chooser itself goes on
    // to the caller.
    std::string nodeId;
    try {
        nodeId = chain.ampNodeModel().nodeId();
    } catch (const std::exception& error) {
        // A preset without an amplifier node offers no amplifier to choose.
        spdlog::warn("no amplifier to choose for the new preset: {}", error.what());
        return {};
    }
    // The preselected row is the amplifier's own model for an empty preset, not the one in the
    // preset shown. Passing false means no marker and no Cancel. The amplifier is fetched again in
    // there, so the result can still be empty.
    return createChangeEffectDialog(nodeId, device->emptyPresetAmpTalsenId(), false);
}

std::shared_ptr<DialogComponent> DialogFactory::createAmpPresetSelectDialog(
    const std::string& title, interface::AmpIndex index)
{
    // Only the rows are taken from the bank; the preselected slot is the caller's index, which is
    // -1 unless set.
    const AmpSlots bank = amp_slots(sources_.devices);
    return std::make_shared<AmpPresetSelectDialog>(sources_.resources, index, bank.rows, title);
}

std::shared_ptr<DialogComponent> DialogFactory::createMustAuditionDialog()
{
    auto dialog = plain(defaultWidth, defaultHeight);
    dialog->addHeaderTitle(auditionTitle, true);
    dialog->addMessage(auditionMessage, 105, 14, 50);
    dialog->addCancelButton(auditionNo, DialogComponent::Cancel);
    dialog->addConfirmButton(auditionYes, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createClearSlotDialog(
    interface::AmpIndex index, const std::string& name)
{
    return std::make_shared<ClearPresetDialogComponent>(index, name);
}

std::shared_ptr<DialogComponent> DialogFactory::createConnectionDialog()
{
    // Without a device state there is no list to follow, so this kind too can come back empty.
    if (sources_.deviceState == nullptr)
        return {};
    return std::make_shared<ConnectionDialogComponent>(*sources_.deviceState, sources_.resources);
}

std::shared_ptr<DialogComponent> DialogFactory::createSuccessDialog(const std::string& message)
{
    auto dialog = std::make_shared<SuccessDialog>(successCloseMilliseconds);
    dialog->setSize(successSize, successSize);
    // Icon and title have their own places for the 240 square: the icon ends at 58 + 76 = 134 and
    // the title starts at 153. There is no button; the dialog ends by its timer or by input.
    dialog->addIcon(sources_.resources.getDrawableForKey(successIconKey), 58, 76);
    dialog->addTitle(message, 153, 20);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createDisconnectedDialog()
{
    auto dialog = plain(alertWidth, alertHeight);
    alert(*dialog, sources_.resources, spec::connection::disconnected_icon_key,
        spec::connection::disconnected_title, 267, 96, spec::connection::disconnected_message);
    // The link starts at 363, exactly where the message box ends (267 + 96). A longer message
    // needs both numbers raised.
    dialog->addLink(spec::connection::disconnected_link_text, supportPage(), 363, 16);
    dialog->buttonBottomMargin(48);
    dialog->addCancelButton(spec::connection::no_amp_dismiss, DialogComponent::Cancel);
    dialog->addConfirmButton(spec::connection::disconnected_rescan_text, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createFailureDialog(
    const std::string& title, const std::string& message)
{
    auto dialog = plain(alertWidth, alertHeight);
    alert(*dialog, sources_.resources, spec::connection::disconnected_icon_key, title, 267, 200, message);
    // Help ends the dialog with the same result as a cancel button, 100, so a caller has to read
    // 100 as a request for help here.
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(okText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createDestructiveConfirmationDialog(Params& params)
{
    auto dialog = plain(alertWidth, alertHeight);
    // Laid out as alert() does it, but written out because the message may be an attributed
    // string, which alert() does not take.
    dialog->addIcon(sources_.resources.getDrawableForKey(spec::connection::disconnected_icon_key), alertIconY,
        alertIconSize);
    dialog->addTitle(params.title, alertTitleY, alertTitleSize);
    // The plain text wins when both are set. The attributed form gets no text size, since the
    // string carries its own fonts; both use the same box, 267 to 467.
    if (!params.message.empty())
        dialog->addMessage(params.message, 267, 16, 200);
    else
        dialog->addMessage(params.attributedMessage, 267, 200);
    dialog->addCancelButton(spec::global::dialog_cancel_button_title, DialogComponent::Cancel);
    dialog->addConfirmButton(params.buttonText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createModalDialog(Params& params)
{
    // An empty string in the arguments means "leave this part out", which the dialog class expects
    // as an empty optional. Passing the empty string itself would ask for a button or subtitle
    // without text.
    std::optional<std::string> cancel;
    if (!params.buttonText.empty())
        cancel = params.buttonText;
    std::optional<std::string> subtitle;
    if (!params.subtitle.empty())
        subtitle = params.subtitle;
    // The icon is moved out, so the arguments hold none afterwards. Building a second Modal dialog
    // from the same bundle needs a new icon, or it shows the progress ring.
    return std::make_shared<ModalDialogComponent>(params.message, std::move(params.icon), cancel, subtitle);
}

std::shared_ptr<DialogComponent> DialogFactory::createBackupDialog(const std::string& name)
{
    auto dialog = std::make_shared<BackupDialogComponent>();
    dialog->backupName(name);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createAmpUpdateDialog()
{
    auto dialog = plain(updateWidth, updateHeight);
    alert(*dialog, sources_.resources, spec::connection::amp_update_icon_key,
        spec::connection::amp_update_title, 343, 50, spec::connection::amp_update_message);
    // The X gives Alternate (102) because Help already takes 100. This keeps closing the notice
    // apart from asking for help.
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(54);
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(nextText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createFirmwareInstructionDialog()
{
    auto dialog = plain(updateWidth, updateHeight);
    dialog->addTitle(spec::connection::firmware_info_title, pictureTitleY, alertTitleSize);
    // The picture is drawn from an image resource, while the alert dialogs use drawables. At 480
    // wide in a 576 wide dialog it leaves 96 for both sides together.
    dialog->addImage(image_for_key(sources_.resources, spec::connection::firmware_info_image_key), pictureY,
        pictureWidth, pictureHeight);
    dialog->addMessage(spec::connection::firmware_info_message, pictureMessageY, 16, 50);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(54);
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(okText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createVaelUpdateDialog()
{
    auto dialog = plain(alertWidth, noticeHeight);
    alert(*dialog, sources_.resources, spec::connection::app_update_icon_key,
        spec::connection::app_update_title, 268, 50, spec::connection::app_update_message);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(48);
    dialog->addHelpButton(helpText);
    // Confirming (101) stands for learning more, not for installing anything from here; the page
    // is opened by whoever handles the result.
    dialog->addConfirmButton(spec::connection::app_update_learn_more, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createUpdateFirmwareDialog()
{
    auto dialog = plain(updateWidth, updateHeight);
    dialog->addTitle(spec::connection::update_firmware_title, pictureTitleY, alertTitleSize);
    dialog->addImage(image_for_key(sources_.resources, spec::connection::update_firmware_image_key), pictureY,
        pictureWidth, pictureHeight);
    dialog->addMessage(spec::connection::update_firmware_message, pictureMessageY, 16, 50);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(54);
    // "No" gives 100 and the X 102, so a caller can tell a refusal from a dialog merely closed.
    dialog->addCancelButton(noText, DialogComponent::Cancel);
    dialog->addConfirmButton(spec::connection::update_firmware_yes, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createUpdateFirmwareSuccessDialog()
{
    auto dialog = plain(alertWidth, noticeHeight);
    // Same frame as the error notice below it: only icon, title and message differ, so a layout
    // change belongs in both.
    alert(*dialog, sources_.resources, spec::connection::amp_update_success_icon_key,
        spec::connection::amp_update_success_title, 268, 50, spec::connection::amp_update_success_message);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(48);
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(okText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createUpdateFirmwareErrorDialog()
{
    auto dialog = plain(alertWidth, noticeHeight);
    alert(*dialog, sources_.resources, spec::connection::amp_update_failed_icon_key,
        spec::connection::amp_update_failed_title, 268, 50, spec::connection::amp_update_failed_message);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(48);
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(okText, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createUnsupportedDeviceDialog(const std::string& message)
{
    auto dialog = plain(alertWidth, noticeHeight);
    // Uses the icon of the amplifier update notice; replacing the drawable under that key changes
    // both dialogs.
    alert(*dialog, sources_.resources, spec::connection::amp_update_icon_key,
        spec::connection::amp_unsupported_title, 268, 75, message);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(48);
    dialog->addHelpButton(helpText);
    dialog->addConfirmButton(spec::connection::app_update_learn_more, true);
    return dialog;
}

std::shared_ptr<DialogComponent> DialogFactory::createNoDeviceFoundDialog()
{
    auto dialog = plain(alertWidth, alertHeight);
    alert(*dialog, sources_.resources, spec::connection::amp_update_failed_icon_key,
        spec::connection::no_amp_title, 267, 115, spec::connection::no_amp_message);
    // The message box ends at 267 + 115 = 382, so the link at 416 has 34 above it.
    dialog->addLink(spec::connection::disconnected_link_text, supportPage(), 416, 16);
    dialog->addHeaderXButton(sources_.resources, DialogComponent::Alternate, noticeXInset, noticeXInset);
    dialog->buttonBottomMargin(48);
    // Three ways out with three results: Dismiss 100, updating the firmware 101, the X 102.
    dialog->addCancelButton(spec::connection::no_amp_dismiss, DialogComponent::Cancel);
    dialog->addConfirmButton(spec::connection::no_amp_update_firmware, true);
    return dialog;
}

std::shared_ptr<interface::PresetName> DialogFactory::editedName() const
{
    // The pointer is shared with the signal chain, not cloned: a dialog that altered the name in
    // place would alter the one the chain holds.
    std::shared_ptr<interface::PresetName> name
        = sources_.signalChain != nullptr ? sources_.signalChain->presetName.value() : nullptr;
    // Nothing shown yet: the dialog starts on an empty name.
    return name != nullptr ? name : std::make_shared<interface::PresetNameVX>();
}

std::shared_ptr<DialogComponent> DialogFactory::createGenericDialog()
{
    return plain(defaultWidth, defaultHeight);
}

} // namespace qoru::vael::ui
