// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the whole main window content on a simulated amplifier, in the overview, the
// effect detail view and the settings view, with the info view folded and open, painted into
// gallery/shell_root_*.png (and _2x) for people to look at.
#include "RootBench.h"

#include "toolkit/style/Settings.h"
#include "views/bars/ViewSheet.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;
using View = Navigation::View;

using RootSheet = testing::RootBench;

TEST_F(RootSheet, PaintsTheThreeViewsOnASimulatedAmplifier)
{
    constexpr int width = 1280;
    constexpr int height = 768 + RootLevelComponent::menuBarHeight;
    layOut(1280, 768);
    auto shoot = [&](const juce::String& name, const juce::String& caption) {
        ASSERT_TRUE(pump_posted());
        testing::ViewSheet sheet(width + 32, height + 56);
        sheet.snapshot(*root, { 16, 12 }, caption);
        EXPECT_TRUE(sheet.write(name));
    };

    shoot("shell_root_no_amp", "1280 x 768, no amplifier: the no-amplifier screen, info view folded");

    const auto amp = connect();
    // What the wiring does on a connection: the overview takes the amplifier switch's place.
    root->amplifierSwitch().current.set(true);
    ASSERT_TRUE(pump_until([&] { return !app->signalChain().active.value().nodeTree.nodes.empty(); }));
    shoot("shell_root_overview", "view 0, Brantor VX25 connected, slot 1 shown");

    root->infoView().open.set(true);
    shoot("shell_root_overview_info", "view 0 with the info view open");
    root->infoView().open.set(false);

    app->signalChain().setFocusedNode("amp");
    root->selectEffectDetailFor(NodeState { "amp", "", false, true });
    ASSERT_EQ(app->nav().view.value(), View::effectDetail);
    shoot("shell_root_detail", "view 1, the amplifier's detail");

    app->nav().view.set(View::settings);
    shoot("shell_root_settings", "view 2: the bank column beside the settings panel");
}

} // namespace
} // namespace qoru::vael::ui

namespace qoru::vael::ui {
namespace {

// Not a check: the dialogs the root's flows open, over the window as the user sees them, painted
// into gallery/shell_root_dialog_*.png (and _2x).
TEST_F(RootSheet, PaintsTheDeviceDialogsOverTheWindow)
{
    constexpr int width = 1280;
    constexpr int height = 768 + RootLevelComponent::menuBarHeight;
    layOut(1280, 768);
    auto shoot = [&](const juce::String& name, const juce::String& caption) {
        // The overlay fades in: shoot it when it has.
        ASSERT_TRUE(pump_until([] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); }));
        testing::ViewSheet sheet(width + 32, height + 56);
        sheet.snapshot(*root, { 16, 12 }, caption);
        EXPECT_TRUE(sheet.write(name));
    };

    auto amp = connect();
    ASSERT_TRUE(pump_until([&] { return root->overview().isVisible(); }));
    auto& state = app->deviceState();
    state.synchronizing.set(true);
    state.synchronizing.set(false);
    shoot("shell_root_dialog_connected", "the end of synchronisation: \"Connected\" over the overview");

    state.modalState.set({ true, interface::ModalState::Type::TunerEnable });
    ASSERT_TRUE(pump_posted());
    shoot("shell_root_dialog_tuner", "the amplifier's tuner is on");
    state.modalState.set({ false, interface::ModalState::Type::TunerDisable });

    app->backup().backupFinished(
        std::make_exception_ptr(std::runtime_error("The amplifier stopped answering.")));
    ASSERT_TRUE(pump_posted());
    shoot("shell_root_dialog_failure", "a failed backup, with the exception's text");

    amp.amp->refuseNext(::TalsenMessageVX::kQASlotsSet);
    app->settings().updateQaSlot(0, 5);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains(spec::settings::qa_save_failed); }));
    shoot("shell_root_dialog_quick_access_not_saved", "a quick-access change the amplifier refused");

    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains("Disconnected"); }));
    shoot("shell_root_dialog_disconnected", "the amplifier was unplugged");

    sim::SimAmp::PlugOptions old;
    old.amp.firmwareVersion = "1.0.0";
    const auto oldAmp = usb.plug(sim::AmpModel::BrantorVX25, old);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains("Amp Update Required"); }));
    shoot("shell_root_dialog_amp_update", "an amplifier with firmware 1.0.0");
    finish(DialogComponent::Confirm);
    shoot("shell_root_dialog_instructions", "after Next: how to start the amplifier in firmware mode");
    finish(DialogComponent::Alternate);

    app->settings().showLicensing();
    ASSERT_TRUE(pump_posted());
    ScrollingTextWindow* licensing = nullptr;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<ScrollingTextWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
            licensing = window;
    ASSERT_NE(licensing, nullptr);
    testing::ViewSheet sheet(licensing->getWidth() + 32, licensing->getHeight() + 56);
    sheet.snapshot(*licensing, { 16, 12 }, "the licensing window from the settings footer");
    EXPECT_TRUE(sheet.write("shell_root_dialog_licensing"));
}

} // namespace
} // namespace qoru::vael::ui
