// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/InfoView.h"

#include "assets/Resources.h"
#include "toolkit/analytics/TrackingHook.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Nav.h"

#include <memory>

namespace qoru::vael::ui {

namespace {

// Runs a fold-out help panel by polling the mouse while it is open. Pointer events from the
// watched window, or a change of `open`, reach followPointer, which starts or stops the timer;
// each tick looks for the component to describe and copies its texts into the header and message.
// `shown_` remembers that component between ticks, both to skip unchanged texts and to narrow the
// next search. The window listener moves with the panel from window to window and must come off
// before the panel is destroyed.
constexpr int tickMilliseconds = 123;
constexpr int headerHeight = 44;

// Whether the pointer is over a window of the application.
bool pointer_over_a_window()
{
    auto& desktop = juce::Desktop::getInstance();
    return desktop.findComponentAt(juce::Desktop::getMousePosition()) != nullptr;
}

// A component with only one of the two properties does not count, so the search goes on to what
// lies behind it or to its parent.
bool has_info(const juce::Component& component)
{
    const juce::NamedValueSet& properties = component.getProperties();
    return properties.contains(spec::info::message_property)
        && properties.contains(spec::info::title_property);
}

} // namespace

InfoView::InfoView(const Resources& resources)
    : canHover_(juce::Desktop::getInstance().getMainMouseSource().canHover())
{
    // Top, left, bottom, right: strips 2 thick along the top and right edges only.
    border.set({ 2, 0, 0, 2 });
    borderColour.set(spec::global::border_stroke_color);
    background.set(spec::global::dialog_background_color);

    header_.setImageSize(24, 24);
    const std::unique_ptr<juce::Drawable> icon = resources.getDrawableForKey("iconinfo");
    header_.setImages(icon.get());
    header_.setColour(juce::DrawableButton::backgroundColourId, spec::global::dialog_header_color);
    header_.setColour(juce::DrawableButton::textColourId, spec::global::unselected_font_color);
    header_.setColour(VaelLookAndFeel::buttonBorderColourId, spec::global::border_stroke_color);
    header_.setButtonFont(spec::nav::info_view_font());
    header_.onClick = [this] { open.set(!open.value()); };
    addAndMakeVisible(header_);

    arrowUp_.drawable(resources.getDrawableForKey("iconarrowup"));
    arrowDown_.drawable(resources.getDrawableForKey("iconarrowdown"));
    for (DrawableComponent* arrow : { &arrowUp_, &arrowDown_ }) {
        // The arrows lie over the header button, so clicks must pass through them to toggle the
        // panel.
        arrow->setInterceptsMouseClicks(false, false);
        addChildComponent(*arrow);
    }
    // Members of this component only: nothing to disconnect.
    auto showArrows = [this](const bool& isOpen) {
        arrowUp_.setVisible(!isOpen);
        arrowDown_.setVisible(isOpen);
    };
    showArrows(open.value());
    open.connect(showArrows);
    open.connect([](const bool& isOpen) { TrackingHook::track(isOpen ? openedEvent : closedEvent); });
    open.connect([this](const bool& isOpen) {
        // Folding restores the defaults here because followPointer then stops the timer, and no
        // later tick would do it.
        if (!isOpen)
            showDefaults();
        followPointer();
    });

    showDefaults();
    addAndMakeVisible(message_);
}

InfoView::~InfoView()
{
    stopTimer();
    // The window can outlive the panel and holds a raw pointer to `pointerWatch_`, so the listener
    // has to be taken off here.
    watchWindow(nullptr);
}

void InfoView::parentHierarchyChanged()
{
    TalsenComponent::parentHierarchyChanged();
    juce::Component* window = getTopLevelComponent();
    // A panel without a parent is its own top-level component; that counts as having no window to
    // watch.
    watchWindow(window != this ? window : nullptr);
    followPointer();
}

void InfoView::watchWindow(juce::Component* window)
{
    if (watched_.getComponent() == window)
        return;
    // Null when the previous window has already been deleted, which leaves nothing to unregister
    // from.
    if (auto* previous = watched_.getComponent())
        previous->removeMouseListener(&pointerWatch_);
    watched_ = window;
    if (window != nullptr)
        window->addMouseListener(&pointerWatch_, true);
}

void InfoView::followPointer()
{
    if (canHover_ && open.value() && isShowing() && pointer_over_a_window()) {
        // Starting a running timer again resets its countdown, so mouse moves arriving less than
        // 123 ms apart would keep postponing the tick.
        if (!isTimerRunning())
            startTimer(tickMilliseconds);
    } else {
        stopTimer();
    }
}

void InfoView::setText(const std::string& text)
{
    juce::AttributedString string;
    string.append(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())),
        spec::nav::info_view_font().withExtraKerningFactor(-0.01f), spec::global::unselected_font_color);
    string.setJustification(juce::Justification::topLeft);
    string.setWordWrap(juce::AttributedString::byWord);
    message_.setText(std::move(string));
}

juce::Component* InfoView::findComponentWithInfoAt(juce::Component* parent, juce::Point<int> point)
{
    if (parent == nullptr)
        return nullptr;
    // Children are stored back to front, so counting down tries the front-most first.
    for (int i = parent->getNumChildComponents(); --i >= 0;) {
        juce::Component* child = parent->getChildComponent(i);
        if (!child->isShowing())
            continue;
        const juce::Point<int> inChild = child->getLocalPoint(parent, point);
        if (!child->getLocalBounds().contains(inChild))
            continue;
        // A child under the point that yields nothing does not end the loop: siblings behind it
        // still get their turn, so a plain overlay does not hide their help.
        if (juce::Component* found = findComponentWithInfoAt(child, inChild))
            return found;
    }
    return has_info(*parent) ? parent : nullptr;
}

void InfoView::resized()
{
    TalsenComponent::resized();
    header_.setBounds(0, 0, getWidth(), headerHeight);
    // 10 + 24 + 10 centres the arrows in the header's 44; both share one place, as just one is
    // visible at a time.
    arrowUp_.setBounds(387, 10, 24, 24);
    arrowDown_.setBounds(387, 10, 24, 24);
    message_.setBounds(20, 64, getWidth() - 40, 100);
}

void InfoView::timerCallback()
{
    if (!open.value()) {
        stopTimer();
        showDefaults();
        return;
    }
    const juce::Point<int> mouse = juce::Desktop::getMousePosition();
    // This tick still follows the pointer out of the windows; the next one would find nothing new.
    if (juce::Desktop::getInstance().findComponentAt(mouse) == nullptr)
        stopTimer();
    // Over the panel itself the defaults apply; this also clears `shown_`, so the first tick after
    // leaving searches all windows.
    if (getScreenBounds().contains(mouse)) {
        showDefaults();
        return;
    }

    juce::Component* found = nullptr;
    juce::Component* shown = shown_.getComponent();
    juce::Component* parent = shown != nullptr ? shown->getParentComponent() : nullptr;
    // The narrow search needs a previous component that still shows and whose parent is not itself
    // a window; a hidden, deleted or detached one falls back to the full search.
    if (shown != nullptr && shown->isShowing() && parent != nullptr && parent->isShowing()
        && parent->getParentComponent() != nullptr
        && parent->getLocalBounds().contains(parent->getLocalPoint(nullptr, mouse))) {
        // Still inside the shown component's parent: search only there.
        found = findComponentWithInfoAt(parent, parent->getLocalPoint(nullptr, mouse));
    } else {
        juce::Desktop& desktop = juce::Desktop::getInstance();
        // Desktop windows are also ordered back to front. A window under the pointer without any
        // match does not stop the search.
        for (int i = desktop.getNumComponents(); --i >= 0 && found == nullptr;) {
            juce::Component* window = desktop.getComponent(i);
            const juce::Point<int> inWindow = window->getLocalPoint(nullptr, mouse);
            if (window->isShowing() && window->getLocalBounds().contains(inWindow))
                found = findComponentWithInfoAt(window, inWindow);
        }
    }

    if (found == shown)
        return;
    // When the narrow search found nothing this stores null, so the next tick widens to all
    // windows.
    shown_ = found;
    if (found == nullptr || !has_info(*found)) {
        showDefaults();
        return;
    }
    header_.setButtonText(found->getProperties()[spec::info::title_property].toString());
    setText(found->getProperties()[spec::info::message_property].toString().toStdString());
}

void InfoView::showDefaults()
{
    // Forgetting the component makes a return to it count as a change; otherwise timerCallback
    // would see the same one again and leave the defaults standing.
    shown_ = nullptr;
    // Every tick of a folded panel lands here: leave texts that are already the defaults alone.
    if (title() == spec::info::default_title && description() == spec::info::default_info)
        return;
    header_.setButtonText(spec::info::default_title);
    setText(spec::info::default_info);
}

} // namespace qoru::vael::ui
