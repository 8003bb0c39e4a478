// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: every dialog kind of the factory, made as the editor makes it (the amplifier kinds
// on a simulated Brantor VX25, the chooser with two amplifiers attached) and painted over the
// dimmed window onto sheets in the build tree (gallery/dialogs_kinds_1.png to _3.png), and the
// busy dialog's forms (gallery/dialogs_busy.png) and the two choosers after a pick
// (gallery/dialogs_choosers_picked.png), for people to look at.
#include "DialogTestSupport.h"
#include "FactoryBench.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "dialogs/base/ModalDialogComponent.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::FactoryBench;
using qoru::vael::ui::testing::pump_until;
namespace sim = qoru::sim;
using Type = DialogFactory::Type;

// The tests build dialogs, hand them with a caption to a Sheet, and have the sheet painted into a
// PNG in the gallery directory. EveryKind goes through the factory with an amplifier connected,
// because some kinds read from it; BusyDialogForms constructs its dialogs directly. These
// constants fix the grid in pixels: a full sheet of 12 dialogs is 4 x 620 = 2480 wide and 3 x 760
// = 2280 high.
constexpr int cellWidth = 620;
constexpr int cellHeight = 760;
constexpr int columns = 4;
constexpr int captionHeight = 30;

// Indexed by the numeric value of Type, so the order has to follow the enumeration and reach as
// far as Plain. A kind added to Type needs its name at the same position here, or the captions
// after it name the wrong dialog.
const char* const kindNames[] = { "ChangeEffect", "ChangeEffect2", "DuplicateToAmp", "SaveAs", "Rename",
    "SaveOrDiscard", "SaveAsOverwrite", "OverwriteSlot", "MultipleOverwriteSlot", "DuplicateToOverwrite",
    "NewPreset", "NewPresetAmp", "NewPresetOverwrite", "AmpPresetSelect", "MustAudition", "ClearSlot",
    "Connection", "Success", "Disconnected", "Failure", "DestructiveConfirmation", "Modal", "Backup",
    "AmpUpdate", "FirmwareInstruction", "AppUpdate", "UpdateFirmware", "UpdateFirmwareSuccess",
    "UpdateFirmwareError", "UnsupportedDeviceLong", "UnsupportedDevice", "NoDeviceFound", "Plain" };

// Dialogs on the dimmed window colour, one cell each, with a caption above.
class Sheet : public juce::Component {
public:
    explicit Sheet(int cells)
    {
        // Rounds up so that a partly filled last row still gets its height: 9 dialogs give (9 + 3)
        // / 4 = 3 rows, 2 give 1.
        const int rows = (cells + columns - 1) / columns;
        setSize(columns * cellWidth, rows * cellHeight);
    }

    void add(std::shared_ptr<juce::Component> dialog, const juce::String& caption)
    {
        // The count before the insertion is the new dialog's cell, filled left to right and then
        // down. Index 5 lands in column 1 of row 1, at x 620, y 760.
        const int index = static_cast<int>(dialogs_.size());
        const juce::Rectangle<int> cell(
            (index % columns) * cellWidth, (index / columns) * cellHeight, cellWidth, cellHeight);
        captions_.push_back({ caption, cell.withHeight(captionHeight).reduced(10, 4) });
        const juce::Rectangle<int> area = cell.withTrimmedTop(captionHeight);
        // The dialog keeps the size it gave itself and is merely centred: one 400 wide in the
        // first column starts at 310 - 200 = 110. Below the caption and the gap of 10 it has 720
        // pixels before it would run into the next row.
        dialog->setTopLeftPosition(area.getCentreX() - dialog->getWidth() / 2, area.getY() + 10);
        addAndMakeVisible(*dialog);
        dialogs_.push_back(std::move(dialog));
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(spec::global::background_color);
        g.fillAll(spec::global::modal_overlay_color);
        g.setColour(juce::Colours::white);
        g.setFont(16.0f);
        for (const auto& [text, area] : captions_)
            g.drawText(text, area, juce::Justification::centredLeft);
    }

private:
    // A JUCE parent does not own its children, so the sheet shares ownership here to keep them
    // alive until it has been painted.
    std::vector<std::shared_ptr<juce::Component>> dialogs_;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions_;
};

class DialogSheet : public FactoryBench {
protected:
    void SetUp() override
    {
        FactoryBench::SetUp();
        // JUCE does not take ownership of the look and feel, so TearDown puts the built-in default
        // back (that is what null selects) while this member still exists.
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    }
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        FactoryBench::TearDown();
    }

    static juce::File gallery(const juce::String& name)
    {
        return juce::File(VAEL_GALLERY_DIR).getChildFile(name);
    }

    VaelLookAndFeel lookAndFeel;
};

// Fills in what a kind needs to look realistic; a kind without a case gets default parameters. The
// amplifier is dereferenced for the two effect choosers, so it must not be null for them.
DialogFactory::Params sheet_params(
    int type, const std::shared_ptr<qoru::vael::interface::VaelDeviceBase>& amp)
{
    DialogFactory::Params params;
    switch (type) {
    case Type::ChangeEffect:
    case Type::ChangeEffect2:
        params.nodeId = type == Type::ChangeEffect ? "amp" : "mod";
        // Takes the second replacement type as the current one, so that the chooser opens with a
        // row other than the first in use. With fewer than two types, currentId keeps its default.
        if (const auto units = amp->availableNodeTypesForReplacement(params.nodeId); units.size() > 1)
            params.currentId = units[1].talsenId();
        break;
    case Type::AmpPresetSelect:
        params.title = "BANK 1: A";
        params.index = 1;
        break;
    case Type::ClearSlot:
        params.title = "Clean Lead";
        params.index = 6;
        break;
    case Type::Success:
        params.message = "Preset Saved";
        break;
    case Type::Failure:
        params.title = "Restore Failed";
        params.message
            = "The backup could not be written to the amplifier. Check the USB cable and try again.";
        break;
    case Type::DestructiveConfirmation:
        params.title = "Delete Backup";
        params.message
            = "The backup \"Monday night\" will be deleted from your account. This cannot be undone.";
        params.buttonText = "Delete";
        break;
    case Type::Modal:
        params.message = "Backing up...";
        break;
    case Type::Backup:
        params.title = "Brantor VX25 2026-12-26";
        break;
    default:
        break;
    }
    return params;
}

TEST_F(DialogSheet, EveryKind)
{
    amps.push_back(plug(sim::AmpModel::BrantorVX25));
    amps.push_back(plug(sim::AmpModel::DravikVX25));
    // The Connection dialog lists the available devices, so both have to be known before any
    // dialog is made; its picked form below selects the second row.
    ASSERT_TRUE(pump_until([&] { return deviceState->availableDevices.value().size() == 2; }));
    // With two amplifiers attached the test names the one it wants.
    deviceState->connectTo(infoOf(sim::AmpModel::BrantorVX25));
    ASSERT_TRUE(waitSynchronised(sim::AmpModel::BrantorVX25));
    // Taken after the synchronisation, because device() gives null while nothing is connected.
    const auto amp = device();

    constexpr int perSheet = 12;
    for (int first = 0, sheetNumber = 1; first <= Type::Plain; first += perSheet, ++sheetNumber) {
        // One past the last kind of this sheet. With Plain at 32 the sheets cover 0 to 11, 12 to
        // 23 and 24 to 32, the last one holding 9 dialogs.
        const int last = std::min<int>(first + perSheet, Type::Plain + 1);
        Sheet sheet(last - first);
        for (int type = first; type < last; ++type) {
            DialogFactory::Params params = sheet_params(type, amp);
            std::shared_ptr<DialogComponent> dialog = factory->create(static_cast<Type>(type), params);
            // Stops the test here because the caption below reads the dialog's size.
            ASSERT_NE(dialog, nullptr) << kindNames[type];
            sheet.add(dialog,
                juce::String(type) + " " + kindNames[type] + "  (" + juce::String(dialog->getWidth()) + " x "
                    + juce::String(dialog->getHeight()) + ")");
        }
        EXPECT_TRUE(qoru::vael::ui::testing::write_sheet(
            sheet, gallery("dialogs_kinds_" + juce::String(sheetNumber) + ".png")));
    }

    // The choosers once the user has picked: the chosen row marked, Connect enabled.
    Sheet picked(2);
    auto chooser = factory->create(Type::Connection);
    // Casting to a reference throws when the factory returns another class, which fails the test.
    // The references stay valid because `picked` shares ownership of both dialogs.
    auto& connection = dynamic_cast<ConnectionDialogComponent&>(*chooser);
    // Rows count from 0, so 1 is the second amplifier.
    connection.connectionList.selection(SelectionViewModel::makeSingleRowSelection(1));
    picked.add(chooser, "16 Connection, the second amplifier chosen");
    DialogFactory::Params params = sheet_params(Type::ChangeEffect2, amp);
    auto swap = factory->create(Type::ChangeEffect2, params);
    auto& effects = dynamic_cast<ChangeEffectDialogComponent&>(*swap);
    // Calling the handler directly needs neither a window on screen nor keyboard focus.
    effects.listView.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    picked.add(swap, "1 ChangeEffect2, moved down one row with the keyboard");
    EXPECT_TRUE(qoru::vael::ui::testing::write_sheet(picked, gallery("dialogs_choosers_picked.png")));
}

TEST_F(DialogSheet, BusyDialogForms)
{
    Sheet sheet(5);
    // The second argument is the icon, the third the text of the cancel button and the fourth the
    // subtitle; a null pointer or nullopt leaves that part out.
    sheet.add(std::make_shared<ModalDialogComponent>("Connecting...", nullptr), "text (waiting)");
    auto half = std::make_shared<ModalDialogComponent>("Updating firmware", nullptr);
    // Progress runs from 0 to 1 and is set before the sheet is painted. Dialogs that get no value
    // show the waiting form.
    half->progress(0.5);
    sheet.add(half, "text, progress 0.5");
    sheet.add(std::make_shared<ModalDialogComponent>("Restoring",
                  qoru::vael::ui::testing::dialog_resources().getDrawableForKey("iconcheckcircle"),
                  std::string("Cancel")),
        "text, icon, cancel");
    sheet.add(std::make_shared<ModalDialogComponent>("Synchronizing", nullptr, std::nullopt,
                  std::string("Reading 60 presets from your amp. Do not disconnect it.")),
        "text, subtitle");
    sheet.add(std::make_shared<ModalDialogComponent>("Restore in Progress", nullptr, std::nullopt,
                  std::string("This may take a few minutes. Please do not disconnect from your amp or the "
                              "internet.")),
        "restore in progress");
    auto done = std::make_shared<ModalDialogComponent>("Updating firmware", nullptr);
    done->progress(1.0);
    sheet.add(done, "text, progress 1.0");
    EXPECT_TRUE(qoru::vael::ui::testing::write_sheet(sheet, gallery("dialogs_busy.png")));
}

} // namespace
