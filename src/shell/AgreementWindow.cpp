// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AgreementWindow.h"

#include "toolkit/spec/Legal.h"

namespace qoru::vael::ui {

namespace {

    // Builds the agreement window: a fixed-size content component with read-only text above two
    // buttons, inside a natively framed window that owns it. Each button hands its result to a
    // callback from the window, which ends the modal state with it; the close button ends it
    // directly with 0. Keyboard focus stays with the window, so that the two shortcuts decide what
    // a key does.
    constexpr int windowSize = 600;
    constexpr int margin = 16;
    constexpr int buttonWidth = 120;
    constexpr int buttonHeight = 30;

    class AgreementContent : public juce::Component {
    public:
        explicit AgreementContent(std::function<void(int)> answer)
        {
            text.setMultiLine(true, true);
            text.setReadOnly(true);
            text.setCaretVisible(false);
            text.setScrollbarsShown(true);
            text.setFont(juce::Font(15.0f));
            // The length is passed along, so the text need not end in a zero; `false` sends no
            // change notification.
            text.setText(juce::String::fromUTF8(spec::legal::eula.data(), static_cast<int>(spec::legal::eula.size())),
                false);
            text.setWantsKeyboardFocus(false);
            agree.setButtonText(spec::legal::agree_button_text);
            disagree.setButtonText(spec::legal::disagree_button_text);
            agree.onClick = [answer] { answer(agreementAccepted); };
            disagree.onClick = [answer] { answer(0); };
            // Return and Escape mean these two buttons wherever the focus is: a focused button would
            // take Return as a press of itself, so "I Disagree" could be pressed by Return.
            agree.setWantsKeyboardFocus(false);
            disagree.setWantsKeyboardFocus(false);
            agree.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
            disagree.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
            addAndMakeVisible(text);
            addAndMakeVisible(agree);
            addAndMakeVisible(disagree);
            setSize(windowSize, windowSize);
        }

        void resized() override
        {
            // The 600 by 600 area less its margins is 568 by 568. The button row takes 30 and the
            // gap 16, which leaves the text 522 high. From the right, "agree" spans x 464 to 584
            // and, after a gap of 8, "disagree" 336 to 456.
            auto area = getLocalBounds().reduced(margin);
            auto buttons = area.removeFromBottom(buttonHeight);
            area.removeFromBottom(margin);
            text.setBounds(area);
            agree.setBounds(buttons.removeFromRight(buttonWidth));
            buttons.removeFromRight(margin / 2);
            disagree.setBounds(buttons.removeFromRight(buttonWidth));
        }

        juce::TextEditor text;
        juce::TextButton agree;
        juce::TextButton disagree;
    };

    class AgreementWindow : public juce::DocumentWindow {
    public:
        AgreementWindow(int centreX, int centreY)
            : juce::DocumentWindow(spec::legal::eula_header,
                  juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                  juce::DocumentWindow::closeButton, true)
        {
            setUsingNativeTitleBar(true);
            // The window owns the content, so the captured `this` outlives the buttons that use
            // it. The last argument sizes the window to the content, which has to happen before
            // the next line reads its width and height.
            setContentOwned(new AgreementContent([this](int result) { exitModalState(result); }), true);
            // A window 600 wide centred on x 960 starts at 660.
            setBounds(centreX - getWidth() / 2, centreY - getHeight() / 2, getWidth(), getHeight());
            // No child accepts the focus, so the window takes it for the shortcuts to receive
            // their keys.
            setWantsKeyboardFocus(true);
        }

        void closeButtonPressed() override { exitModalState(0); }
    };

} // namespace

std::unique_ptr<juce::DocumentWindow> make_agreement_window(int centreX, int centreY)
{
    return std::make_unique<AgreementWindow>(centreX, centreY);
}

} // namespace qoru::vael::ui
