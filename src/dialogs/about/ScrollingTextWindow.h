// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/lookandfeel/VaelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// A window of its own showing a title and a long text in a scrolling view: the end-user agreement
// on the first run, with "I Agree" (result 1, also Return) and "I Disagree" (result 0, also
// Escape), and the licensing text without buttons (Escape closes it, result 0). 600 x 600 on the
// desktop, centred on the point given, with the native title bar and only a close button (result
// 0). The caller makes it visible and enters its modal state.
//
// The text view is as tall as the text needs at its width, so the text begins at the top of the
// view and nothing is cut; `textHeight` is used only for an empty text. Message thread only.
class ScrollingTextWindow : public juce::DocumentWindow {
public:
    ScrollingTextWindow(
        int centreX, int centreY, std::string title, std::string text, int textHeight, bool showButtons);
    ~ScrollingTextWindow() override;

    // The height the text label needs to show `text` whole at `width`.
    static int textHeightFor(const juce::Label& label, int width);

    void closeButtonPressed() override;
    bool keyPressed(const juce::KeyPress& key) override;

    juce::Label titleLabel;
    juce::Viewport viewport;
    juce::Label textLabel;
    juce::TextButton agreeButton;
    juce::TextButton disagreeButton;
    VaelLookAndFeel lookAndFeel;

private:
    bool showButtons_;
};

} // namespace qoru::vael::ui
