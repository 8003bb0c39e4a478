// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the header bar in each state of its table, the browser and preset columns with and
// without an amplifier, in the factory bank, the edit mode and the settings view, painted into
// gallery/views_header_bar.png and gallery/views_nav_bars.png (and _2x) for people to look at.
#include "toolkit/style/Global.h"
#include "views/bars/HeaderBarComponent.h"
#include "views/bars/MainNavBar.h"
#include "views/bars/PresetNavBar.h"

#include "ViewBench.h"
#include "ViewSheet.h"

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::pump_posted;
using ui::testing::pump_until;

using BarSheet = ui::testing::SheetBench;

// Drives the real bars through a chain of states and takes a picture after each step. Both tests
// build their components on the bench's shared navigation, signal chain and device state, then
// change that state or click a button. A local helper delivers the posted messages before each
// snapshot, so the picture shows the settled state. Every step starts from the state the previous
// one left, so moving a step changes what later captions describe. The expectations cover the
// waits and the writing of the file, not the pictures.
TEST_F(BarSheet, PaintsTheHeaderBarInItsStates)
{
    ui::testing::ViewSheet sheet(1312, 760);
    HeaderBarComponent bar(navigation, *signalChain, *deviceState, *devices, resources);
    bar.setBounds(0, 0, 852, 76);
    int y = 12;
    // Each shot moves y by 104: 76 for the bar and 28 for the gap with its caption. Six shots
    // bring y from 12 to 636, where the wide bar still fits in 760. A failed assertion leaves only
    // this helper, not the test.
    auto shot = [&](const juce::String& caption) {
        ASSERT_TRUE(pump_posted());
        sheet.snapshot(bar, { 16, y }, caption);
        y += 104;
    };
    shot("852 x 76, no amplifier yet");
    const auto amp = connect();
    shot("amplifier preset loaded, clean: Save disabled, More Options shown");
    signalChain->isDirty.set(true);
    signalChain->stateChanged();
    shot("amplifier preset loaded, changed: red badge, Save enabled");
    // With auto-audition off, the factory preset stays staged until the button is clicked.
    signalChain->autoAudition.set(false);
    devices->bank.set(PresetBank::Factory);
    ASSERT_TRUE(pump_until([&] { return signalChain->isStaged.value(); }));
    shot("factory preset staged: Audition, Save As disabled, grey badge");
    bar.auditionButton().triggerClick();
    // Waits for both flags, so the picture is not taken halfway through the change.
    ASSERT_TRUE(
        pump_until([&] { return signalChain->isAuditioning.value() && !signalChain->isStaged.value(); }));
    shot("factory preset auditioned: Auditioning..., green line, Save As enabled, play icon");
    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    shot("after a disconnection (factory bank): icon, grey, Save and Audition off");

    HeaderBarComponent wide(navigation, *signalChain, *deviceState, *devices, resources);
    wide.setBounds(0, 0, 1280, 76);
    navigation.view.set(Navigation::View::effectDetail);
    ASSERT_TRUE(pump_posted());
    sheet.snapshot(wide, { 16, y }, "1280 x 76 in the effect detail view: Back arrow, title at x 84");

    EXPECT_TRUE(sheet.write("views_header_bar"));
}

TEST_F(BarSheet, PaintsTheNavigationColumns)
{
    ui::testing::ViewSheet sheet(2200, 800);
    MainNavBar browser(navigation, *devices, resources);
    PresetNavBar presetsColumn(navigation, *devices, resources);
    // The window's own background shows under the Settings row.
    TalsenComponent pair;
    pair.background.set(spec::global::background_color);
    pair.setSize(428, 724);
    pair.addAndMakeVisible(browser);
    pair.addAndMakeVisible(presetsColumn);
    browser.setBounds(0, 0, 172, 724);
    presetsColumn.setBounds(172, 0, 256, 724);
    int x = 16;
    // The pair is 428 wide (172 + 256) and the step is 436, so five shots starting at x 16 end at
    // 2188, inside the 2200 of the sheet.
    auto shot = [&](const juce::String& caption) {
        ASSERT_TRUE(pump_posted());
        sheet.snapshot(pair, { x, 40 }, caption);
        x += 436;
    };
    sheet.heading("MainNavBar (172 x 724) and PresetNavBar (256 x 724) side by side", 12);
    shot("no amplifier");
    const auto amp = connect();
    // Index 2 is slot 03. The flag is a plain member, so modelChanged() has to announce the
    // change.
    devices->presetsForBank(PresetBank::Amp).items()[2]->dirty = true;
    devices->presetsForBank(PresetBank::Amp).modelChanged();
    shot("Brantor VX25 connected, slot 03 changed");
    devices->presetsForBank(PresetBank::Amp).editMode.set(true);
    shot("reorder and clear mode");
    devices->presetsForBank(PresetBank::Amp).editMode.set(false);
    browser.deviceList().selectRow(1);
    shot("factory bank, Auto-Audition on");
    browser.selectSettings();
    shot("Settings selected (the preset header gives way)");
    EXPECT_TRUE(sheet.write("views_nav_bars"));
}

} // namespace
