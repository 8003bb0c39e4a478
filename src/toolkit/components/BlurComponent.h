// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// The overlay that dims the main window while a modal dialog is up and holds the dialog, at its
// own size, in its centre (optionally over a drop shadow). The root component owns one; the
// dialog manager shows and hides it around every modal dialog.
//
// Showing fades it in over 200 ms and hiding fades it out; while it shows, showing another
// dialog swaps the content without a fade. isShowing() reports the request at once, whatever the
// animation is doing. Message thread only.
class BlurComponent : public TalsenComponent {
public:
    BlurComponent();
    ~BlurComponent() override;

    // Shows (show true) or hides the overlay; `owner` is not consulted. Showing holds `modal`
    // (when not empty) as a visible centred child and sets the drop-shadow flag; hiding with a
    // component other than the held one makes that the held one (the old one leaves the overlay).
    // A component shown earlier leaves the overlay at the next showing.
    void show(juce::Component* owner, std::shared_ptr<juce::Component> modal, bool show, bool dropShadow);
    bool isShowing() const { return showing_; }

    // The held component at its own size in the middle (halves rounded down).
    void centerModalComponent();
    // Makes the held component leave its modal state with the result 0.
    void modalComponentExitModalState();

    // The dim colour over everything, and the drop shadow under the held component when asked for.
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void hold(std::shared_ptr<juce::Component> modal);
    void release();

    bool showing_ = false;
    std::shared_ptr<juce::Component> modal_;
    bool dropShadow_ = false;
};

} // namespace qoru::vael::ui
