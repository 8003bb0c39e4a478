// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-based controls: the image-and-text button and the link, drawables rasterised at
// the display's scale, the image toggle on its value and the indicator light.
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/controls/ImageToggle.h"
#include "toolkit/controls/IndicatorLight.h"
#include "toolkit/controls/LinkButton.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"

#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::pixels_where;
using qoru::vael::ui::testing::run_until;

// A solid blue square drawable.
std::unique_ptr<juce::Drawable> blue_square()
{
    // Pure blue has no red in it, so the pixel tests can tell the icon from the red text.
    auto path = std::make_unique<juce::DrawablePath>();
    juce::Path square;
    square.addRectangle(0.0f, 0.0f, 24.0f, 24.0f);
    path->setPath(square);
    path->setFill(juce::Colours::blue);
    return path;
}

// Antialiased glyph edges are not exactly the text colour, hence loose limits instead of equality.
// The alpha test leaves out the unpainted background.
bool reddish(juce::Colour c)
{
    return c.getAlpha() > 0 && c.getRed() > 100 && c.getBlue() < 60;
}

// Red text, blue icon, no background: what is where shows in the pixels.
class Button : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.setDrawBackground(false);
        button.setColour(juce::DrawableButton::textColourId, juce::Colours::red);
        button.setButtonText("Rescan");
        button.setSize(200, 44);
    }
    DrawableButton button;
};

TEST_F(Button, PutsTheIconAtTheLeftAndTheTextBesideIt)
{
    const std::unique_ptr<juce::Drawable> icon = blue_square();
    button.setImages(icon.get());
    button.setImageSize(24, 24);
    // SetUp gave the button its size before the image size was known, and setting an equal size
    // again would trigger no layout, so the layout is run by hand.
    button.resized();
    // The icon is centred vertically: (44 - 24) / 2 = 10.
    EXPECT_EQ(button.getImageBounds(), juce::Rectangle<float>(10.0f, 10.0f, 24.0f, 24.0f));
    const juce::Image image = paint_component(button);
    const auto text = pixels_where(image, reddish);
    ASSERT_TRUE(text.has_value());
    // The icon ends at 10 + 24 = 34 and the text area starts 10 further on. The first glyph may
    // have a little space on its left, hence a range up to 50; text centred in the remaining width
    // would start well beyond it.
    EXPECT_GE(text->getX(), 44);
    EXPECT_LT(text->getX(), 50) << "centred-left";
    const auto iconPixels
        = pixels_where(image, [](juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 50; });
    ASSERT_TRUE(iconPixels.has_value());
    EXPECT_EQ(*iconPixels, juce::Rectangle<int>(10, 10, 24, 24));
}

TEST_F(Button, CentresTheTextWithoutAnIconAndDrawsNoTextWhenEmpty)
{
    const auto text = pixels_where(paint_component(button), reddish);
    ASSERT_TRUE(text.has_value());
    // The middle of the 200 wide button, with some play for the uneven space around the outer
    // glyphs.
    EXPECT_NEAR(text->getCentreX(), 100, 3);
    button.setButtonText({});
    EXPECT_FALSE(pixels_where(paint_component(button), reddish).has_value());
}

TEST_F(Button, DimsItsTextWhenDisabledAndContrastsItWhenDown)
{
    // With no background drawn, the highest alpha in the picture is the opacity of the text, taken
    // from pixels lying wholly inside a stroke.
    auto strongest = [](const juce::Image& image) {
        juce::uint8 alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = std::max(alpha, image.getPixelAt(x, y).getAlpha());
        return alpha;
    };
    EXPECT_EQ(strongest(paint_component(button)), 255);
    button.setEnabled(false);
    // 0.3 * 255 is 76.5, so an alpha from 75 to 78 passes.
    EXPECT_NEAR(strongest(paint_component(button)), 0.3 * 255, 2);
    button.setEnabled(true);

    juce::Image down(juce::Image::ARGB, 200, 44, true);
    {
        juce::Graphics g(down);
        // Called directly with the down flag set, so the pressed look is painted without a mouse
        // press changing the button's state.
        button.paintButton(g, false, true);
    }
    const juce::Colour pressed = juce::Colours::red.contrasting(0.05f);
    EXPECT_TRUE(pixels_where(down, [&](juce::Colour c) { return c == pressed; }).has_value());
    EXPECT_FALSE(pixels_where(down, [](juce::Colour c) { return c == juce::Colours::red; }).has_value());
}

TEST_F(Button, AMouseDownHandlerReplacesThePress)
{
    int clicks = 0;
    int downs = 0;
    button.onClick = [&] { ++clicks; };
    button.mouseDownHandler = [&](const juce::MouseEvent&) { ++downs; };
    const auto now = juce::Time::getCurrentTime();
    // A single left click at (20, 20), inside the button, built by hand and passed straight to the
    // component, so no window or real mouse is needed.
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, 20.0f },
        juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &button, &button, now,
        { 20.0f, 20.0f }, now, 1, false);
    button.mouseDown(press);
    button.mouseUp(press);
    EXPECT_EQ(downs, 1);
    // The handler takes the press instead of the button, which therefore never goes down, and the
    // release that follows completes no click.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isDown());
}

TEST(LinkButton, IsTextInTheLinkColourUnderAPointingHand)
{
    LinkButton link;
    EXPECT_EQ(link.findColour(juce::DrawableButton::textColourId), spec::global::link_button_text_color);
    EXPECT_EQ(link.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ(link.getName(), "talsen_vael_button");
    link.setButtonText("Privacy Policy");
    link.setSize(160, 30);
    // No background: only the text's own pixels are painted.
    const juce::Image image = paint_component(link);
    // A point near the corner, outside the text, where a background would show.
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0);
}

// The desktop's displays, changed for one test and restored after it.
class DisplayScale {
public:
    // Scales are saved in list order and restored by index, so the list of displays must stay the
    // same while this object lives.
    explicit DisplayScale(double scale)
    {
        for (auto& display : displays().displays) {
            saved_.push_back(display.scale);
            display.scale = scale;
        }
    }
    ~DisplayScale()
    {
        for (int i = 0; i < displays().displays.size(); ++i)
            displays().displays.getReference(i).scale = saved_[static_cast<std::size_t>(i)];
    }

private:
    static juce::Displays& displays()
    {
        // JUCE hands out its displays as const; the cast lets the test change the scale in place.
        return const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    }
    std::vector<double> saved_;
};

TEST(DrawableComponent, RasterisesForTheDisplayScaleAgainAfterAResize)
{
    DrawableComponent component;
    component.drawable(blue_square());
    component.setSize(20, 20);
    {
        // The inner block ends the doubled scale before the later checks, which don't depend on
        // it.
        const DisplayScale doubled(2.0);
        paint_component(component);
        // 20 points at scale 2 give 40 pixels a side. After the resize below, 30 by 10 must give
        // 60 by 20, so an image kept from the first size would be noticed.
        EXPECT_EQ(component.getImage().getBounds(), juce::Rectangle<int>(0, 0, 40, 40));
        EXPECT_EQ(component.getImage().getPixelAt(20, 20), juce::Colours::blue);
        component.setSize(30, 10);
        paint_component(component);
        EXPECT_EQ(component.getImage().getBounds(), juce::Rectangle<int>(0, 0, 60, 20));
    }
    component.setEnabled(false);
    EXPECT_NEAR(component.getAlpha(), 0.5f, 0.01f);
    component.setEnabled(true);
    EXPECT_FLOAT_EQ(component.getAlpha(), 1.0f);

    component.setSize(0, 10);
    paint_component(component);
    // The image from the earlier size must be gone too, not just left unpainted.
    EXPECT_FALSE(component.getImage().isValid()) << "nothing to rasterise into";
    // A usable size is set again first, so that only the missing drawable can explain the invalid
    // image.
    component.setSize(20, 20);
    component.drawable(std::unique_ptr<juce::Drawable>());
    paint_component(component);
    EXPECT_FALSE(component.getImage().isValid());
}

TEST(ImageToggle, ShowsTheImageOfItsStateAndWritesTheReferredValue)
{
    ImageToggle toggle;
    // Both images are blank, yet they can be told apart: juce::Image compares the pixel data it
    // shares, not the pixels' colours.
    const juce::Image on(juce::Image::ARGB, 4, 4, true);
    const juce::Image off(juce::Image::ARGB, 4, 4, true);
    toggle.imageOn.set(on);
    toggle.imageOff.set(off);
    EXPECT_EQ(toggle.getImage(), off);

    juce::Value bypass(false);
    // From here the toggle and `bypass` share one underlying value. Both are false, so connecting
    // them brings no change of state.
    toggle.getStateValue().referTo(bypass);
    int emissions = 0;
    toggle.state.connect([&](const bool&) { ++emissions; });
    toggle.setState(true);
    EXPECT_EQ(toggle.getImage(), on);
    EXPECT_TRUE(static_cast<bool>(bypass.getValue()));
    EXPECT_TRUE(toggle.getState());
    // One change gives one emission, even though the state is also written through to the shared
    // value.
    EXPECT_EQ(emissions, 1);

    bypass.setValue(false);
    // juce::Value tells its listeners asynchronously, so a change made from outside reaches the
    // toggle only once the message loop runs. setState() above took effect at once and needed no
    // wait.
    ASSERT_TRUE(run_until([&] { return toggle.getImage() == off; }));
    EXPECT_FALSE(toggle.state.value());
    EXPECT_EQ(emissions, 2);
}

TEST(IndicatorLight, FillsACircleOfTheSmallerSideInTheStateColour)
{
    IndicatorLight light;
    light.setSize(12, 8);
    juce::Image image = paint_component(light);
    EXPECT_EQ(image.getPixelAt(4, 4), spec::nav::indicator_disconnected_color);
    // The circle's diameter is the smaller side, 8, and it sits at the left: its centre is near
    // (4, 4), and x = 10 lies outside it.
    EXPECT_EQ(image.getPixelAt(10, 4).getAlpha(), 0);
    light.connected.set(true);
    image = paint_component(light);
    EXPECT_EQ(image.getPixelAt(4, 4), spec::nav::indicator_connected_color);
    const auto lit = pixels_where(image, [](juce::Colour c) { return c.getAlpha() > 0; });
    ASSERT_TRUE(lit.has_value());
    // The painted pixels span exactly 8 by 8 from the origin, leaving the right 4 columns of the
    // 12 empty.
    EXPECT_EQ(*lit, juce::Rectangle<int>(0, 0, 8, 8));
}

} // namespace
