// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's quit sequence on the real application object, main window and root component, the
// App on simulated amplifiers: an open dialog or window is closed and the quit goes on; a firmware
// update that is writing to an amplifier holds the quit until the whole image is written, and the
// window (with the update's worker) is freed only after the worker has returned.
#include "shell/TalsenStandaloneApplication.h"

#include "../platform/ScratchDirectory.h"
#include "HeadlessSurroundings.h"
#include "MappedWindow.h"
#include "MessageLoop.h"
#include "SimulatedUsb.h"
#include "amp/MarkedTestImage.h"
#include "app/App.h"
#include "hid/SimHidRegistry.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"
#include "platform/PreferenceFile.h"
#include "shell/AgreementConsent.h"
#include "shell/root/RootLevelComponent.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using testing::pump_posted;
using testing::pump_until;
using testing::SimulatedUsb;
using Model = interface::DeviceSpecificModel;

// The preferences (the recorded consent) and the settings file of this process, in a folder of
// its own: the preference file is the process's one, made on first use from $XDG_CONFIG_HOME.
const std::filesystem::path& private_config()
{
    static const qoru::testing::ScratchDirectory folder { "vael-quit-config" };
    static const bool set = ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1) == 0;
    (void)set;
    return folder.path();
}

// The framework's application check wants a factory; the tests make their application themselves.
juce::JUCEApplicationBase* no_application()
{
    return nullptr;
}

// The editor's application with the App of its window on the simulated computer, counting the
// quit's attempts, and ending in `finished` where the framework would stop its message loop.
class QuittingApplication final : public TalsenStandaloneApplication {
public:
    explicit QuittingApplication(SimulatedUsb& usb)
        : usb_(usb)
    {
    }

    std::unique_ptr<TalsenStandaloneWindow> createWindow() override
    {
        auto surroundings = testing::headless_surroundings(usb_, audio_);
        surroundings.transferFolder = private_config() / "transfers";
        auto window = std::make_unique<TalsenStandaloneWindow>(
            getApplicationName(), juce::Colours::black, nullptr, std::move(surroundings));
        window_ = window.get();
        mappedWhenMade = testing::mapped_on_server(*window);
        return window;
    }

    void systemRequestedQuit() override
    {
        ++attempts;
        TalsenStandaloneApplication::systemRequestedQuit();
    }

    RootLevelComponent& root() { return dynamic_cast<RootLevelComponent&>(*window_->getContentComponent()); }

    int attempts = 0;
    std::function<void()> finished;
    // Whether the new main window stood on the screen before the application showed it.
    bool mappedWhenMade = false;
    TalsenStandaloneWindow* window() const { return window_; }

protected:
    void finishQuit() override
    {
        ++quits;
        if (finished)
            finished();
    }

public:
    int quits = 0;

private:
    SimulatedUsb& usb_;
    platform::FixedAudioDeviceNames audio_;
    TalsenStandaloneWindow* window_ = nullptr;
};

class Quit : public ::testing::Test {
protected:
    void SetUp() override
    {
        private_config();
        AgreementConsent(platform::PreferenceFile::application()).record(App::version());
        juce::JUCEApplicationBase::createInstance = &no_application;
        application = std::make_unique<QuittingApplication>(usb);
        application->initialise({});
        ASSERT_TRUE(pump_posted());
    }

    void TearDown() override
    {
        // As the framework ends: shutdown, then the application object goes.
        if (application) {
            application->shutdown();
            application.reset();
        }
        sim::SimHidRegistry::instance().reset();
        pump_posted();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    // The framework's end after the quit: shutdown frees the window, its root and the App.
    void endApplication()
    {
        application->shutdown();
        application.reset();
    }

    static int modalsLeft() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    SimulatedUsb usb;
    std::unique_ptr<QuittingApplication> application;
};

// The start shows the splash screen first and the main window under it: a new main window is on
// the desktop (its frame can be known) but not on the screen, where a slow start would show it
// undrawn, without the splash screen, for as long as the splash picture takes to make.
TEST_F(Quit, TheMainWindowComesOnTheScreenOnlyUnderTheSplashScreen)
{
    EXPECT_FALSE(application->mappedWhenMade);
    ASSERT_NE(application->window(), nullptr);
    EXPECT_TRUE(testing::mapped_on_server(*application->window()));
    juce::Component* splash = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* shown = dynamic_cast<juce::SplashScreen*>(juce::Desktop::getInstance().getComponent(i)))
            splash = shown;
    ASSERT_NE(splash, nullptr) << "no splash screen";
    EXPECT_TRUE(testing::mapped_on_server(*splash));
}

// What is open when the quit is asked for: opens it on the root and returns whether it has
// been closed as cancelled (once).
struct OpenCase {
    std::string name;
    std::function<std::function<bool()>(RootLevelComponent&)> open;
};

class QuitWithSomethingOpen : public Quit, public ::testing::WithParamInterface<OpenCase> { };

TEST_P(QuitWithSomethingOpen, ClosesItThenQuitsAndLeavesNothingBehind)
{
    const auto closed = GetParam().open(application->root());
    ASSERT_TRUE(pump_posted());
    ASSERT_GT(modalsLeft(), 0);
    ASSERT_FALSE(closed());

    application->systemRequestedQuit();
    ASSERT_TRUE(pump_until([&] { return application->quits > 0; }, 5s)) << "the quit never ended";
    EXPECT_EQ(application->quits, 1);
    EXPECT_GE(application->attempts, 2) << "a modal was cancelled, then the quit tried again";
    EXPECT_EQ(modalsLeft(), 0);
    EXPECT_TRUE(closed());

    endApplication();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0) << "a window outlived the editor";
    // Calls posted by what was closed find nothing freed under them.
    EXPECT_TRUE(pump_posted());
}

INSTANTIATE_TEST_SUITE_P(Open, QuitWithSomethingOpen,
    ::testing::Values(
        OpenCase { "ADialogOnTheOverlay",
            [](RootLevelComponent& root) -> std::function<bool()> {
                auto results = std::make_shared<std::vector<int>>();
                root.dialogs().showDialog(root.dialogFactory().create(DialogFactory::SaveOrDiscard),
                    [results](int result, std::shared_ptr<DialogComponent>) { results->push_back(result); });
                return [results] { return *results == std::vector<int> { 0 }; };
            } },
        OpenCase { "TheAboutWindow",
            [](RootLevelComponent& root) -> std::function<bool()> {
                root.showAboutWindow();
                // The about window ends without a result: it is closed when the root has let it go.
                juce::Component::SafePointer<juce::Component> window(root.aboutWindow());
                return [window, &root] { return window == nullptr && root.aboutWindow() == nullptr; };
            } }),
    [](const ::testing::TestParamInfo<OpenCase>& named) { return named.param.name; });

// The ways a user asks to quit: the window's close button, the command key on the window (Ctrl+Q
// here) and the File menu's Quit item. Each runs the application's quit sequence once, which ends
// the editor.
struct QuitWay {
    std::string name;
    std::function<void(RootLevelComponent&)> ask;
};

class QuitAsked : public Quit, public ::testing::WithParamInterface<QuitWay> { };

TEST_P(QuitAsked, RunsTheQuitOfTheWindowsClose)
{
    auto& root = application->root();
    ASSERT_NE(root.getPeer(), nullptr) << "the window is not on the screen";
    GetParam().ask(root);
    ASSERT_TRUE(pump_until([&] { return application->quits > 0; }, 5s)) << "nothing quit";
    endApplication();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitAsked,
    ::testing::Values(QuitWay { "TheCloseButton",
                          [](RootLevelComponent& root) {
                              auto* window = dynamic_cast<juce::DocumentWindow*>(root.getTopLevelComponent());
                              ASSERT_NE(window, nullptr);
                              window->closeButtonPressed();
                          } },
        QuitWay { "ControlQ",
            [](RootLevelComponent& root) {
                root.getPeer()->handleKeyPress(juce::KeyPress('q', juce::ModifierKeys::commandModifier, 0));
            } },
        QuitWay { "TheFileMenusQuit",
            [](RootLevelComponent& root) {
                const auto file = root.menuBar().getMenuForIndex(0, "File");
                const juce::PopupMenu::Item* last = nullptr;
                for (juce::PopupMenu::MenuItemIterator it(file); it.next();)
                    last = &it.getItem();
                ASSERT_NE(last, nullptr);
                ASSERT_EQ(last->text, "Quit");
                ASSERT_NE(last->commandManager, nullptr);
                // What choosing the item does.
                last->commandManager->invoke(
                    juce::ApplicationCommandTarget::InvocationInfo(last->itemID), true);
            } }),
    [](const ::testing::TestParamInfo<QuitWay>& named) { return named.param.name; });

// Holds the simulated amplifier's write path at one data packet until the test lets it go.
class PacketGate {
public:
    // Writing thread: waits at data packet `held` (from 0) until opened.
    void written(std::span<const std::uint8_t> report)
    {
        if (report.size() <= 1 || report[1] != dataCommand)
            return;
        std::unique_lock hold(mutex_);
        if (packets_++ != held)
            return;
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(hold, [&] { return opened_; });
        waiting_ = false;
    }
    bool waiting()
    {
        const std::lock_guard hold(mutex_);
        return waiting_;
    }
    void open()
    {
        const std::lock_guard hold(mutex_);
        opened_ = true;
        changed_.notify_all();
    }

    static constexpr std::uint8_t dataCommand = 0x03;
    static constexpr std::size_t held = 3;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t packets_ = 0;
    bool waiting_ = false;
    bool opened_ = false;
};

TEST_F(Quit, DuringAFirmwareUpdateWaitsForTheWholeImageThenFreesTheWindowAfterTheWorker)
{
    constexpr std::size_t packets = 10;
    constexpr std::size_t packetSize = 32;
    const auto amp = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX25);
    PacketGate gate;
    amp.amp->observeWrites([&](std::span<const std::uint8_t> report) { gate.written(report); });
    const auto image = sim::MarkedTestImage::make(packets * packetSize);

    auto& update = application->root().firmwareUpdateDialog();
    update.execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update);
    ASSERT_TRUE(pump_until([&] { return gate.waiting(); })) << "the update never reached its packet";

    application->systemRequestedQuit();
    // The quit keeps trying while the amplifier is being written, and cancels nothing.
    ASSERT_TRUE(pump_until([&] { return application->attempts >= 4; }, 5s));
    EXPECT_EQ(application->quits, 0);
    EXPECT_TRUE(update.busy());
    EXPECT_TRUE(update.isThreadRunning());
    EXPECT_TRUE(application->root().dialogs().isShowing()) << "the progress stays on screen";

    // When the framework ends the application, the worker must be gone already.
    bool workerRanAtTheEnd = true;
    application->finished = [&] { workerRanAtTheEnd = update.isThreadRunning(); };
    gate.open();
    ASSERT_TRUE(pump_until([&] { return application->quits > 0; }, 20s)) << "the quit never ended";
    EXPECT_EQ(application->quits, 1);
    EXPECT_FALSE(workerRanAtTheEnd);
    EXPECT_FALSE(update.interrupted()) << "the quit stopped the update";
    EXPECT_TRUE(update.failureText().empty()) << update.failureText();
    EXPECT_TRUE(amp.amp->imageVerified());
    EXPECT_EQ(amp.amp->receivedImage().size(), packets * packetSize);
    EXPECT_EQ(modalsLeft(), 0) << "the update's outcome was closed by the quit";

    endApplication();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_TRUE(pump_posted());
}

} // namespace
} // namespace qoru::vael::ui
