// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TalsenStandaloneWindow.h"

#include "app/SignalChain.h"

#include <utility>

using namespace qoru::vael::ui;

TalsenStandaloneWindow::TalsenStandaloneWindow(
    const juce::String& title, juce::Colour backgroundColour, juce::PropertySet*)
    : TalsenStandaloneWindow(title, backgroundColour, std::make_unique<VaelMainComponentController>())
{
}

TalsenStandaloneWindow::TalsenStandaloneWindow(const juce::String& title, juce::Colour backgroundColour,
    juce::PropertySet*, App::Surroundings surroundings)
    : TalsenStandaloneWindow(
        title, backgroundColour, std::make_unique<VaelMainComponentController>(std::move(surroundings)))
{
}

TalsenStandaloneWindow::TalsenStandaloneWindow(const juce::String& title, juce::Colour backgroundColour,
    std::unique_ptr<VaelMainComponentController> controller)
    // Put on the desktop only once its title bar and resizing are set: on Linux each change of
    // those makes the framework build the desktop window again and bring it to the front, which
    // maps it, so the window would stand on the screen, not yet drawn, before the application
    // shows it under the splash screen.
    : juce::DocumentWindow(title, backgroundColour, juce::DocumentWindow::allButtons, false)
    // The root carries the menu bar at its top where the desktop has no global menu; the main area
    // below it keeps the limits.
    , limits_(window_geometry::minimumWidth,
          window_geometry::minimumHeight + RootLevelComponent::menuBarHeight, window_geometry::maximumWidth,
          window_geometry::maximumHeight + RootLevelComponent::menuBarHeight)
    , controller_(std::move(controller))
{
    auto root = std::make_unique<RootLevelComponent>(controller_->app());
    root_ = root.get();
    controller_->setComponent(root_);
    controller_->componentDidLoad();

    setUsingNativeTitleBar(true);
    setConstrainer(&limits_);
    setResizable(true, true);
    addToDesktop();

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto primaryArea = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1440, 900);
    const auto mainArea = window_geometry::initial_size(primaryArea, frame());
    root->setBounds(mainArea.withHeight(mainArea.getHeight() + RootLevelComponent::menuBarHeight));
    setContentOwned(root.release(), true);

    const auto area = getParentMonitorArea();
    setBounds(window_geometry::centred(area, frame(), getWidth(), getHeight()));
    setComponentID("MainWindow");
    // The root listens for the commands' keys; so does the window, for the keys that arrive while no
    // component inside it has the keyboard focus (after the start, before the first click), which
    // the framework hands to the window itself, past the root.
    addKeyListener(controller_->app().appCommandManager().getKeyMappings());
    // After the views', so the paint is posted once every view has taken the report.
    chainShown_ = controller_->app().signalChain().active.connect(
        [this](const SignalChain::Active&) { paintChainSoon(); });
}

TalsenStandaloneWindow::~TalsenStandaloneWindow()
{
    chainShown_.disconnect();
    setConstrainer(nullptr);
    removeKeyListener(controller_->app().appCommandManager().getKeyMappings());
    // The views first, then the controller with the App.
    clearContentComponent();
    root_ = nullptr;
    controller_.reset();
}

void TalsenStandaloneWindow::paintChainSoon()
{
    if (std::exchange(paintPosted_, true))
        return;
    juce::MessageManager::callAsync([window = juce::Component::SafePointer<TalsenStandaloneWindow>(this)] {
        if (window != nullptr)
            window->paintNow();
    });
}

void TalsenStandaloneWindow::paintNow()
{
    paintPosted_ = false;
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}

bool TalsenStandaloneWindow::firmwareUpdateBusy() const
{
    return root_ != nullptr && root_->firmwareUpdateBusy();
}

void TalsenStandaloneWindow::closeButtonPressed()
{
    RootLevelComponent::requestQuit();
}

void TalsenStandaloneWindow::moved()
{
    limits_.frameIs(frame());
    juce::DocumentWindow::moved();
}

void TalsenStandaloneWindow::resized()
{
    limits_.frameIs(frame());
    juce::DocumentWindow::resized();
}

window_geometry::Frame TalsenStandaloneWindow::frame() const
{
    if (auto* peer = getPeer()) {
        if (const auto size = peer->getFrameSizeIfPresent())
            return { size->getTop(), size->getLeft(), size->getBottom(), size->getRight() };
    }
    return {};
}
