// SPDX-License-Identifier: GPL-3.0-or-later
// vael-bare-window: a window of the framework and nothing else, of the editor's size, with the
// framework's look and the same JUCE build as the editor. What the framework itself costs at rest
// (its repaint timer, its message loop), measured beside the editor by the editor benchmark.
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

class BareWindow final : public juce::DocumentWindow {
public:
    BareWindow()
        : juce::DocumentWindow("Bare window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar(true);
        setResizable(true, true);
        centreWithSize(1440, 880);
        setVisible(true);
    }
    void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
};

class BareApplication final : public juce::JUCEApplication {
public:
    const juce::String getApplicationName() override { return "vael-bare-window"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override { window_ = std::make_unique<BareWindow>(); }
    void shutdown() override { window_.reset(); }

private:
    std::unique_ptr<BareWindow> window_;
};

} // namespace

START_JUCE_APPLICATION(BareApplication)
