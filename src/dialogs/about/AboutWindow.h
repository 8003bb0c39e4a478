// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "dialogs/settings/SettingsFooter.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qoru::vael::ui {

// The about box: a window of its own, 640 x 540 on the desktop, centred on the point given, with
// the native title bar and only a close button (result 0, also Escape), neither resizable nor
// draggable. The
// splash picture over a dark gradient, and the settings footer along the bottom (its "Licensing"
// link emits `licensingRequested`, which must outlive the window).
//
// Clicking the five places of clickTargets() in order starts the credits: the window grows 209
// points downward over ten seconds and the team's names scroll up through a fading strip, over
// and over, every ten seconds, until the window closes. Only clicks that reach the window itself
// count (not those on the footer). Message thread only.
class AboutWindow : public juce::DocumentWindow {
public:
    // Emits animationStopped when the animator it listens to reports a change and animates
    // nothing any more.
    class EasterEggAnimationListener : public juce::ChangeListener {
    public:
        Signal<void()> animationStopped;
        void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    };

    AboutWindow(int centreX, int centreY, Resources& resources, Signal<void()>& licensingRequested);
    ~AboutWindow() override;

    // Starts (or starts again) the credits, from a name picked at random.
    void easterEgg();
    // The five places to click, in order, in window coordinates.
    static const std::array<juce::Rectangle<int>, 5>& clickTargets();
    // The names of the credits, in their stored order.
    static juce::StringArray creditNames();

    void closeButtonPressed() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    juce::ImageComponent splash;
    SettingsFooter footer;
    int clickProgress = 0;
    juce::Label teamLabel;
    juce::Component creditsViewport;
    juce::Label creditsLabel;
    juce::DrawableRectangle creditsFade;
    juce::ComponentAnimator animator;
    EasterEggAnimationListener animationListener;

private:
    void scrollCredits();

    ScopedConnection repeat_;
};

} // namespace qoru::vael::ui
