// SPDX-License-Identifier: GPL-3.0-or-later
// A small JUCE window that proves the end-to-end driver: every control reports what a user did to it
// as one line on stdout and shows it on screen, so a test can wait for either.
//
// Layout of its content (pixels from the window's top-left corner; the window has no title bar of its
// own, since the test's X server has no window manager):
//   button "Press"         ( 20,  20, 120, 40)  a click prints "clicked <n>", the label reads "Pressed <n>"
//                                               and the swatch turns from red to green
//   swatch                 (160,  20, 100, 40)
//   label                  (280,  20, 180, 40)
//   text field             ( 20,  80, 300, 30)  Return prints "typed <text>"
//   slider 0 to 1          ( 20, 130, 300, 30)  the end of a drag prints "dragged <value, 2 decimals>"
//   double-click pad       ( 20, 180, 140, 60)  a double-click prints "double-clicked" and turns it blue
// "ready" is printed once the window shows.
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace {

void say(const juce::String& line)
{
    std::cout << line.toStdString() << std::endl;
}

const juce::Colour red { 0xffd02020 };
const juce::Colour green { 0xff20b040 };
const juce::Colour blue { 0xff2050d0 };
const juce::Colour grey { 0xff505050 };

class Swatch : public juce::Component {
public:
    void setColour(juce::Colour colour)
    {
        colour_ = colour;
        repaint();
    }
    void paint(juce::Graphics& g) override { g.fillAll(colour_); }

private:
    juce::Colour colour_ = red;
};

class DoubleClickPad : public juce::Component {
public:
    void paint(juce::Graphics& g) override
    {
        g.fillAll(hit_ ? blue : grey);
        g.setColour(juce::Colours::white);
        g.drawText("double-click", getLocalBounds(), juce::Justification::centred);
    }
    void mouseDoubleClick(const juce::MouseEvent&) override
    {
        hit_ = true;
        repaint();
        say("double-clicked");
    }

private:
    bool hit_ = false;
};

class ProbeContent : public juce::Component {
public:
    ProbeContent()
    {
        button_.setButtonText("Press");
        button_.onClick = [this] {
            ++clicks_;
            label_.setText("Pressed " + juce::String(clicks_), juce::dontSendNotification);
            swatch_.setColour(green);
            say("clicked " + juce::String(clicks_));
        };
        label_.setText("Not pressed", juce::dontSendNotification);
        text_.onReturnKey = [this] { say("typed " + text_.getText()); };
        slider_.setSliderStyle(juce::Slider::LinearHorizontal);
        slider_.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider_.setRange(0.0, 1.0);
        slider_.setValue(0.0, juce::dontSendNotification);
        slider_.onDragEnd = [this] { say("dragged " + juce::String(slider_.getValue(), 2)); };
        for (juce::Component* child :
            std::initializer_list<juce::Component*> { &button_, &swatch_, &label_, &text_, &slider_, &pad_ })
            addAndMakeVisible(child);
        setSize(480, 260);
    }

    void resized() override
    {
        button_.setBounds(20, 20, 120, 40);
        swatch_.setBounds(160, 20, 100, 40);
        label_.setBounds(280, 20, 180, 40);
        text_.setBounds(20, 80, 300, 30);
        slider_.setBounds(20, 130, 300, 30);
        pad_.setBounds(20, 180, 140, 60);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff202428)); }

private:
    juce::TextButton button_;
    Swatch swatch_;
    juce::Label label_;
    juce::TextEditor text_;
    juce::Slider slider_;
    DoubleClickPad pad_;
    int clicks_ = 0;
};

class ProbeWindow : public juce::DocumentWindow {
public:
    ProbeWindow()
        : juce::DocumentWindow("Vael E2E Probe", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(new ProbeContent(), true);
        setTopLeftPosition(40, 40);
        setVisible(true);
    }
    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

class ProbeApplication : public juce::JUCEApplication {
public:
    const juce::String getApplicationName() override { return "Vael E2E Probe"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        window_ = std::make_unique<ProbeWindow>();
        juce::MessageManager::callAsync([] { say("ready"); });
    }
    void shutdown() override { window_.reset(); }

private:
    std::unique_ptr<ProbeWindow> window_;
};

} // namespace

START_JUCE_APPLICATION(ProbeApplication)
