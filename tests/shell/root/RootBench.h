// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole editor state (App) on simulated amplifiers with the root component built over it,
// headless: an in-memory keychain, no browser, fixed audio device names.
#include "../../platform/ScratchDirectory.h"
#include "../HeadlessSurroundings.h"
#include "app/App.h"
#include "app/ConnectedFacade.h"
#include "app/MessageLoop.h"
#include "app/PresetBank.h"
#include "app/SimulatedUsb.h"
#include "device/VaelDeviceBase.h"
#include "hid/SimHidRegistry.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"
#include "shell/VaelMainComponentController.h"
#include "shell/root/RootLevelComponent.h"
#include "toolkit/controls/AttributedLabel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace qoru::vael::ui::testing {

// A list selection of the given rows.
template <typename... Rows> juce::SparseSet<int> rows(Rows... selected)
{
    juce::SparseSet<int> set;
    (set.addRange({ selected, selected + 1 }), ...);
    return set;
}

class RootBench : public ::testing::Test {
protected:
    void SetUp() override { buildEditor(); }
    void TearDown() override { dropEditor(); }

    // The editor's state and its root, on whatever is plugged into `usb`.
    void buildEditor()
    {
        auto surroundings = headless_surroundings(usb, audio);
        surroundings.transferFolder = scratch.path() / "transfers";
        if (followsTheAmplifierLikeTheEditor()) {
            controller = std::make_unique<VaelMainComponentController>(std::move(surroundings));
            app = &controller->app();
        } else {
            ownApp = std::make_unique<App>(std::move(surroundings));
            app = ownApp.get();
        }
        root = std::make_unique<RootLevelComponent>(*app);
        if (controller) {
            controller->setComponent(root.get());
            controller->componentDidLoad();
        }
        ASSERT_TRUE(pump_posted());
    }
    // The editor goes, then every amplifier is unplugged.
    void dropEditor()
    {
        root.reset();
        controller.reset();
        ownApp.reset();
        app = nullptr;
        sim::SimHidRegistry::instance().reset();
        pump_posted();
    }

    // A synchronised Brantor VX25 (or `model`) whose slot k holds factory preset k, its slot 0 shown.
    // The connection's "Connected" dialog (which would close itself after a while) is closed, as a
    // click on it does, so a test starts with no dialog.
    // `answers` sets how the amplifier answers where the wire messages leave it open.
    sim::SimAmp::Plugged<sim::NormalModeAmp> connect(
        sim::AmpModel model = sim::AmpModel::BrantorVX25, sim::NormalModeAmpOptions answers = {})
    {
        sim::SimAmp::PlugOptions options;
        options.amp = std::move(answers);
        options.amp.presets = sim::PresetFill::Factory;
        auto amp = usb.plug(model, options);
        EXPECT_TRUE(pump_until([&] {
            auto& state = app->deviceState();
            return state.connected.value() && !state.synchronizing.value()
                && app->signalChain().canEdit.value()
                && app->devices().presetsForBank(PresetBank::Amp).items().size() == 60;
        }));
        if (root->dialogs().isShowing() && dialog() != nullptr) {
            dialog()->exitModalState(DialogComponent::Cancel);
            EXPECT_TRUE(pump_until([&] { return !root->dialogs().isShowing(); }));
        }
        return amp;
    }

    // The editor's amplifier preset list.
    PresetListViewModel& ampList() const { return app->devices().presetsForBank(PresetBank::Amp); }

    // Loads amplifier slot `slot` and waits until the editor shows it.
    bool showSlot(int slot)
    {
        app->signalChain().loadPreset(slot);
        return pump_until([&] {
            return ampList().currentSlot() == slot && app->signalChain().ampIndex.value() == slot
                && !app->signalChain().isStaged.value();
        });
    }

    // Empties amplifier slot `slot` and waits until the editor's list shows it empty.
    bool clearOnAmp(int slot)
    {
        const auto facade = connected_facade(app->connectionManager());
        if (!facade)
            return false;
        facade->clearPreset(slot);
        return pump_until([&] {
            const auto& rows = ampList().items();
            return rows.size() > static_cast<std::size_t>(slot)
                && rows[static_cast<std::size_t>(slot)]->empty;
        });
    }

    // Gives the root a main area of width x height (below the menu bar) and lays it out.
    void layOut(int width, int height) { root->setSize(width, height + RootLevelComponent::menuBarHeight); }

    // Where `component` sits, in the root's coordinates.
    juce::Rectangle<int> placeOf(juce::Component& component) const
    {
        return root->getLocalArea(&component, component.getLocalBounds());
    }

    // Whether `component` and every parent up to the root are visible.
    bool shownInRoot(const juce::Component& component) const
    {
        for (auto* c = &component; c != nullptr && c != root.get(); c = c->getParentComponent())
            if (!c->isVisible())
                return false;
        return root->isParentOf(&component);
    }

    // The dialog on the overlay (the one last shown), or null.
    DialogComponent* dialog() const { return root->dialogs().currentDialog().get(); }
    // Whether the overlay shows a dialog of this kind now (the dialog's type as the factory made it).
    template <typename Kind> Kind* dialogAs() const
    {
        return root->dialogs().isShowing() ? dynamic_cast<Kind*>(dialog()) : nullptr;
    }
    // Every text the overlay's dialog shows now (labels, text fields, buttons), one per line in
    // child order; empty when the overlay shows none.
    juce::String dialogText() const
    {
        if (!root->dialogs().isShowing() || dialog() == nullptr)
            return {};
        juce::StringArray texts;
        collectTexts(*dialog(), texts);
        return texts.joinIntoString("\n");
    }
    static void collectTexts(const juce::Component& component, juce::StringArray& texts)
    {
        if (!component.isVisible())
            return;
        if (auto* label = dynamic_cast<const juce::Label*>(&component))
            texts.add(label->getText());
        else if (auto* editor = dynamic_cast<const juce::TextEditor*>(&component))
            texts.add(editor->getText());
        else if (auto* rich = dynamic_cast<const AttributedLabel*>(&component))
            texts.add(rich->getText().getText());
        else if (auto* button = dynamic_cast<const juce::Button*>(&component))
            texts.add(button->getButtonText());
        for (auto* child : component.getChildren())
            collectTexts(*child, texts);
        texts.removeEmptyStrings();
    }
    // Ends the current dialog with `result`, as its buttons do, and runs what the flow does next.
    void finish(int result)
    {
        ASSERT_NE(dialog(), nullptr);
        dialog()->exitModalState(result);
        pump_posted();
    }

    // The backup and restore workflows' files, and whatever a test writes.
    qoru::testing::ScratchDirectory scratch { "vael-shell-root" };
    SimulatedUsb usb;
    platform::FixedAudioDeviceNames audio;
    // True: the App belongs to the main window's controller, which also copies the amplifier's
    // parameter changes into the chain shown and closes dialogs that the preset's changes end, as in
    // the editor. False: the App stands alone under the root.
    virtual bool followsTheAmplifierLikeTheEditor() const { return false; }

    std::unique_ptr<VaelMainComponentController> controller;
    std::unique_ptr<App> ownApp;
    App* app = nullptr;
    std::unique_ptr<RootLevelComponent> root;
};

} // namespace qoru::vael::ui::testing
