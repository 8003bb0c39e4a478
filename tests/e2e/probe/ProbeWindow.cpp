// SPDX-License-Identifier: GPL-3.0-or-later
// A small JUCE window that proves the end-to-end driver and shows how a program is built on the
// simulated rig: main() starts the rig before the application, the rig's USB event source is watched
// on the message thread, and a button drives the simulated amplifier through the real link over the
// in-process HID bus. Every control reports what a user did to it as one line on stdout and shows it
// on screen, so a test can wait for either.
//
// Layout of its content (pixels from the window's top-left corner; the window has no title bar of its
// own, since the test's X server has no window manager):
//   button "Press"     ( 20,  20, 120, 40)  a click prints "clicked <n>", the label reads "Pressed <n>"
//                                           and the swatch turns from red to green
//   swatch             (160,  20, 100, 40)
//   label              (280,  20, 180, 40)
//   text field         ( 20,  80, 300, 30)  Return prints "typed <text>"
//   USB label          (340,  80, 130, 30)  "USB: <n>"; each change prints "usb <n> attached"
//   slider 0 to 1      ( 20, 130, 300, 30)  the end of a drag prints "dragged <value, 2 decimals>"
//   button "Sync"      (340, 130, 120, 30)  runs the synchronisation with the first amplifier attached
//                                           and prints "synced <acknowledged>/<sent>"
//   double-click pad   ( 20, 180, 140, 60)  a double-click prints "double-clicked" and turns it blue
// "ready" is printed once the window shows.
#include "amp/LinkDriver.h"
#include "base/MakerVendorId.h"
#include "hid/SimHidRegistry.h"
#include "platform/UsbHotplugMonitor.h"
#include "rig/SimulatedRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

qoru::sim::SimulatedRig* theRig = nullptr;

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
        : monitor_(theRig->usbEventSource(), qoru::maker_vendor_id(),
            [this](const qoru::platform::UsbEvent& event) { usbChanged(event); })
    {
        button_.setButtonText("Press");
        button_.onClick = [this] {
            ++clicks_;
            label_.setText("Pressed " + juce::String(clicks_), juce::dontSendNotification);
            swatch_.setColour(green);
            say("clicked " + juce::String(clicks_));
        };
        label_.setText("Not pressed", juce::dontSendNotification);
        usb_.setText("USB: 0", juce::dontSendNotification);
        text_.onReturnKey = [this] { say("typed " + text_.getText()); };
        slider_.setSliderStyle(juce::Slider::LinearHorizontal);
        slider_.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider_.setRange(0.0, 1.0);
        slider_.setValue(0.0, juce::dontSendNotification);
        slider_.onDragEnd = [this] { say("dragged " + juce::String(slider_.getValue(), 2)); };
        sync_.setButtonText("Sync");
        sync_.onClick = [this] { synchronise(); };
        for (juce::Component* child : std::initializer_list<juce::Component*> {
                 &button_, &swatch_, &label_, &text_, &usb_, &slider_, &sync_, &pad_ })
            addAndMakeVisible(child);
        setSize(480, 260);

        // USB arrivals and removals reach the message thread through the source's descriptor, as the
        // system's would; the devices already attached are reported once the loop runs.
        juce::LinuxEventLoop::registerFdCallback(monitor_.fd(), [this](int) { monitor_.dispatch(); });
        juce::MessageManager::callAsync([safe = juce::Component::SafePointer<ProbeContent>(this)] {
            if (safe != nullptr)
                safe->monitor_.reportAttached();
        });
    }

    ~ProbeContent() override
    {
        juce::LinuxEventLoop::unregisterFdCallback(monitor_.fd());
        if (worker_.joinable())
            worker_.join();
    }

    void resized() override
    {
        button_.setBounds(20, 20, 120, 40);
        swatch_.setBounds(160, 20, 100, 40);
        label_.setBounds(280, 20, 180, 40);
        text_.setBounds(20, 80, 300, 30);
        usb_.setBounds(340, 80, 130, 30);
        slider_.setBounds(20, 130, 300, 30);
        sync_.setBounds(340, 130, 120, 30);
        pad_.setBounds(20, 180, 140, 60);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff202428)); }

private:
    void usbChanged(const qoru::platform::UsbEvent& event)
    {
        attached_ += event.kind == qoru::platform::UsbEvent::Kind::added ? 1 : -1;
        usb_.setText("USB: " + juce::String(attached_), juce::dontSendNotification);
        say("usb " + juce::String(attached_) + " attached");
    }

    // The real link and translator against the first amplifier on the bus, off the message thread.
    void synchronise()
    {
        if (busy_.exchange(true))
            return;
        if (worker_.joinable())
            worker_.join();
        worker_ = std::thread([safe = juce::Component::SafePointer<ProbeContent>(this)] {
            int sent = 0;
            int acknowledged = 0;
            const auto devices = qoru::sim::SimHidRegistry::instance().devices();
            qoru::sim::LinkDriver link;
            if (!devices.empty() && link.open(devices.front()->info().productId)) {
                for (const auto& event : qoru::sim::LinkDriver::synchronisation()) {
                    ++sent;
                    acknowledged += link.exchange(*event).acknowledged ? 1 : 0;
                }
                link.close();
            }
            juce::MessageManager::callAsync([safe, sent, acknowledged] {
                say("synced " + juce::String(acknowledged) + "/" + juce::String(sent));
                if (safe != nullptr)
                    safe->busy_ = false;
            });
        });
    }

    qoru::platform::UsbHotplugMonitor monitor_;
    juce::TextButton button_;
    Swatch swatch_;
    juce::Label label_;
    juce::TextEditor text_;
    juce::Label usb_;
    juce::Slider slider_;
    juce::TextButton sync_;
    DoubleClickPad pad_;
    int clicks_ = 0;
    int attached_ = 0;
    std::atomic<bool> busy_ { false };
    std::thread worker_;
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

juce::JUCEApplicationBase* createProbe()
{
    return new ProbeApplication();
}

} // namespace

int main(int argc, char** argv)
{
    // The rig first, before JUCE or any other thread: it takes its options out of argv and sets the
    // environment every later thread and child reads. It outlives the application.
    qoru::sim::SimulatedRig rig(argc, argv);
    if (!rig.start())
        return 2;
    theRig = &rig;
    juce::JUCEApplicationBase::createInstance = &createProbe;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
