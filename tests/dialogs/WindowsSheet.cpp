// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the settings blocks stacked as the settings list stacks them (682 wide), and the
// agreement, licensing and about windows, the about window also with its credits running, painted
// onto sheets in the build tree (gallery/dialogs_settings_blocks.png, dialogs_windows.png), for
// people to look at.
#include "DialogTestSupport.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "dialogs/about/AboutWindow.h"
#include "dialogs/about/ScrollingTextWindow.h"
#include "dialogs/settings/SectionHeader.h"
#include "dialogs/settings/SettingDetailHeader.h"
#include "dialogs/settings/SettingsFooter.h"
#include "dialogs/settings/SettingsRow.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Legal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::run_until;

// The directory is a macro set by the build, so the sheets land there whatever the working
// directory is.
juce::File gallery(const juce::String& name)
{
    return juce::File(VAEL_GALLERY_DIR).getChildFile(name);
}

// A plain component paints nothing, so the sheet gets the application's background from here, and
// the gaps between blocks and windows show it.
class Board : public juce::Component {
public:
    void paint(juce::Graphics& g) override { g.fillAll(spec::global::background_color); }
};

// Empty text and a null icon mean absent: the matching part is hidden rather than left blank. The
// caller says whether the row is first or last of its group, since a row can't know its
// neighbours.
std::unique_ptr<SettingsRow> row(const std::string& title, const std::string& subtitle, const char* icon,
    const std::string& button, bool first, bool last)
{
    auto made = std::make_unique<SettingsRow>(title, subtitle);
    made->subtitleVisible.set(!subtitle.empty());
    made->isFirstRow.set(first);
    made->isLastRow.set(last);
    if (icon != nullptr)
        made->setIcon(dialog_resources().getDrawableForKey(icon));
    made->iconVisible.set(icon != nullptr);
    made->buttonVisible.set(!button.empty());
    made->buttonText.set(button);
    return made;
}

TEST(WindowsSheet, SettingsBlocks)
{
    // The look and feel must outlive the components that use it. The inner block ends their lives
    // before the default is put back and this object goes.
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    {
        Signal<void()> licensing;
        Board board;
        std::vector<std::unique_ptr<juce::Component>> parts;
        int y = 20;
        // Places a block at the running y and moves y on by its height. The board does not own its
        // children, so parts keeps them alive until the sheet is written. A left edge of 37
        // centres the 682 wide blocks on the 756 wide board: 37 + 682 + 37.
        const auto stack = [&](std::unique_ptr<juce::Component> part, int height) {
            part->setBounds(37, y, 682, height);
            board.addAndMakeVisible(*part);
            parts.push_back(std::move(part));
            y += height;
        };
        stack(std::make_unique<SettingDetailHeader>(
                  "Footswitch Quick Access", dialog_resources().getDrawableForKey("iconarrowleft")),
            58);
        stack(std::make_unique<SectionHeader>("TALSEN CONNECT"), 72);
        // The one row of its group, so it is first and last at once. Rows with a subtitle are
        // stacked 58 high, those without one 44.
        stack(row("Talsen Connect", "Signed in as player@example.invalid", "iconlaunch", "", true, true), 58);
        stack(std::make_unique<SectionHeader>("AMP SETTINGS"), 72);
        stack(row("USB Connection", "Brantor VX25", nullptr, "Rescan", true, false), 58);
        stack(row("Tuner", "Tune your guitar with the amp's tuner", nullptr, "Activate", false, false), 58);
        stack(row("Footswitch Quick Access", "", "iconarrowright", "", false, false), 44);
        stack(row("Backup & Restore", "", "iconarrowright", "", false, true), 44);
        stack(std::make_unique<SectionHeader>("ABOUT"), 72);
        stack(row("Register Your Amp", "", "iconlaunch", "", true, false), 44);
        stack(row("Help", "", "iconlaunch", "", false, false), 44);
        stack(row("Privacy Policy", "", "iconlaunch", "", false, true), 44);
        y += 10;
        stack(std::make_unique<SettingsFooter>(licensing), 60);
        // The height is known once everything is stacked: the blocks end at y = 758, and the same
        // 20 as at the top makes 778. Sizing the board late moves nothing, as it has no layout of
        // its own.
        board.setSize(756, y + 20);
        EXPECT_TRUE(qoru::vael::ui::testing::write_sheet(board, gallery("dialogs_settings_blocks.png")));
    }
    // Null brings back the library's own default, so later tests in the process do not hold a
    // pointer to the object about to go.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

TEST(WindowsSheet, AgreementLicensingAndAbout)
{
    // Declared ahead of the windows that take it by reference, so it outlives them.
    Signal<void()> licensing;
    ScrollingTextWindow agreement(
        300, 300, spec::legal::eula_header, std::string(spec::legal::eula), 2735, true);
    ScrollingTextWindow licence(
        300, 300, spec::legal::licensing_header, std::string(spec::legal::licensing), 13325, false);
    AboutWindow about(300, 300, dialog_resources(), licensing);
    AboutWindow credits(300, 300, dialog_resources(), licensing);
    credits.easterEgg();
    // The condition is never true, so this runs the message loop for the full three seconds and
    // lets the credits' animation get under way before the picture is taken.
    run_until([] { return false; }, std::chrono::milliseconds(3000));

    Board board;
    int x = 20;
    int height = 0;
    for (juce::Component* window :
        std::initializer_list<juce::Component*> { &agreement, &licence, &about, &credits }) {
        // The position given at construction is replaced by one in the row: with 20 between them,
        // the 600 wide agreement at 20 puts the licence at 640 and the about window at 1260.
        // Adding a window to the board also takes it off the desktop, so all are painted as
        // children of one component.
        window->setTopLeftPosition(x, 20);
        board.addAndMakeVisible(*window);
        x += window->getWidth() + 20;
        height = std::max(height, window->getHeight());
    }
    // x already includes the gap after the last window; the height adds 20 above and 20 below the
    // tallest.
    board.setSize(x, height + 40);
    EXPECT_TRUE(qoru::vael::ui::testing::write_sheet(board, gallery("dialogs_windows.png")));
    // The windows are locals of this test and the board merely borrowed them, so they are detached
    // while both sides still exist.
    for (juce::Component* window :
        std::initializer_list<juce::Component*> { &agreement, &licence, &about, &credits })
        board.removeChildComponent(window);
}

} // namespace
