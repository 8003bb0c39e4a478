// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LoggingScope.h"
#include "dialogs/about/ScrollingTextWindow.h"
#include "shell/HandOffInbox.h"
#include "shell/QueuedXEvents.h"
#include "shell/TalsenStandaloneWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>

// The editor as a process: its settings file, the end-user agreement on the first start, the main
// window with the splash screen over it, the quit that first closes every modal component, and the
// shutdown.
//
// Start: when the user has not yet agreed to the agreement (AgreementConsent), its window opens
// centred in the primary display's user area; agreeing records the consent and launches, anything
// else quits without a main window, so no amplifier is ever searched for. Later starts launch at
// once.
//
// Later launches hand their arguments over (HandOffInbox, filled by the single-instance listener);
// only a well-formed sign-in redirect (sign_in_redirect) goes to the account model, anything else
// is logged and dropped. A redirect that arrives while the agreement is open waits for the answer.
//
// Quit: while a firmware update writes to an amplifier, quitting waits for it (retried every
// 100 ms, nothing cancelled). Otherwise every modal component is cancelled (an open dialog's result
// callback then runs with 0) and the quit is retried 100 ms later until none is left. Backups and
// restores end with the App, which stops them cleanly.
//
// Everything runs on the message thread.
class TalsenStandaloneApplication : public juce::JUCEApplication {
public:
    TalsenStandaloneApplication();
    ~TalsenStandaloneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    // True: the single-instance claim is made before the framework starts (see main).
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The main window on the editor's own surroundings (windowOn with the default ones).
    virtual std::unique_ptr<TalsenStandaloneWindow> createWindow();

    // Where later launches' arguments arrive; set before the application starts. May stay unset.
    static void setHandOffInbox(qoru::vael::ui::HandOffInbox* inbox);

    // How long the quit waits between its attempts.
    static constexpr int quitRetryMilliseconds = 100;
    // How long the splash screen stays at most.
    static constexpr int splashSeconds = 3;
    // The agreement window's result for "I Agree".
    static constexpr int agreed = 1;

protected:
    // The main window on `surroundings`, its automation hook given the quit handler.
    std::unique_ptr<TalsenStandaloneWindow> windowOn(qoru::vael::ui::App::Surroundings surroundings);
    void launch();
    void handOff(std::vector<std::string> arguments);
    // The quit's last step, once nothing holds it any more: the framework's quit(), after which the
    // framework calls shutdown().
    virtual void finishQuit();

private:
    // Runs `ended` when the component it watches is deleted.
    class EndWatch : public juce::ComponentListener {
    public:
        std::function<void()> ended;
        void componentBeingDeleted(juce::Component& component) override;
    };

    void showAgreement();
    void agreementAnswered(int result);
    void showStartFailure(const juce::String& reason);

    juce::ApplicationProperties properties_;
    // From initialise to the end of shutdown, so no close request or key waits unseen.
    std::unique_ptr<qoru::vael::ui::QueuedXEvents> queuedXEvents_;
    std::unique_ptr<TalsenStandaloneWindow> mainWindow_;
    std::unique_ptr<qoru::vael::ui::ScrollingTextWindow> agreementWindow_;
    juce::Component::SafePointer<juce::Component> splash_;
    // When the splash screen goes, the main window paints itself whole: the window system may not
    // ask for every part the splash screen covered.
    EndWatch splashEnd_;
    std::optional<std::string> waitingRedirect_;
    bool reportedFlashWait_ = false;
};

// The application the editor runs.
class VaelApplication : public TalsenStandaloneApplication {
public:
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    qoru::LoggingScope logging_;
};

// The framework's factory of the application object: a new VaelApplication.
juce::JUCEApplicationBase* juce_CreateApplication();
