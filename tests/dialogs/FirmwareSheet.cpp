// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the firmware update's dialogs as a musician meets them (preparing, updating,
// stopping, success, failure, a stopped update, a bundled update without an image), taken from
// real runs and painted over the dimmed window onto a sheet in the build tree
// (gallery/dialogs_firmware.png), for people to look at.
#include "DialogTestSupport.h"
#include "MessageLoop.h"
#include "PaintedImage.h"
#include "amp/MarkedTestImage.h"
#include "amp/SimAmp.h"
#include "dialogs/firmware/FirmwareUpdateDialog.h"
#include "dialogs/firmware/HidFirmwareFlasher.h"
#include "hid/SimHidRegistry.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::sim::AmpModel;
using qoru::sim::MarkedTestImage;
using qoru::sim::SimAmp;
using qoru::sim::SimHidRegistry;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::pump_until;
using Model = qoru::vael::interface::DeviceSpecificModel;

// Holds the worker in the middle of the image until released.
struct Hold {
    // The test takes one update dialog through successive runs against a simulated amplifier,
    // keeps an image of the dialog shown in each state, and tiles the images once all components
    // are gone. Two Holds stop the worker inside a write, so that short-lived states stay on
    // screen long enough to be painted. The mutex guards both flags, which the worker and the
    // message thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    void wait()
    {
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        // The predicate lets the worker straight through if release() came first. Neither flag is
        // set back, so a Hold stops the worker once and each stopping point needs its own.
        changed.wait(lock, [&] { return released; });
    }
    // Polled by pump_until instead of waited for, because the message thread has to keep running
    // the loop while the worker is on its way.
    bool held()
    {
        const std::lock_guard lock(mutex);
        return holding;
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(FirmwareSheet, EveryStateOfTheUpdate)
{
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    SimHidRegistry::instance().reset();
    // Declared outside the block below because the pictures are used after the dialogs and their
    // manager have been destroyed.
    std::vector<std::pair<juce::String, juce::Image>> shots;
    {
        juce::Component root;
        root.setSize(1000, 800);
        DialogComponentManager manager;
        // Added hidden; the manager shows it when a dialog opens. It gets its bounds by hand
        // because the root is never resized again.
        root.addChildComponent(manager.modalComponent());
        manager.modalComponent()->setBounds(root.getLocalBounds());
        DialogFactory::Sources sources { dialog_resources() };
        sources.site = "https://support.example.invalid";
        DialogFactory factory(std::move(sources));
        FirmwareUpdateDialog update(
            manager, factory, [] { return std::make_unique<HidFirmwareFlasher>(300ms, 300ms); });
        update.browseFirmwareFile = [] {};
        const auto shoot = [&](const juce::String& caption) {
            // Handles messages already posted, so that the picture shows the dialog's latest text
            // and progress.
            qoru::vael::ui::testing::drain_posted();
            ASSERT_NE(manager.currentDialog(), nullptr) << caption;
            shots.emplace_back(caption, qoru::vael::ui::testing::paint_component(*manager.currentDialog()));
        };
        // Held at the start packet's write, then at a data packet, then stopped by a hidden overlay.
        const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
        Hold atStart;
        Hold atData;
        std::size_t data = 0;
        // Runs inside the worker's write, so waiting here freezes the transfer at that packet.
        plugged.amp->observeWrites([&](std::span<const std::uint8_t> report) {
            if (report.size() > 1 && report[1] == 0x02)
                atStart.wait();
            // The counter moves for data packets alone. The old value is compared, so the worker
            // stops at the 421st of 1000 packets, about 42 percent of the way.
            if (report.size() > 1 && report[1] == 0x03 && data++ == 420)
                atData.wait();
        });
        const auto image = MarkedTestImage::make(1000 * 32);
        update.execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update);
        ASSERT_TRUE(pump_until([&] { return atStart.held(); }));
        shoot("Preparing");
        atStart.release();
        ASSERT_TRUE(pump_until([&] { return atData.held(); }));
        // The worker being held does not mean the label has changed: the text is set on the
        // message thread, so the loop runs until it says so.
        ASSERT_TRUE(pump_until([&] {
            const auto shown = std::dynamic_pointer_cast<ModalDialogComponent>(manager.currentDialog());
            return shown && shown->messageLabel.getText() == "Updating...";
        }));
        shoot("Updating");
        // Hides the overlay while the worker is still held. The progress dialog must come back
        // with its stopping text, and since the packet has not gone through yet, that state lasts
        // until atData is released.
        manager.exitModal();
        ASSERT_TRUE(pump_until([&] {
            const auto shown = std::dynamic_pointer_cast<ModalDialogComponent>(manager.currentDialog());
            return manager.isShowing() && shown && shown->messageLabel.getText() == "Stopping...";
        }));
        shoot("Overlay hidden: stopping between packets");
        atData.release();
        ASSERT_TRUE(pump_until([&] { return !update.busy(); }, 10s));
        shoot("Stopped before the end");
        // The outcome dialog has to be closed and its callback delivered before the next run
        // starts, so that the next picture shows a dialog of its own run.
        manager.currentDialog()->exitModalState(0);
        qoru::vael::ui::testing::drain_posted();
        // Removes the observer, which refers to the Holds and the counter; those are destroyed
        // before `plugged` at the end of the block.
        plugged.amp->observeWrites({});

        // 4000 bytes make 125 packets of 32, and with the observer gone they are written without a
        // stop.
        const auto small = MarkedTestImage::make(4000);
        update.execute(small.data(), small.size(), "2.1.4", Model::BrantorVX25Update);
        ASSERT_TRUE(pump_until([&] { return !update.busy(); }, 10s));
        shoot("Success");
        manager.currentDialog()->exitModalState(0);
        qoru::vael::ui::testing::drain_posted();

        update.execute(juce::File("/nonexistent/firmware.bin"), "2.1.4", Model::BrantorVX25Update);
        ASSERT_TRUE(pump_until([&] { return !update.busy(); }, 10s));
        shoot("Failure");
        manager.currentDialog()->exitModalState(0);
        qoru::vael::ui::testing::drain_posted();

        update.executeBundled({}, "2.1.4", Model::BrantorVX25Update);
        ASSERT_TRUE(pump_until([&] { return !update.busy(); }, 10s));
        shoot("Bundled update without an image");
        manager.currentDialog()->exitModalState(0);
        qoru::vael::ui::testing::drain_posted();
        // Ends animations still running before their components are destroyed; false leaves the
        // components where they are instead of moving them to the end position.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
    }
    SimHidRegistry::instance().reset();

    constexpr int cell = 500;
    constexpr int caption = 30;
    constexpr int columns = 4;
    // Rounds up: the seven pictures fill two rows, so the sheet is 2000 x 1060 pixels.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    juce::Image sheet(juce::Image::ARGB, columns * cell, rows * (cell + caption), true);
    {
        // Drawing ends with this scope, before the image is written out.
        juce::Graphics g(sheet);
        g.fillAll(spec::global::background_color);
        g.fillAll(spec::global::modal_overlay_color);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const int x = static_cast<int>(i % columns) * cell;
            const int y = static_cast<int>(i / columns) * (cell + caption);
            g.setColour(juce::Colours::white);
            g.setFont(16.0f);
            g.drawText(
                shots[i].first, x + 10, y + 4, cell - 20, caption - 8, juce::Justification::centredLeft);
            const juce::Image& shot = shots[i].second;
            // Centred across the cell and aligned at the top: a picture 420 wide starts 40 pixels
            // in.
            g.drawImageAt(shot, x + (cell - shot.getWidth()) / 2, y + caption);
        }
    }
    EXPECT_TRUE(qoru::vael::ui::testing::write_png(
        sheet, juce::File(VAEL_GALLERY_DIR).getChildFile("dialogs_firmware.png")));
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
