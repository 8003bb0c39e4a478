// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog kind of the factory: size, texts, buttons and their results, what Escape means,
// the ClearsOn flags; the kinds that need an amplifier, against a simulated one; the success
// dialog closing itself.
#include "DialogTestSupport.h"
#include "FactoryBench.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "dialogs/base/DialogComponentManager.h"
#include "dialogs/base/ModalDialogComponent.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "dialogs/preset/AmpPresetSelectDialog.h"
#include "dialogs/preset/ClearPresetDialogComponent.h"
#include "dialogs/preset/NewOverwriteDialogComponent.h"
#include "dialogs/preset/RenameDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"
#include "toolkit/controls/AttributedLabel.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::vael::ui::testing::FactoryBench;
using Type = DialogFactory::Type;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::pump_until;
namespace sim = qoru::sim;

// The texts a dialog shows in its header band, or else as its title.
std::string heading(const DialogComponent& dialog)
{
    // Header and title labels are members of the dialog base class, so they exist in dialogs that
    // never use them; only one that was added as a child counts as shown. An added but empty
    // header falls through to the title.
    if (dialog.headerTitle.getParentComponent() == &dialog && dialog.headerTitle.getText().isNotEmpty())
        return dialog.headerTitle.getText().toStdString();
    // Emptiness is not tested here: an added title without text gives an empty heading, and the
    // modal message below is not reached.
    if (dialog.title.getParentComponent() == &dialog)
        return dialog.title.getText().toStdString();
    // Last resort for dialogs that have neither header nor title and carry their only text in the
    // message label.
    if (auto* modal = dynamic_cast<const ModalDialogComponent*>(&dialog))
        return modal->messageLabel.getText().toStdString();
    return {};
}

// Gives a button's text only when the button is a child of the dialog and visible. Otherwise the
// result is empty, which is how the table marks a missing button, so one comparison checks both
// presence and text.
std::string shown_text(const juce::TextButton& button, const DialogComponent& dialog)
{
    return button.getParentComponent() == &dialog && button.isVisible() ? button.getButtonText().toStdString()
                                                                        : std::string();
}

// Fills in what a kind needs from its caller, with values that come back in the table's expected
// columns.
DialogFactory::Params table_params(Type type)
{
    DialogFactory::Params params;
    switch (type) {
    case Type::AmpPresetSelect:
        params.title = "BANK 1: A";
        params.index = 1;
        break;
    case Type::ClearSlot:
        params.title = "Clean Lead";
        // The index counts from 0 while the heading counts from 1 with two digits: 6 and "Clean
        // Lead" must come out as "07 CLEAN LEAD".
        params.index = 6;
        break;
    case Type::Success:
        params.message = "Saved";
        break;
    // Both kinds get the same button text on purpose of comparison: the DestructiveConfirmation
    // row expects "Delete", while the Failure row still expects "OK".
    case Type::Failure:
    case Type::DestructiveConfirmation:
        params.title = "Restore failed";
        params.message = "The backup could not be read.";
        params.buttonText = "Delete";
        break;
    case Type::Modal:
        // No button text is given, so the row for this kind expects no cancel button and the lower
        // height of 240.
        params.message = "Backing up";
        break;
    case Type::Backup:
        // This title must not turn up as the heading; the row expects "CREATE A BACKUP".
        params.title = "Monday backup";
        break;
    default:
        break;
    }
    return params;
}

// One row of the table: a kind and what the dialog built for it must look like and answer.
struct Kind {
    const char* name;
    // Kept as a plain number and cast to Type in the test, so a row also pins the numeric value of
    // its kind.
    int type;
    int width;
    int height;
    std::string heading;
    std::string cancel; // empty: no cancel-side button
    // Compared only when cancel has a text; rows without that button hold 0 as filler.
    int cancelResult;
    std::string confirm; // empty: no confirm button
    // The whole bit mask that clearsOn() must return, compared for equality, so an extra flag
    // fails the row too.
    int flags;
    // The -1 matches an empty escapeResult() by way of value_or(-1). In the rows whose cancel side
    // is Help with result 100, the value is 102 or 0, so Escape can be told from a press of Help.
    int escape; // -1: Escape ends nothing
};

// The numbers 0, 1, 4 and 11 have no row: those kinds give no dialog without an amplifier and are
// tested separately below. A new kind that can be built without one needs a row here.
const Kind kinds[] = {
    { "DuplicateToAmp", 2, 448, 703, "DUPLICATE TO", "Cancel", 100, "Next", 4, 100 },
    { "SaveAs", 3, 448, 703, "SAVE AS", "Cancel", 100, "Next", 1, 100 },
    { "SaveOrDiscard", 5, 412, 261, "UNSAVED CHANGES", "No", 102, "Yes", 4, 100 },
    { "SaveAsOverwrite", 6, 448, 703, "SAVE AS", "No", 100, "Yes", 1, 100 },
    { "OverwriteSlot", 7, 448, 300, "", "No", 100, "Yes", 4, 100 },
    { "MultipleOverwriteSlot", 8, 448, 300, "", "No", 100, "Yes", 4, 100 },
    { "DuplicateToOverwrite", 9, 448, 703, "DUPLICATE TO", "No", 100, "Yes", 4, 100 },
    { "NewPreset", 10, 448, 703, "NEW PRESET", "Cancel", 100, "Next", 0, 100 },
    { "NewPresetOverwrite", 12, 448, 703, "NEW PRESET", "No", 100, "Yes", 0, 100 },
    { "AmpPresetSelect", 13, 448, 703, "BANK 1: A", "Cancel", 100, "Save", 0, 100 },
    { "MustAudition", 14, 412, 261, "AUDITION REQUIRED", "No", 100, "Yes, Audition", 4, 100 },
    { "ClearSlot", 15, 412, 261, "07 CLEAN LEAD", "Cancel", 100, "Yes", 4, 100 },
    { "Connection", 16, 408, 667, "", "Cancel", 100, "Connect", 16, 100 },
    { "Success", 17, 240, 240, "Saved", "", 0, "", 8, -1 },
    { "Disconnected", 18, 408, 594, "Disconnected", "Dismiss", 100, "Rescan", 0, 100 },
    // Escape never presses Help (the flows open the browser on it): without an X it closes silently.
    { "Failure", 19, 408, 594, "Restore failed", "Help", 100, "OK", 0, 0 },
    { "DestructiveConfirmation", 20, 408, 594, "Restore failed", "Cancel", 100, "Delete", 0, 100 },
    { "Modal", 21, 240, 240, "Backing up", "", 0, "", 0, -1 },
    { "Backup", 22, 412, 298, "CREATE A BACKUP", "Cancel", 100, "Save", 0, 100 },
    { "AmpUpdate", 23, 576, 686, "Amp Update Required", "Help", 100, "Next", 0, 102 },
    { "FirmwareInstruction", 24, 576, 686, "To Enter Firmware Mode\nPower On Sequence", "Help", 100, "OK", 0,
        102 },
    { "AppUpdate", 25, 408, 474, "App Update Required", "Help", 100, "Learn More", 0, 102 },
    { "UpdateFirmware", 26, 576, 686, "Ready to Update Amp Firmware", "No", 100, "Yes", 0, 100 },
    { "UpdateFirmwareSuccess", 27, 408, 474, "Update Successful!", "Help", 100, "OK", 0, 102 },
    { "UpdateFirmwareError", 28, 408, 474, "Update Failed.", "Help", 100, "OK", 0, 102 },
    { "UnsupportedDeviceLong", 29, 408, 474, "Unsupported Device", "Help", 100, "Learn More", 0, 102 },
    { "UnsupportedDevice", 30, 408, 474, "Unsupported Device", "Help", 100, "Learn More", 0, 102 },
    { "NoDeviceFound", 31, 408, 594, "No Device Found", "Dismiss", 100, "Update Firmware", 0, 100 },
    { "Plain", 32, 412, 261, "", "", 0, "", 0, -1 },
};

// Joins the bench, which supplies the factory, with one table row per test. No amplifier is
// connected in these tests.
class FactoryKinds : public FactoryBench, public ::testing::WithParamInterface<Kind> { };

// Builds the kind of one row and compares the finished dialog with it, column by column.
TEST_P(FactoryKinds, BuildTheirDialog)
{
    const Kind& expected = GetParam();
    DialogFactory::Params params = table_params(static_cast<Type>(expected.type));
    const std::shared_ptr<DialogComponent> dialog = factory->create(static_cast<Type>(expected.type), params);
    // Has to stop the test on failure, since every check after it dereferences the dialog.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getWidth(), expected.width);
    EXPECT_EQ(dialog->getHeight(), expected.height);
    EXPECT_EQ(heading(*dialog), expected.heading);
    EXPECT_EQ(shown_text(dialog->cancelButton, *dialog), expected.cancel);
    if (!expected.cancel.empty()) {
        // The command ID of the button is the result its press ends the dialog with.
        EXPECT_EQ(dialog->cancelButton.getCommandID(), expected.cancelResult);
    }
    EXPECT_EQ(shown_text(dialog->confirmButton, *dialog), expected.confirm);
    EXPECT_EQ(dialog->clearsOn(), expected.flags);
    // A dialog that closes on any input has no Escape result of its own, so the escape column is
    // not consulted for it.
    if (expected.flags & DialogComponent::AnyInput) {
        EXPECT_FALSE(dialog->escapeResult().has_value()) << "any key closes it with 100 instead";
    } else {
        EXPECT_EQ(dialog->escapeResult().value_or(-1), expected.escape);
    }
}

// The row's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, which binds the name column.
INSTANTIATE_TEST_SUITE_P(AllKinds, FactoryKinds, ::testing::ValuesIn(kinds),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FactoryBench, GivesNothingForTheAmplifierKindsWithoutOneAndForKindsPastTheLast)
{
    // The first four are the gaps in the table, the kinds that need an amplifier; the table ends
    // at 32, so 33 and 100 lie past the last kind. The answer in both cases is a null pointer.
    for (const int type : { 0, 1, 4, 11, 33, 100 })
        EXPECT_EQ(factory->create(static_cast<Type>(type)), nullptr) << "kind " << type;
}

// Paints each dialog into an image and measures where the bright pixels lie, so the check covers
// the drawn text and not just the label's bounds.
TEST_F(FactoryBench, HeaderTitlesSitInTheMiddleOfTheVisibleBand)
{
    // Declared outside the loop so that it outlives each dialog that uses it.
    VaelLookAndFeel lookAndFeel;
    for (const Type type : { Type::MustAudition, Type::SaveOrDiscard, Type::SaveAs }) {
        const auto dialog = factory->create(type);
        dialog->setLookAndFeel(&lookAndFeel);
        const juce::Image painted = qoru::vael::ui::testing::paint_component(*dialog);
        // Detached as soon as the image exists, so that no dialog keeps a reference to the look.
        dialog->setLookAndFeel(nullptr);
        // The title's light glyphs, above the body that starts at 60 and left of the X.
        const auto glyphs = qoru::vael::ui::testing::pixels_where(painted.getClippedImage({ 0, 0, 340, 60 }),
            [](juce::Colour c) { return c.getBrightness() > 0.6f; });
        // Without a bright pixel there is no area to measure, and the next line would read an
        // empty optional.
        ASSERT_TRUE(glyphs.has_value()) << type;
        // The band is 60 high, so its middle is 30; the tolerance lets the glyphs' centre lie from
        // 26 to 34, since capitals rarely fill a line evenly.
        EXPECT_NEAR(glyphs->getCentreY(), 30, 4) << "kind " << type << ": " << glyphs->toString();
    }
}

// Separates having an amplifier from having its preset: the device is connected in both halves,
// and only the signal chain differs.
TEST_F(FactoryBench, NewPresetAmplifierChooserNeedsAnAmplifierNodeToChooseFor)
{
    ASSERT_TRUE(connect(sim::AmpModel::BrantorVX25));
    // A signal chain model made after the connection has shown no preset yet: no amplifier node.
    SignalChain unshown(*manager, *deviceState);
    // Same resources and the same connected device as the second factory gets, so that the missing
    // preset is the one reason left for the null result.
    DialogFactory::Sources sources { dialog_resources() };
    sources.currentDevice = [this] { return device(); };
    sources.signalChain = &unshown;
    DialogFactory early(std::move(sources));
    EXPECT_EQ(early.create(Type::NewPresetAmp), nullptr);
    // The counter-check: the bench's own factory, whose chain has received the preset, does build
    // the dialog.
    EXPECT_NE(factory->create(Type::NewPresetAmp), nullptr) << "the preset shown has one";
}

TEST_F(FactoryBench, SameKindTwiceGivesTwoDialogs)
{
    const auto first = factory->create(Type::MustAudition);
    const auto second = factory->create(Type::MustAudition);
    // Both dialogs are still held here. Had the first been released, the second could have been
    // given the same address and the comparison would mean nothing.
    EXPECT_NE(first, second);
}

TEST_F(FactoryBench, LinksOfTheDeviceDialogsLeadToTheSupportPageOnTheSite)
{
    for (const Type type : { Type::Disconnected, Type::NoDeviceFound }) {
        const auto dialog = factory->create(type);
        // Passing false leaves out the query parameters, so only the page itself is compared.
        EXPECT_EQ(dialog->link.page().toString(false), "https://www.vael.invalid/VaelSupport");
        EXPECT_EQ(dialog->link.getButtonText(), "Need help?");
    }
}

// Checks which slot and which name each slot dialog opens with, while an amplifier is connected
// whose slots and preset name serve as the reference.
TEST_F(FactoryBench, SlotDialogsStartOnTheirSlotAndTheNewPresetName)
{
    ASSERT_TRUE(connect(sim::AmpModel::BrantorVX25));
    const std::string shown = signalChain->presetName.value()->ampName();
    // The factory returns the base type; the cast also proves the concrete class, as it gives null
    // for another one.
    const auto saveAs = std::dynamic_pointer_cast<SaveAsDialogComponent>(factory->create(Type::SaveAs));
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->slotModel.items().size(), ampSlots().items().size()) << "every slot of the amplifier";
    EXPECT_EQ(saveAs->selectedSlot(), ampSlots().currentSlot()) << "the loaded slot";
    // The field shows the name in title case and gives it back in the amplifier's layout.
    EXPECT_TRUE(juce::String(saveAs->presetName()).equalsIgnoreCase(juce::String(shown)))
        << saveAs->presetName();

    const auto duplicate
        = std::dynamic_pointer_cast<SaveAsDialogComponent>(factory->create(Type::DuplicateToAmp));
    const qoru::vael::interface::AmpIndex target = ampSlots().firstEmptySlotOrCurrent();
    EXPECT_EQ(duplicate->selectedSlot(), target) << "the first empty slot, or the current one";
    // A negative index turned into size_t would become a huge one, so this has to stop the test
    // before the lookup below.
    ASSERT_GE(target, 0);
    EXPECT_EQ(
        duplicate->selectedIsEmpty(), ampSlots().items()[static_cast<std::size_t>(target.index)]->empty);

    const auto fresh = std::dynamic_pointer_cast<SaveAsDialogComponent>(factory->create(Type::NewPreset));
    ASSERT_NE(fresh, nullptr);
    // The name is laid out as two lines of 8 characters, each padded with spaces: "My" plus 6 and
    // "Preset" plus 2, 16 in all.
    EXPECT_EQ(fresh->presetName(), "My      Preset  ") << "split into its two lines";
    EXPECT_EQ(fresh->selectedSlot(), target);

    DialogFactory::Params quickAccess;
    quickAccess.title = "BANK 1: A";
    // For this kind the index is the slot that is selected at the start, not merely a number for
    // the heading.
    quickAccess.index = 3;
    const auto choose = std::dynamic_pointer_cast<AmpPresetSelectDialog>(
        factory->create(Type::AmpPresetSelect, quickAccess));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->selectedSlot(), 3);
}

TEST_F(FactoryBench, OverwriteQuestionStaysCentredInTheShortForm)
{
    const auto single
        = std::dynamic_pointer_cast<NewOverwriteDialogComponent>(factory->create(Type::OverwriteSlot));
    EXPECT_EQ(single->messageLabel.getY(), 129);
    EXPECT_EQ(single->messageLabel.getText(),
        "An existing preset will be overwritten,\nare you sure you want to continue?");
    const auto multiple = std::dynamic_pointer_cast<NewOverwriteDialogComponent>(
        factory->create(Type::MultipleOverwriteSlot));
    // The two kinds share one dialog class and differ here in singular and plural wording.
    EXPECT_EQ(multiple->messageLabel.getText(),
        "Some existing presets will be overwritten,\nare you sure you want to continue?");
}

TEST_F(FactoryBench, DestructiveConfirmationShowsTheAttributedMessageOnlyWithoutAPlainOne)
{
    DialogFactory::Params params;
    params.title = "Delete backup";
    params.buttonText = "Delete";
    params.attributedMessage.append("Delete \"Monday\"?");
    const auto attributed = factory->create(Type::DestructiveConfirmation, params);
    // The first getText() gives the attributed string, the second its characters without the
    // styling.
    EXPECT_EQ(attributed->message.getText().getText(), "Delete \"Monday\"?");
    // The params are used again with just the plain message added, so that it has to win over the
    // attributed one set above.
    params.message = "Plain text wins.";
    const auto plainText = factory->create(Type::DestructiveConfirmation, params);
    EXPECT_EQ(plainText->message.getText().getText(), "Plain text wins.");
}

TEST_F(FactoryBench, ModalKindShowsTheIconItIsGivenAndACancelOnlyWithItsText)
{
    DialogFactory::Params params;
    params.message = "Restoring";
    params.buttonText = "Cancel";
    params.icon = dialog_resources().getDrawableForKey("iconcheckcircle");
    // Guards the later null check: if the resource were missing, the icon would be null from the
    // start and would seem to have been taken.
    ASSERT_NE(params.icon, nullptr);
    const auto modal = std::dynamic_pointer_cast<ModalDialogComponent>(factory->create(Type::Modal, params));
    ASSERT_NE(modal, nullptr);
    // The factory moves the icon out of the caller's params, so the same params cannot supply it
    // to a second dialog.
    EXPECT_EQ(params.icon, nullptr) << "taken by the factory";
    EXPECT_TRUE(modal->statusIcon.isVisible());
    // Icon and progress ring exclude each other; a given icon takes the ring's place.
    EXPECT_FALSE(modal->progressRing.isVisible());
    // With a cancel button the dialog is 60 higher than the 240 of the table's Modal row, which
    // has none.
    EXPECT_EQ(modal->getHeight(), 300);
    EXPECT_EQ(modal->cancelButton.getX(), 53);
}

TEST_F(FactoryBench, SuccessClosesItselfUnlessAKeyClosedItFirst)
{
    DialogComponentManager manager;
    DialogFactory::Params params;
    params.message = "Saved";
    // The optional tells "no result yet" from the result 0 that the timer delivers. It is shared
    // with the callbacks, so they write to valid memory whenever they run.
    auto result = std::make_shared<std::optional<int>>();
    manager.showDialog(factory->create(Type::Success, params), [result](int code, auto) { *result = code; });
    // Waits 900 ms and expects nothing, then allows 3 s more. The wide margins around 1250 ms keep
    // a slow machine from failing the test.
    EXPECT_FALSE(pump_until([&] { return result->has_value(); }, 900ms)) << "not before 1250 ms";
    ASSERT_TRUE(pump_until([&] { return result->has_value(); }, 3s));
    EXPECT_EQ(**result, 0);
    EXPECT_FALSE(manager.isShowing());

    // Emptied rather than replaced, so that the second callback and the checks go on using one
    // object.
    result->reset();
    const auto early = factory->create(Type::Success, params);
    manager.showDialog(early, [result](int code, auto) { *result = code; });
    early->keyPressed(juce::KeyPress('a'));
    ASSERT_TRUE(pump_until([&] { return result->has_value(); }, 1s));
    // The timer ends the dialog with 0 and a key with 100, so the code shows which of them closed
    // it.
    EXPECT_EQ(**result, 100);
    // The condition never holds, so this pumps messages for the full 1500 ms, longer than the 1250
    // ms after which the timer would have fired.
    pump_until([] { return false; }, 1500ms);
    EXPECT_EQ(**result, 100) << "the late timer changes nothing";
}

// Follows a unit from the amplifier's list through the dialog to the device and back into the
// signal chain, then checks the other kinds that need an amplifier.
TEST_F(FactoryBench, AmplifierKindsOfferTheConnectedAmplifiersModels)
{
    ASSERT_TRUE(connect(sim::AmpModel::BrantorVX25));
    const auto amp = device();
    ASSERT_NE(amp, nullptr);

    DialogFactory::Params params;
    params.nodeId = "mod";
    const auto units = amp->availableNodeTypesForReplacement("mod");
    ASSERT_GE(units.size(), 2u);
    // The second unit is named as the current one, which is why row 1 must be selected when the
    // dialog opens.
    params.currentId = units[1].talsenId();
    const auto swap
        = std::dynamic_pointer_cast<ChangeEffectDialogComponent>(factory->create(Type::ChangeEffect, params));
    ASSERT_NE(swap, nullptr);
    // 36 is 32 + 4, so two flags are set and either of them closes the dialog.
    EXPECT_EQ(swap->clearsOn(), 36);
    EXPECT_EQ(swap->headerTitle.getText(), "MODULATION");
    ASSERT_EQ(swap->items.size(), units.size());
    // Rows keep the order of the amplifier's list; the test relies on this when it uses one index
    // for both.
    EXPECT_EQ(swap->items[0].name, qoru::string::to_title_case(units[0].menuName()));
    EXPECT_EQ(swap->swapList.singleSelectedRow(), 1);
    EXPECT_TRUE(swap->cancelButton.isVisible());

    // A pick changes the amplifier's node, and the preset shown follows.
    const auto chainUnit = [&] {
        // Looked up afresh on each call, so that the wait below sees the chain as it is after an
        // update.
        const auto& chain = signalChain->active.value().model.nodeModelChainer();
        return chain.nodeModelExistsForId("mod") ? chain.nodeModelForId("mod").talsenId() : std::string();
    };
    // The pick has to differ from the unit now in the chain, or the wait would succeed at once
    // without any change.
    const std::size_t pick = chainUnit() == units[2].talsenId() ? 3 : 2;
    swap->swapList.selection(SelectionViewModel::makeSingleRowSelection(static_cast<int>(pick)));
    // The change returns through the message loop, so it has to be waited for.
    EXPECT_TRUE(pump_until([&] { return chainUnit() == units[pick].talsenId(); })) << chainUnit();

    const auto again = factory->create(Type::ChangeEffect2, params);
    EXPECT_NE(std::dynamic_pointer_cast<ChangeEffectDialogComponent>(again), nullptr);

    const auto fresh
        = std::dynamic_pointer_cast<ChangeEffectDialogComponent>(factory->create(Type::NewPresetAmp));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->headerTitle.getText(), "NEW PRESET");
    EXPECT_EQ(fresh->clearsOn(), 0);
    const int selected = fresh->swapList.singleSelectedRow();
    // No selection would be negative and, cast to size_t, would index far outside the list.
    ASSERT_GE(selected, 0);
    const auto amps = amp->availableNodeTypesForReplacement("amp");
    // Without a current id in the params, the dialog starts on the amplifier's model for an empty
    // preset.
    EXPECT_EQ(amps[static_cast<std::size_t>(selected)].talsenId(), amp->emptyPresetAmpTalsenId());
    EXPECT_FALSE(fresh->cancelButton.isVisible());

    const auto rename = std::dynamic_pointer_cast<RenameDialogComponent>(factory->create(Type::Rename));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->clearsOn(), 4);
    // Case is ignored because the field shows the name in title case, while the amplifier's own
    // spelling may differ.
    EXPECT_TRUE(juce::String(rename->presetName())
                    .equalsIgnoreCase(juce::String(signalChain->presetName.value()->ampName())));
}

} // namespace
