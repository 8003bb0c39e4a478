// SPDX-License-Identifier: GPL-3.0-or-later
// The base component (background, border, bordered child), the gestures fed with framework mouse
// events, the interceptor, the swappable panel and the text of a reported failure.
#include "toolkit/components/ExceptionMessage.h"
#include "toolkit/components/InterceptorComponent.h"
#include "toolkit/components/SwappableComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/mouse/ClickGesture.h"
#include "toolkit/mouse/ContextMenuGesture.h"
#include "toolkit/mouse/RawMouseEvents.h"
#include "toolkit/property/Bind.h"
#include "toolkit/property/TemporaryBinding.h"
#include "toolkit/style/Global.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;

// A framework mouse event on `component` at `position`, of the press that began at `pressedAt`.
juce::MouseEvent mouseEvent(
    juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods, juce::Time pressedAt)
{
    // JUCE takes positions as floats relative to the component, so a whole-pixel test position
    // such as { 5, 5 } is converted once and used both as the current position and as the press
    // position.
    const juce::Point<float> at = position.toFloat();
    // The five zeros are pressure, orientation, rotation and the two tilts. The event time and the
    // press time are both `pressedAt`, so a press and a release built with the same time count as
    // one press. The press position always equals the current one, so an event never reports a
    // drag distance, even when the release is elsewhere.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, &component, &component, pressedAt, at, pressedAt, 1, false);
}

const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

// The rectangles a picture of `component` covers with opaque paint, as a set of pixels compared
// against the expected rectangles.
std::vector<std::string> paintedPixelsOutside(
    juce::Component& component, const std::vector<juce::Rectangle<int>>& expected)
{
    // The image starts cleared to transparent, so a pixel becomes opaque only by being painted.
    // The software image type keeps the pixels in plain memory, whatever the platform's native
    // image type is.
    juce::Image image(
        juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    {
        // The graphics context lives in its own block so that it is finished before the pixels are
        // read back below.
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
    }
    std::vector<std::string> wrong;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            // Only full opacity counts as painted; a half-transparent pixel is reported as missing
            // where a rectangle expects it, and passes as unpainted elsewhere.
            const bool painted = image.getPixelAt(x, y).getAlpha() == 255;
            bool inside = false;
            // A pixel is expected when at least one rectangle holds it. The right and bottom edges
            // are exclusive: { 95, 0, 5, 62 } covers x 95 to 99. With an empty list every opaque
            // pixel is wrong.
            for (const auto& r : expected)
                inside = inside || r.contains(x, y);
            // Differences count in both directions, so paint outside the rectangles fails as
            // surely as a gap within them.
            if (painted != inside)
                wrong.push_back(
                    std::to_string(x) + "," + std::to_string(y) + (painted ? " painted" : " missing"));
        }
    return wrong;
}

// One border and the rectangles it must paint on a component of 100 x 62. The strips hold only for
// that size, which the test body sets.
struct BorderCase {
    std::string name;
    juce::BorderSize<int> border;
    std::vector<juce::Rectangle<int>> strips;
};

class BorderStrips : public ::testing::TestWithParam<BorderCase> { };

TEST_P(BorderStrips, PaintLeftAndRightFullHeightAndTopAndBottomBetween)
{
    TalsenComponent component;
    component.setSize(100, 62);
    // The background stays transparent, so the opaque pixels can only come from the border, whose
    // colour has to be opaque for the pixel check to see it.
    component.borderColour.set(juce::Colours::red);
    component.border.set(GetParam().border);
    const std::vector<std::string> wrong = paintedPixelsOutside(component, GetParam().strips);
    // The streamed message is evaluated only when the expectation fails, so `front()` is never
    // called on an empty list.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels wrong, first " << wrong.front();
}

// BorderSize is ordered top, left, bottom, right. For { 2, 3, 4, 5 } the right strip starts at 100
// - 5 = 95, the bottom one at 62 - 4 = 58, and the top and bottom strips are 100 - 3 - 5 = 92
// wide, so no corner is painted twice.
INSTANTIATE_TEST_SUITE_P(TalsenComponent, BorderStrips,
    ::testing::Values(BorderCase { "None", { 0, 0, 0, 0 }, {} },
        BorderCase { "TopLine", { 1, 0, 0, 0 }, { { 0, 0, 100, 1 } } },
        BorderCase { "AllFourSides", { 2, 3, 4, 5 },
            { { 0, 0, 3, 62 }, { 3, 0, 92, 2 }, { 95, 0, 5, 62 }, { 3, 58, 92, 4 } } }),
    [](const auto& p) { return p.param.name; });

TEST(TalsenComponent, StartsTransparentWithThePanelBorderColourAndFillsItsBackground)
{
    TalsenComponent component;
    // A default juce::Colour is transparent black, so a component that nobody configured paints no
    // background.
    EXPECT_EQ(component.background.value(), juce::Colour());
    EXPECT_EQ(component.borderColour.value(), spec::global::border_stroke_color);
    EXPECT_EQ(component.border.value(), juce::BorderSize<int>());
    component.setSize(10, 10);
    component.background.set(juce::Colours::blue);
    EXPECT_TRUE(paintedPixelsOutside(component, { { 0, 0, 10, 10 } }).empty());
}

TEST(TalsenComponent, BorderedChildFollowsTheBorderAndIsForgottenWhenItDies)
{
    TalsenComponent component;
    component.setSize(100, 62);
    auto child = std::make_unique<juce::Component>();
    component.setBorderedChild(child.get());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getParentComponent(), &component);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>()); // laid out from the next layout on

    // Changing the border alone lays the child out again: it moves to left 3, top 2 and measures
    // 100 - 3 - 5 = 92 by 62 - 2 - 4 = 56. The later resize to 50 x 40 gives 42 x 34 in the same
    // way.
    component.border.set({ 2, 3, 4, 5 });
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(3, 2, 92, 56));
    component.setSize(50, 40);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(3, 2, 42, 34));

    juce::Component second;
    component.setBorderedChild(&second);
    // Setting a bordered child does not place it, so the layout is run by hand; the size is
    // unchanged and would not trigger one.
    component.resized();
    EXPECT_EQ(child->getParentComponent(), &component); // stays a child, no longer laid out
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(3, 2, 42, 34));
    EXPECT_EQ(second.getBounds(), juce::Rectangle<int>(3, 2, 42, 34));

    // The first child is made the bordered one again and then destroyed. The border change and the
    // resize that follow both run a layout, which must no longer reach the dead child. There is no
    // expectation here: the test passes by getting through these calls.
    component.setBorderedChild(child.get());
    child.reset();
    component.border.set({ 1, 1, 1, 1 });
    component.setSize(60, 60);
}

// One press and release with the number of clicks it must give. `releaseAt` is relative to the
// component that was pressed, which is the child when `onDisabledChild` is set.
struct ClickCase {
    std::string name;
    juce::ModifierKeys pressMods;
    juce::ModifierKeys releaseMods;
    juce::Point<int> releaseAt;
    bool onDisabledChild;
    bool cancelled;
    int clicks;
};

class ClickGestures : public ::testing::TestWithParam<ClickCase> { };

TEST_P(ClickGestures, CompleteAClickOnlyForAPlainLeftClickReleasedInside)
{
    TalsenComponent component;
    component.setSize(100, 62);
    juce::Component child;
    component.addAndMakeVisible(child);
    child.setBounds(10, 10, 40, 20);
    child.setEnabled(!GetParam().onDisabledChild);
    // The event names the child as its component, although it is handed to the parent's gesture.
    // The release at { 20, 10 } on the child is { 30, 20 } in the parent and thus inside both, so
    // only the disabled state can stop that click.
    juce::Component& pressed = GetParam().onDisabledChild ? child : static_cast<juce::Component&>(component);

    int clicks = 0;
    component.clicked().onClick.connect([&] { ++clicks; });
    // Press and release share this time, which is what makes them belong together; the test of
    // another press below uses differing times.
    const juce::Time at = juce::Time(1'000'000);
    component.clicked().mouseDown(mouseEvent(pressed, { 5, 5 }, GetParam().pressMods, at));
    if (GetParam().cancelled)
        component.clicked().cancel();
    component.clicked().mouseUp(mouseEvent(pressed, GetParam().releaseAt, GetParam().releaseMods, at));
    EXPECT_EQ(clicks, GetParam().clicks);
}

const juce::ModifierKeys shiftLeft { juce::ModifierKeys::leftButtonModifier
    | juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier
    | juce::ModifierKeys::ctrlModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

// Modifiers matter at both ends: "ShiftAddedBeforeRelease" starts as a plain left press and still
// gives no click. "ReleasedOutside" lets go at x 120 of a component 100 wide.
INSTANTIATE_TEST_SUITE_P(ClickGesture, ClickGestures,
    ::testing::Values(ClickCase { "Left", left, left, { 20, 20 }, false, false, 1 },
        ClickCase { "ShiftLeft", shiftLeft, shiftLeft, { 20, 20 }, false, false, 0 },
        ClickCase { "CtrlLeft", ctrlLeft, ctrlLeft, { 20, 20 }, false, false, 0 },
        ClickCase { "ShiftAddedBeforeRelease", left, shiftLeft, { 20, 20 }, false, false, 0 },
        ClickCase { "Right", right, right, { 20, 20 }, false, false, 0 },
        ClickCase { "ReleasedOutside", left, left, { 120, 20 }, false, false, 0 },
        ClickCase { "OnADisabledChild", left, left, { 20, 10 }, true, false, 0 },
        ClickCase { "Cancelled", left, left, { 20, 20 }, false, true, 0 }),
    [](const auto& p) { return p.param.name; });

TEST(ClickGesture, AReleaseOfAnotherPressLeavesThePendingPress)
{
    juce::Component component;
    component.setSize(40, 40);
    ClickGesture gesture;
    int clicks = 0;
    gesture.onClick.connect([&] { ++clicks; });
    // The press carries time 2000. The release with time 1000 belongs to another press and neither
    // clicks nor clears the pending one, so the next release with 2000 clicks. The last release
    // finds nothing pending, which keeps the count at 1.
    gesture.mouseDown(mouseEvent(component, { 5, 5 }, left, juce::Time(2000)));
    gesture.mouseUp(mouseEvent(component, { 5, 5 }, left, juce::Time(1000)));
    EXPECT_EQ(clicks, 0);
    gesture.mouseUp(mouseEvent(component, { 5, 5 }, left, juce::Time(2000)));
    gesture.mouseUp(mouseEvent(component, { 5, 5 }, left, juce::Time(2000)));
    EXPECT_EQ(clicks, 1);
}

TEST(MouseGestures, ContextMenuForRightOrCtrlPressesInScreenCoordinatesAndRawPressesAndReleases)
{
    juce::Component parent;
    // The parent is not on the desktop, so its own position serves as its screen position. The
    // child's origin is then at 100 + 10, 200 + 20, and the press at { 5, 6 } is asked for at {
    // 115, 226 }.
    parent.setBounds(100, 200, 300, 300);
    juce::Component child;
    parent.addAndMakeVisible(child);
    child.setBounds(10, 20, 50, 50);

    ContextMenuGesture menu;
    std::vector<juce::Point<int>> asked;
    menu.onContextMenu.connect([&](juce::Point<int> at) { asked.push_back(at); });
    menu.mouseDown(mouseEvent(child, { 5, 6 }, right, juce::Time(1)));
    menu.mouseDown(mouseEvent(child, { 1, 2 }, ctrlLeft, juce::Time(2)));
    // Shift with the left button asks for no menu, so the list below holds two points after three
    // presses.
    menu.mouseDown(mouseEvent(child, { 1, 2 }, shiftLeft, juce::Time(3)));
    EXPECT_EQ(asked, (std::vector<juce::Point<int>> { { 115, 226 }, { 111, 222 } }));

    RawMouseEvents raw;
    std::string trace;
    raw.onMouseDown.connect([&] { trace += "down "; });
    raw.onMouseUp.connect([&] { trace += "up "; });
    // A right press followed by a shifted left release: the raw events apply no filter to button
    // or modifiers.
    raw.mouseDown(mouseEvent(child, { 1, 1 }, right, juce::Time(4)));
    raw.mouseUp(mouseEvent(child, { 1, 1 }, shiftLeft, juce::Time(4)));
    EXPECT_EQ(trace, "down up ");
}

TEST(InterceptorComponent, HandsItsOwnPressesAndReleasesToTheCallbacksWhenSet)
{
    InterceptorComponent interceptor;
    interceptor.setSize(20, 20);
    // No callback is set yet, and this press must simply do nothing; calling an empty
    // std::function would throw.
    interceptor.mouseDown(mouseEvent(interceptor, { 1, 1 }, left, juce::Time(1)));
    std::string trace;
    interceptor.onMouseDown = [&](const juce::MouseEvent& e) { trace += "down" + std::to_string(e.x) + " "; };
    interceptor.onMouseUp = [&](const juce::MouseEvent& e) { trace += "up" + std::to_string(e.x); };
    interceptor.mouseDown(mouseEvent(interceptor, { 3, 1 }, left, juce::Time(2)));
    interceptor.mouseUp(mouseEvent(interceptor, { 4, 1 }, left, juce::Time(2)));
    EXPECT_EQ(trace, "down3 up4");
}

struct NotAStandardException { };
struct NamedFailure : std::exception {
    const char* what() const noexcept override { return "Amplifier busy"; }
};

// The exception is made by a function when the test runs, so the table holds no exception objects.
// A null exception pointer is a valid input and gives an empty text.
struct MessageCase {
    std::string name;
    std::function<std::exception_ptr()> error;
    std::string text;
};

class ExceptionMessages : public ::testing::TestWithParam<MessageCase> { };

TEST_P(ExceptionMessages, GiveTheTextShownToTheUser)
{
    EXPECT_EQ(get_exception_message(GetParam().error()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ExceptionMessage, ExceptionMessages,
    ::testing::Values(MessageCase { "Null", [] { return std::exception_ptr(); }, "" },
        MessageCase { "RuntimeError",
            [] { return std::make_exception_ptr(std::runtime_error("No amplifier connected")); },
            "No amplifier connected" },
        MessageCase { "DerivedFromStdException", [] { return std::make_exception_ptr(NamedFailure {}); },
            "Amplifier busy" },
        // Not a std::exception: still a text, and nothing is thrown at the caller.
        MessageCase { "Integer", [] { return std::make_exception_ptr(42); }, unknownExceptionMessage },
        MessageCase { "OtherClass", [] { return std::make_exception_ptr(NotAStandardException {}); },
            unknownExceptionMessage }),
    [](const auto& p) { return p.param.name; });

// `presets` is never registered with the panel, which makes it the key without a child.
enum class Page { general, presets, backup };

TEST(SwappableComponent, ShowsOnlyTheChildOfTheCurrentKey)
{
    SwappableComponent<Page> panel;
    panel.setSize(300, 200);
    juce::Component general;
    juce::Component backup;
    general.setVisible(true);
    backup.setVisible(true); // made visible by its owner: still hidden until its key is current

    // The panel's key has not been set yet, so this also pins the starting key to the first
    // enumerator. A child gets the panel's bounds as soon as it is added, without waiting for a
    // resize.
    panel.addComponent(Page::general, &general);
    EXPECT_TRUE(general.isVisible());
    EXPECT_EQ(general.getBounds(), panel.getLocalBounds());
    panel.addComponent(Page::backup, &backup);
    EXPECT_FALSE(backup.isVisible());

    panel.current.set(Page::backup);
    EXPECT_FALSE(general.isVisible());
    EXPECT_TRUE(backup.isVisible());

    panel.current.set(Page::presets); // nothing registered: nothing shown
    EXPECT_FALSE(general.isVisible());
    EXPECT_FALSE(backup.isVisible());
    panel.current.set(Page::backup);
    EXPECT_TRUE(backup.isVisible());

    panel.setSize(320, 240); // hidden children are resized too
    EXPECT_EQ(general.getBounds(), juce::Rectangle<int>(0, 0, 320, 240));
    EXPECT_EQ(backup.getBounds(), juce::Rectangle<int>(0, 0, 320, 240));
}

TEST(SwappableComponent, FollowsABoundPropertyAndKeepsTheFirstChildOfAKey)
{
    Property<bool> connected;
    SwappableComponent<bool> panel;
    panel.setSize(100, 100);
    juce::Component offline;
    juce::Component online;
    juce::Component another;
    panel.addComponent(false, &offline);
    panel.addComponent(true, &online);
    panel.addComponent(true, &another);
    // The binding is declared last and so destroyed first, while the property and the panel it
    // joins still exist.
    TemporaryBinding follow = bind(connected, panel.current);

    connected.set(true);
    EXPECT_TRUE(online.isVisible());
    EXPECT_FALSE(offline.isVisible());
    EXPECT_FALSE(another.isVisible());
    EXPECT_EQ(another.getParentComponent(), nullptr);

    {
        // This child dies at the end of the block. Had the panel kept it for `false`, the switch
        // to that key below would reach a destroyed component.
        juce::Component gone;
        panel.addComponent(false, &gone); // already registered: ignored
    }
    connected.set(false);
    EXPECT_TRUE(offline.isVisible());
}

} // namespace
