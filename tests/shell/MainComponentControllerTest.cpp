// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controller on a simulated amplifier: a knob turned on the amplifier reaches the
// editor's node tree through the controller, also after the amplifier was unplugged and plugged in
// again (a new facade); the amplifier's dirty flag and preset selection close the dialogs marked
// for them, and only those; and the controller goes before its App without leaving work behind.
#include "shell/VaelMainComponentController.h"

#include "MessageLoop.h"
#include "HeadlessSurroundings.h"
#include "SimulatedUsb.h"
#include "hid/SimHidRegistry.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

    using namespace std::chrono_literals;
    using testing::pump_posted;
    using testing::pump_until;

    class MainComponentController : public ::testing::Test {
    protected:
        void SetUp() override
        {
            auto surroundings = testing::headless_surroundings(usb, audio);
            controller = std::make_unique<VaelMainComponentController>(std::move(surroundings));
            root = std::make_unique<RootLevelComponent>(controller->app());
            controller->setComponent(root.get());
            controller->componentDidLoad();
        }

        void TearDown() override
        {
            root.reset();
            controller.reset();
            sim::SimHidRegistry::instance().reset();
            pump_posted();
        }

        sim::SimAmp::Plugged<sim::NormalModeAmp> plug()
        {
            sim::SimAmp::PlugOptions options;
            options.amp.presets = sim::PresetFill::Factory;
            return usb.plug(sim::AmpModel::BrantorVX25, options);
        }

        bool synchronised()
        {
            return pump_until([&] {
                auto& state = controller->app().deviceState();
                return state.connected.value() && !state.synchronizing.value()
                    && controller->app().signalChain().active.value().nodeTree.findNode("amp") != nullptr;
            });
        }

        const ParameterValueObject* shownGain()
        {
            const auto* node = controller->app().signalChain().active.value().nodeTree.findNode("amp");
            return node ? node->findParameter("gain") : nullptr;
        }

        // Turns the gain knob on the amplifier (to a raw value) and waits for the shown tree's gain,
        // its knob and its label, to move. The knob is turned again now and then: a turn before the
        // editor has read the amplifier's preset is overwritten by that read.
        ::testing::AssertionResult followsTheKnob(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp, float to)
        {
            const auto* before = shownGain();
            if (!before)
                return ::testing::AssertionFailure() << "no gain shown";
            const auto valueBefore = before->value.toString();
            const auto textBefore = before->displayText.toString();
            auto nextTurn = std::chrono::steady_clock::now();
            const bool followed = pump_until([&] {
                if (std::chrono::steady_clock::now() >= nextTurn) {
                    amp.amp->turnKnob("amp", "gain", to);
                    nextTurn += 500ms;
                }
                const auto* gain = shownGain();
                return gain && gain->value.toString() != valueBefore && gain->displayText.toString() != textBefore
                    && !gain->displayText.toString().isEmpty();
            });
            if (!followed)
                return ::testing::AssertionFailure() << "the editor's gain stayed at " << valueBefore << " " << textBefore;
            return ::testing::AssertionSuccess();
        }

        testing::SimulatedUsb usb;
        platform::FixedAudioDeviceNames audio;
        std::unique_ptr<VaelMainComponentController> controller;
        std::unique_ptr<RootLevelComponent> root;
    };

    TEST_F(MainComponentController, CopiesTheAmplifiersKnobsIntoTheTreeAlsoAfterAReconnection)
    {
        auto first = plug();
        ASSERT_TRUE(synchronised());
        EXPECT_TRUE(followsTheKnob(first, 0.1f));

        usb.unplug(first);
        ASSERT_TRUE(pump_until([&] { return !controller->app().deviceState().connected.value(); }));
        auto second = plug();
        ASSERT_TRUE(synchronised());
        EXPECT_TRUE(followsTheKnob(second, 0.1f));
    }

    // What the amplifier reports, and the one close-on flag it answers: the preset became dirty
    // (2), clean (1), or another preset was selected (4). A dialog carrying only the other flags
    // stays; one carrying this flag is closed without a result.
    struct ClosingReport {
        std::string name;
        int flag;
        // Brings the amplifier to the state before the report; then makes the report.
        std::function<void(sim::NormalModeAmp&)> before;
        std::function<void(sim::NormalModeAmp&)> report;
        // The editor has heard of the report.
        std::function<bool(App&)> heard;
    };

    class ClosingReports : public MainComponentController,
                           public ::testing::WithParamInterface<ClosingReport> {
    protected:
        // Shows a dialog closed by `flags` and returns where its result goes.
        std::shared_ptr<std::vector<int>> show(int flags)
        {
            auto results = std::make_shared<std::vector<int>>();
            auto dialog = std::make_shared<DialogComponent>();
            dialog->addConfirmButton("OK", true);
            dialog->clearsOn(flags);
            root->dialogs().showDialog(dialog,
                [results](int result, std::shared_ptr<DialogComponent>) { results->push_back(result); });
            return results;
        }
        // Brings the amplifier to the state before the report, and waits until the editor shows it.
        void prepare(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp)
        {
            GetParam().before(*amp.amp);
            ASSERT_TRUE(pump_until([&] { return !GetParam().heard(controller->app()); }));
            pump_posted();
        }
        // Makes the report and waits until the editor has heard of it and its posts have run.
        void reportOn(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp)
        {
            GetParam().report(*amp.amp);
            ASSERT_TRUE(pump_until([&] { return GetParam().heard(controller->app()); }));
            pump_posted();
        }
    };

    TEST_P(ClosingReports, CloseExactlyTheDialogsCarryingTheirFlag)
    {
        const int all
            = DialogComponent::PresetClean | DialogComponent::PresetDirty | DialogComponent::PresetSelected;
        auto amp = plug();
        ASSERT_TRUE(synchronised());

        ASSERT_NO_FATAL_FAILURE(prepare(amp));
        const auto others = show(all & ~GetParam().flag);
        ASSERT_NO_FATAL_FAILURE(reportOn(amp));
        EXPECT_TRUE(others->empty()) << "a dialog without the flag was closed";
        EXPECT_TRUE(root->dialogs().isShowing());
        root->dialogs().exitModal();
        ASSERT_TRUE(pump_until([&] { return !others->empty(); }));

        ASSERT_NO_FATAL_FAILURE(prepare(amp));
        const auto carrying = show(GetParam().flag);
        ASSERT_NO_FATAL_FAILURE(reportOn(amp));
        ASSERT_TRUE(pump_until([&] { return !carrying->empty(); })) << "the dialog stayed";
        EXPECT_EQ(*carrying, std::vector<int> { 0 });
    }

    INSTANTIATE_TEST_SUITE_P(MainComponentController, ClosingReports,
        ::testing::Values(
            ClosingReport { "BecameDirty", DialogComponent::PresetDirty,
                [](sim::NormalModeAmp& amp) { amp.reportPresetEdited(false); },
                [](sim::NormalModeAmp& amp) { amp.reportPresetEdited(true); },
                [](App& app) { return app.signalChain().isDirty.value(); } },
            ClosingReport { "BecameClean", DialogComponent::PresetClean,
                [](sim::NormalModeAmp& amp) { amp.reportPresetEdited(true); },
                [](sim::NormalModeAmp& amp) { amp.reportPresetEdited(false); },
                [](App& app) { return !app.signalChain().isDirty.value(); } },
            ClosingReport { "AnotherPresetSelected", DialogComponent::PresetSelected,
                [](sim::NormalModeAmp& amp) { amp.loadPresetFromPanel(0); },
                [](sim::NormalModeAmp& amp) { amp.loadPresetFromPanel(5); },
                [](App& app) { return app.signalChain().ampIndex.value() == interface::AmpIndex(5); } }),
        [](const ::testing::TestParamInfo<ClosingReport>& row) { return row.param.name; });

    TEST_F(MainComponentController, ReportsAfterTheRootComponentWentReachNothing)
    {
        auto amp = plug();
        ASSERT_TRUE(synchronised());
        root.reset();
        // Dirty flag, selection and parameter reports while the root component is gone.
        ASSERT_TRUE(amp.amp->turnKnob("amp", "gain", 0.5f));
        EXPECT_TRUE(pump_posted());
        controller.reset();
        ASSERT_TRUE(amp.amp->turnKnob("amp", "gain", 0.6f));
        EXPECT_TRUE(pump_posted());
    }

} // namespace
} // namespace qoru::vael::ui
