// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about/AboutWindow.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/About.h"
#include "toolkit/style/Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace qoru::vael::ui {

namespace {

// Shows a fixed-size modal window with a splash picture above a footer, and reveals scrolling
// credits after five clicks in the right order. mouseDown advances clickProgress through the
// targets, and the fifth hit runs easterEgg, which adds the credits below the visible area and
// animates the window taller. The same animator moves the credits label, and when it falls idle
// its change message reaches animationListener, whose signal calls scrollCredits again, so the
// credits loop until the destructor detaches the listener.
constexpr int windowWidth = 640;
constexpr int windowHeight = 540;
constexpr int pictureHeight = 460;
// Position and height are used as they stand, but the width is added to the window's: at 640 wide
// the splash spans x -160 to 800 and y -80 to 480.
const juce::Rectangle<int> splashOverhang { -160, -80, 320, 560 };
constexpr int footerInset = 24;
constexpr int footerY = 460;
constexpr int footerHeight = 80;
constexpr int teamY = 535;
constexpr int teamHeight = 14;
// The credits area runs from 549 to 749, below the 540-pixel window and ending exactly at
// grownHeight, so it comes into view only as the window grows.
constexpr int creditsY = 549;
constexpr int creditsHeight = 200;
constexpr int creditsTextHeight = 400;
constexpr int grownHeight = 749;
constexpr int animationMilliseconds = 10000;

// The five places to click, in order: the picture's four corners clockwise from the top left,
// then its middle; all above the footer.
const std::array<juce::Rectangle<int>, 5> targets { {
    { 0, 0, 60, 60 },
    { 580, 0, 60, 60 },
    { 580, 390, 60, 60 },
    { 0, 390, 60, 60 },
    { 290, 200, 60, 60 },
} };

// The team, kept out of plain sight: byte i of a name is stored as c ^ 0x5a ^ (7 i).
const std::vector<std::vector<std::uint8_t>> scrambledNames {
    { 0x13, 0x31, 0x27, 0x2a, 0x66, 0x34, 0x11, 0x19, 0x00, 0x10, 0x6e, 0x6e },
    { 0x0e, 0x32, 0x36, 0x26, 0x28, 0x59, 0x31, 0x08, 0x0a, 0x11, 0x79, 0x65, 0x6c, 0x64, 0x4a, 0x54 },
    { 0x08, 0x38, 0x3a, 0x2e, 0x32, 0x18, 0x50, 0x24, 0x09, 0x0a, 0x72, 0x7d, 0x61, 0x2c, 0x6e, 0x52, 0x46,
        0x48 },
    { 0x19, 0x3c, 0x27, 0x3f, 0x2f, 0x18, 0x1e, 0x4b, 0x2e, 0x0c, 0x6f, 0x7b, 0x6b },
    { 0x17, 0x34, 0x26, 0x2a, 0x2f, 0x15, 0x1c, 0x0e, 0x42, 0x21, 0x69, 0x67, 0x7c, 0x60, 0x4b },
    { 0x15, 0x2e, 0x3f, 0x2e, 0x34, 0x59, 0x36, 0x0e, 0x0e, 0x01, 0x74, 0x76, 0x7b, 0x72 },
    { 0x0a, 0x2f, 0x3d, 0x36, 0x27, 0x59, 0x31, 0x05, 0x03, 0x0b, 0x78, 0x3a, 0x46, 0x6e, 0x54, 0x47 },
    { 0x0d, 0x38, 0x3a, 0x2b, 0x23, 0x15, 0x50, 0x38, 0x16, 0x17, 0x73, 0x7a },
    { 0x14, 0x3c, 0x30, 0x26, 0x27, 0x59, 0x3b, 0x0e, 0x10, 0x17, 0x75, 0x70, 0x6f, 0x6f },
    { 0x10, 0x32, 0x35, 0x3e, 0x33, 0x10, 0x1e, 0x4b, 0x20, 0x00, 0x70, 0x7a, 0x61, 0x6f, 0x4c, 0x56 },
    { 0x12, 0x38, 0x27, 0x3b, 0x23, 0x0b, 0x50, 0x3a, 0x17, 0x04, 0x65, 0x7b, 0x6b },
    { 0x16, 0x34, 0x3b, 0x3d, 0x66, 0x2d, 0x11, 0x06, 0x11, 0x0c, 0x72 },
};

// XOR undoes itself, so applying the storing key again gives the byte back. The key depends on the
// position: 0x5a for byte 0, 0x5a ^ 7 = 0x5d for byte 1. The result is read as UTF-8.
juce::String restored(const std::vector<std::uint8_t>& scrambled)
{
    std::string name;
    for (std::size_t i = 0; i < scrambled.size(); ++i)
        name += static_cast<char>(scrambled[i] ^ 0x5a ^ static_cast<std::uint8_t>(7 * i));
    return juce::String::fromUTF8(name.data(), static_cast<int>(name.size()));
}

// Whether `p` lies in `area`: its left and top edges inside, its right and bottom ones outside.
bool holds(const juce::Rectangle<int>& area, juce::Point<int> p)
{
    return area.getX() <= p.x && p.x < area.getRight() && area.getY() <= p.y && p.y < area.getBottom();
}

} // namespace

// The animator broadcasts when animations start as well as when they finish, so the signal fires
// only once nothing is moving any more, neither the window nor the label.
void AboutWindow::EasterEggAnimationListener::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    const auto* animator = dynamic_cast<juce::ComponentAnimator*>(source);
    if (animator != nullptr && !animator->isAnimating())
        animationStopped();
}

AboutWindow::AboutWindow(int centreX, int centreY, Resources& resources, Signal<void()>& licensingRequested)
    : juce::DocumentWindow({}, spec::global::dialog_background_color, juce::DocumentWindow::closeButton, true)
    , footer(licensingRequested)
{
    setResizable(false, false);
    setDraggable(false);
    setUsingNativeTitleBar(true);
    setBackgroundColour(spec::about::info_background_color);
    // The arguments give the window's centre: a centreX of 500 puts the left edge at 500 - 320 =
    // 180.
    setBounds(centreX - windowWidth / 2, centreY - windowHeight / 2, windowWidth, windowHeight);
    const int w = getWidth();

    juce::Image picture;
    resources.getImageForKey(spec::about::splash_image_key, picture);
    splash.setImage(picture);
    // Clicks must fall through the picture to the window, or mouseDown would never see those on
    // the targets.
    splash.setInterceptsMouseClicks(false, false);
    splash.setBounds(splashOverhang.getX(), splashOverhang.getY(), w + splashOverhang.getWidth(),
        splashOverhang.getHeight());
    // Qualified because ResizableWindow hides addAndMakeVisible to steer callers to a content
    // component; the children here sit directly on the window.
    Component::addAndMakeVisible(splash);

    footer.setBounds(footerInset, footerY, w - 2 * footerInset, footerHeight);
    Component::addAndMakeVisible(footer);
    clickProgress = 0;

    repeat_ = animationListener.animationStopped.connect([this] { scrollCredits(); });
}

// The listener goes first, so that cancelling the animations cannot start another scroll. Passing
// false leaves the components where they are instead of jumping to their final bounds.
AboutWindow::~AboutWindow()
{
    animator.removeChangeListener(&animationListener);
    animator.cancelAllAnimations(false);
}

void AboutWindow::easterEgg()
{
    const juce::StringArray names = creditNames();
    std::mt19937 generator(std::random_device {}());
    // The upper bound is inclusive, and the list must not be empty, or the range would be invalid.
    std::uniform_int_distribution<int> pick(0, names.size() - 1);
    const int start = pick(generator);
    juce::String credits;
    // Rotates the list rather than shuffling it: with 12 names and a start of 10 the order is 10,
    // 11, 0, 1 and so on to 9.
    for (int i = 0; i < names.size(); ++i)
        credits << names[(start + i) % names.size()] << "\n";

    const int w = getWidth();
    teamLabel.setText(
        juce::String::fromUTF8(spec::dialogs::credits_heading.c_str()), juce::dontSendNotification);
    teamLabel.setFont(spec::settings::footer_font().boldened());
    teamLabel.setJustificationType(juce::Justification::topLeft);
    teamLabel.setColour(juce::Label::textColourId, spec::settings::footer_font_color);
    teamLabel.setBorderSize({});
    teamLabel.setBounds(footerInset, teamY, w - 2 * footerInset, teamHeight);
    Component::addAndMakeVisible(teamLabel);

    creditsLabel.setText(credits, juce::dontSendNotification);
    creditsLabel.setFont(spec::settings::footer_font());
    creditsLabel.setJustificationType(juce::Justification::left);
    creditsLabel.setColour(juce::Label::textColourId, spec::settings::footer_font_color);
    creditsLabel.setBorderSize({});
    creditsLabel.setBounds(0, 0, w - 2 * footerInset, creditsTextHeight);
    // The label is a plain child, not the viewport's viewed component, so the viewport only clips
    // it and scrollCredits does the moving.
    creditsViewport.addAndMakeVisible(creditsLabel);
    creditsViewport.setBounds(footerInset, creditsY, w - 2 * footerInset, creditsHeight);
    Component::addAndMakeVisible(creditsViewport);

    creditsFade.setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(
        0.0f, static_cast<float>(creditsY), static_cast<float>(w), static_cast<float>(creditsHeight))));
    creditsFade.setFill(juce::FillType(spec::about::easter_egg_gradient()));
    creditsFade.setInterceptsMouseClicks(false, false);
    // Added after the viewport so that the gradient is drawn over the credits.
    Component::addAndMakeVisible(creditsFade);

    // Only the height changes; the speeds 1.0 and 0.0 make the growth slow to a stop.
    animator.animateComponent(this, juce::Rectangle<int>(getX(), getY(), std::max(0, w), grownHeight), 1.0f,
        animationMilliseconds, false, 1.0, 0.0);
    scrollCredits();
    // Adding a listener that is already registered has no effect, so a repeated easterEgg does not
    // double the callbacks.
    animator.addChangeListener(&animationListener);
}

const std::array<juce::Rectangle<int>, 5>& AboutWindow::clickTargets()
{
    return targets;
}

juce::StringArray AboutWindow::creditNames()
{
    juce::StringArray names;
    for (const auto& scrambled : scrambledNames)
        names.add(restored(scrambled));
    return names;
}

// Ends the modal state with result 0; the window is not deleted here.
void AboutWindow::closeButtonPressed()
{
    exitModalState(0);
}

bool AboutWindow::keyPressed(const juce::KeyPress& key)
{
    // Key presses compare with their modifiers, so only a bare Escape closes the window;
    // Shift+Escape goes to the base class.
    if (key == juce::KeyPress(juce::KeyPress::escapeKey)) {
        closeButtonPressed();
        return true;
    }
    return juce::DocumentWindow::keyPressed(key);
}

// The gradient covers only the top 460 pixels; the footer and the grown part keep the window's
// background colour.
void AboutWindow::paint(juce::Graphics& g)
{
    juce::DocumentWindow::paint(g);
    g.setGradientFill(spec::about::gradient());
    g.fillRect(0, 0, getWidth(), pictureHeight);
}

// clickProgress is the index of the next expected target and stays within 0 to 4, resetting after
// the last hit.
void AboutWindow::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> p = event.getEventRelativeTo(this).getPosition();
    if (holds(targets[static_cast<std::size_t>(clickProgress)], p)) {
        if (clickProgress == static_cast<int>(targets.size()) - 1) {
            easterEgg();
            clickProgress = 0;
        } else {
            ++clickProgress;
        }
        return;
    }
    // A wrong click on the first target already counts as a new start: with progress 2, a click at
    // (10, 10) gives 1, while one outside both targets gives 0.
    clickProgress = holds(targets.front(), p) ? 1 : 0;
}

// Each run jumps back to the top and moves the label up 200 pixels at constant speed, so the
// 200-pixel viewport ends on the lower half of the 400-pixel label.
void AboutWindow::scrollCredits()
{
    const juce::Rectangle<int> start(0, 0, creditsLabel.getWidth(), creditsLabel.getHeight());
    creditsLabel.setBounds(start);
    animator.animateComponent(
        &creditsLabel, start.translated(0, -creditsHeight), 1.0f, animationMilliseconds, false, 1.0, 1.0);
}

} // namespace qoru::vael::ui
