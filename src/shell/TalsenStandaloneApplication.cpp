// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TalsenStandaloneApplication.h"

#include "app/App.h"
#include "platform/PreferenceFile.h"
#include "shell/AgreementConsent.h"
#include "shell/SignInRedirect.h"
#include "toolkit/style/Legal.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include <spdlog/spdlog.h>

using namespace qoru::vael::ui;

namespace {

// Runs the editor from its first start to its shutdown on JUCE's message loop. initialise() opens
// the inbox for later launches, then either launches or shows the agreement, whose answer leads to
// launch() or to quitting. A redirect handed over meanwhile is kept in waitingRedirect_, and
// launch() passes it on once the main window exists. Each quit request goes through
// systemRequestedQuit(), which calls itself again by timer until nothing holds it. This pointer is
// file-wide because it is set through a static method, before the application starts.
HandOffInbox* handOffInbox = nullptr;

juce::Rectangle<int> primary_user_area()
{
    // Without a primary display the area falls back to 1440 x 900 at the origin, so callers need
    // no null check.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1440, 900);
}

void retry_quit()
{
    // The application is looked up when the timer fires, not captured, because it may be gone by
    // then.
    juce::Timer::callAfterDelay(TalsenStandaloneApplication::quitRetryMilliseconds, [] {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    });
}

AgreementConsent consent()
{
    return AgreementConsent(qoru::platform::PreferenceFile::application());
}

} // namespace

TalsenStandaloneApplication::TalsenStandaloneApplication()
{
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    // Under $XDG_CONFIG_HOME beside the other preferences, rather than in a dot folder of the home.
    options.folderName = juce::String(qoru::platform::PreferenceFile::applicationDirectory().string());
    options.osxLibrarySubFolder = "Application Support";
    // Has to come before windowOn() asks for the user settings: JUCE opens that file from these
    // options.
    properties_.setStorageParameters(options);
}

TalsenStandaloneApplication::~TalsenStandaloneApplication() = default;

const juce::String TalsenStandaloneApplication::getApplicationName()
{
    return juce::String(App::name());
}

const juce::String TalsenStandaloneApplication::getApplicationVersion()
{
    return juce::String(App::version());
}

bool TalsenStandaloneApplication::moreThanOneInstanceAllowed()
{
    // One editor per user runs: main() claims the instance before the framework starts and hands a
    // later launch's arguments over. The framework's own check would add nothing but harm here: its
    // lock is one file in /var/tmp for every user of the machine, so another user's editor (or a
    // second desktop session) would end a launch silently, and it drops the command line.
    return true;
}

void TalsenStandaloneApplication::setHandOffInbox(HandOffInbox* inbox)
{
    handOffInbox = inbox;
}

void TalsenStandaloneApplication::initialise(const juce::String&)
{
    queuedXEvents_ = std::make_unique<QueuedXEvents>();
    // Opened before the consent check, so a redirect that arrives while the agreement is showing
    // still reaches handOff(). The callback captures this; shutdown() closes the inbox first.
    if (handOffInbox != nullptr)
        handOffInbox->open([this](std::vector<std::string> arguments) { handOff(std::move(arguments)); });
    if (consent().given())
        launch();
    else
        showAgreement();
}

void TalsenStandaloneApplication::showAgreement()
{
    const auto area = primary_user_area();
    constexpr int textHeight = 2735;
    agreementWindow_ = std::make_unique<ScrollingTextWindow>(area.getCentreX(), area.getCentreY(),
        spec::legal::eula_header, std::string(spec::legal::eula), textHeight, true);
    agreementWindow_->setVisible(true);
    // The last argument, false, keeps JUCE from deleting the window when it is dismissed:
    // agreementWindow_ owns it.
    agreementWindow_->enterModalState(
        true, juce::ModalCallbackFunction::create([this](int result) { agreementAnswered(result); }), false);
}

// Runs when the agreement's modal state ends, also when systemRequestedQuit() cancels it with
// result 0. The window goes first, so the agreement is off the screen before the editor starts.
void TalsenStandaloneApplication::agreementAnswered(int result)
{
    spdlog::info("The agreement was answered: {}", result == agreed ? "agreed" : "not agreed");
    agreementWindow_.reset();
    if (result == agreed) {
        consent().record(App::version());
        launch();
        return;
    }
    waitingRedirect_.reset();
    systemRequestedQuit();
}

std::unique_ptr<TalsenStandaloneWindow> TalsenStandaloneApplication::createWindow()
{
    return windowOn({});
}

std::unique_ptr<TalsenStandaloneWindow> TalsenStandaloneApplication::windowOn(App::Surroundings surroundings)
{
    auto window = std::make_unique<TalsenStandaloneWindow>(getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
        properties_.getUserSettings(), std::move(surroundings));
    // The quit is posted, not run inside the handler's caller, which gets true back at once and
    // can finish before anything is torn down.
    window->robotInterface().setQuitHandler([this] {
        juce::MessageManager::callAsync([] {
            if (auto* application = juce::JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
        });
        return true;
    });
    return window;
}

void TalsenStandaloneApplication::launch()
{
    // An earlier window and its App are destroyed before the next is built, so two never exist
    // together.
    mainWindow_.reset();
    try {
        // If building throws, mainWindow_ stays null; handOff(), systemRequestedQuit() and
        // shutdown() all allow for that. The message box then ends the application.
        mainWindow_ = createWindow();
    } catch (const std::exception& error) {
        spdlog::critical("The editor could not start: {}", error.what());
        showStartFailure(error.what());
        return;
    }

    constexpr int splashWidth = 960;
    constexpr int splashHeight = 540;
    juce::Image image;
    mainWindow_->viewModel().resources().getImageForKey("splashscreen", image);
    // A missing picture does not stop the start: a plain 960 x 540 image in the window's
    // background colour takes its place.
    if (image.isValid()) {
        image = image.rescaled(splashWidth, splashHeight, juce::Graphics::mediumResamplingQuality);
    } else {
        image = juce::Image(juce::Image::RGB, splashWidth, splashHeight, true);
        image.clear(image.getBounds(), mainWindow_->getBackgroundColour());
    }
    auto* splash = new juce::SplashScreen(getApplicationName(), image, true);
    // The splash screen deletes itself after the delay, or earlier on a click, so only a
    // SafePointer is kept, which turns null when that happens.
    splash_ = splash;
    splashEnd_.ended = [this] {
        if (mainWindow_)
            mainWindow_->repaint();
    };
    splash->addComponentListener(&splashEnd_);
    splash->deleteAfterDelay(juce::RelativeTime::seconds(splashSeconds), true);
    mainWindow_->setVisible(true);

    if (waitingRedirect_) {
        // Taken out and cleared before the call, because moving from the string alone would leave
        // the optional set and a further launch() would send the redirect again.
        const auto redirect = std::move(*waitingRedirect_);
        waitingRedirect_.reset();
        mainWindow_->viewModel().talsenConnect().authenticate(redirect);
    }
}

void TalsenStandaloneApplication::EndWatch::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
    if (ended)
        ended();
}

void TalsenStandaloneApplication::showStartFailure(const juce::String& reason)
{
    // The box is asynchronous, so the message loop keeps running behind it; whatever button closes
    // it, the application quits.
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, getApplicationName(),
        "The editor could not start:\n" + reason, {}, nullptr,
        juce::ModalCallbackFunction::create([](int) { juce::JUCEApplicationBase::quit(); }));
}

void TalsenStandaloneApplication::anotherInstanceStarted(const juce::String& commandLine)
{
    // The whole command line becomes one argument. Trimming comes first because unquoted() looks
    // at the outermost characters. Two arguments would arrive as one string with a blank in it,
    // which sign_in_redirect() refuses.
    handOff({ commandLine.trim().unquoted().toStdString() });
}

void TalsenStandaloneApplication::handOff(std::vector<std::string> arguments)
{
    const auto redirect = sign_in_redirect(arguments);
    if (!redirect) {
        // The arguments may carry a sign-in code: never logged themselves.
        spdlog::warn("A later launch handed over {} argument(s) that are not a sign-in redirect; ignored",
            arguments.size());
        return;
    }
    if (mainWindow_) {
        mainWindow_->viewModel().talsenConnect().authenticate(*redirect);
    } else if (agreementWindow_) {
        spdlog::info("A sign-in redirect waits until the agreement is answered");
        waitingRedirect_ = *redirect;
    }
}

// The update check comes first, so nothing is cancelled while firmware is being written. With a
// dialog open, the first pass cancels it and returns; the retry finds no modal component left and
// reaches finishQuit().
void TalsenStandaloneApplication::systemRequestedQuit()
{
    if (mainWindow_ && mainWindow_->firmwareUpdateBusy()) {
        if (!reportedFlashWait_)
            spdlog::info("Quitting waits until the firmware update has finished");
        // Stays set, so a wait of 5 seconds, about 50 retries, logs one line.
        reportedFlashWait_ = true;
        retry_quit();
        return;
    }
    if (auto* modals = juce::ModalComponentManager::getInstance(); modals->cancelAllModalComponents()) {
        retry_quit();
        return;
    }
    finishQuit();
}

void TalsenStandaloneApplication::finishQuit()
{
    quit();
}

// The order matters. The inbox closes first, as its callback uses the windows. The splash screen
// is deleted while mainWindow_ still exists, because its deletion runs splashEnd_.ended, which
// repaints that window. The settings are saved last, after the window that was given them is gone.
void TalsenStandaloneApplication::shutdown()
{
    if (handOffInbox != nullptr)
        handOffInbox->close();
    agreementWindow_.reset();
    // Null when the splash screen has already deleted itself, so it is not deleted twice.
    if (auto* splash = splash_.getComponent())
        delete splash;
    mainWindow_.reset();
    queuedXEvents_.reset();
    properties_.saveIfNeeded();
}

void VaelApplication::initialise(const juce::String& commandLine)
{
    TalsenStandaloneApplication::initialise(commandLine);
}

void VaelApplication::shutdown()
{
    TalsenStandaloneApplication::shutdown();
}

void VaelApplication::systemRequestedQuit()
{
    TalsenStandaloneApplication::systemRequestedQuit();
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    // Ownership passes to the caller through the raw pointer.
    return new VaelApplication();
}
