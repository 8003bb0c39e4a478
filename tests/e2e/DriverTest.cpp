// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end driver against a JUCE window of its own on the simulated rig: the window is found
// under a private X server, clicks, double-clicks, drags and typing reach its controls as real input,
// what they did shows both on the program's output and in the screenshots, which are kept for each
// step, and a click reaches the simulated amplifier through the real link.
#include "driver/Artifacts.h"
#include "driver/RigSession.h"
#include "driver/Wait.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

namespace qoru::e2e {
namespace {

// Where the probe draws what (see probe/ProbeWindow.cpp).
constexpr Area button { 20, 20, 120, 40 };
constexpr Area swatch { 160, 20, 100, 40 };
constexpr Area textField { 20, 80, 300, 30 };
constexpr Area slider { 20, 130, 300, 30 };
constexpr Area sync { 340, 130, 120, 30 };
constexpr Area pad { 20, 180, 140, 60 };
constexpr Rgb red { 0xd0, 0x20, 0x20 };
constexpr Rgb green { 0x20, 0xb0, 0x40 };
constexpr Rgb blue { 0x20, 0x50, 0xd0 };

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { start({}); }

    void TearDown() override
    {
        if (session && HasFailure())
            std::cerr << session->tail();
    }

    void start(std::vector<std::string> plugs)
    {
        RigSession::Options options;
        options.program = VAEL_E2E_PROBE;
        options.plugs = std::move(plugs);
        options.keyring = false;
        options.screenWidth = 1024;
        options.screenHeight = 768;
        session.reset();
        session = std::make_unique<RigSession>(std::move(options));
        probe = &session->program();
        window = &session->window();
        ASSERT_TRUE(session->waitForOutput("ready", 20s)) << probe->tail();
        // Input is sent once the window has painted, as a user would wait to see it.
        ASSERT_TRUE(waitForColour(swatch, red, "shown"));
    }

    // Waits until the window shows `colour` on most of `area`, keeping a picture of the step.
    bool waitForColour(Area area, Rgb colour, const std::string& step)
    {
        std::optional<Screenshot> last;
        const bool shown = wait_until(
            [&] {
                window->wake();
                last = window->capture();
                return last->shareNear(area, colour, 24) > 0.8;
            },
            10s, 50ms);
        session->keep(*last, step);
        return shown;
    }

    std::unique_ptr<RigSession> session;
    Program* probe = nullptr;
    Window* window = nullptr;
};

TEST_F(DriverTest, FindsTheWindowWithItsTitleAndSize)
{
    EXPECT_EQ(window->title(), "Vael E2E Probe");
    const Area area = window->geometry();
    EXPECT_EQ(area.width, 480);
    EXPECT_EQ(area.height, 260);
    const auto named = session->display().waitForWindowNamed("^Vael E2E Probe$", 5s);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->id(), window->id());
    session->shot("whole-screen");
}

TEST_F(DriverTest, AClickChangesTheLabelAndTheSwatchInTheScreenshot)
{
    window->click(button.centre());
    EXPECT_TRUE(session->waitForOutput("clicked 1", 10s)) << probe->tail();
    EXPECT_TRUE(waitForColour(swatch, green, "after-click"));
    // The pointer is where the click was.
    const Area area = window->geometry();
    const Point pointer = session->display().pointer();
    EXPECT_EQ(pointer.x, area.x + button.centre().x);
    EXPECT_EQ(pointer.y, area.y + button.centre().y);
    // A second click where the pointer already stands.
    window->click(button.centre());
    EXPECT_TRUE(session->waitForOutput("clicked 2", 10s)) << probe->tail();
}

TEST_F(DriverTest, TypingReachesTheFieldThatWasClicked)
{
    window->click(textField.centre());
    window->type("Clean Tone 7");
    window->key({ "Return" });
    // The whole line: exactly the text typed, nothing after it.
    EXPECT_TRUE(session->waitForOutput("typed Clean Tone 7\n", 10s)) << probe->tail();
    session->keep(window->capture(), "typed");
}

TEST_F(DriverTest, ADragMovesTheSliderToWhereItWasReleased)
{
    // From the thumb at the left end to three quarters of the track.
    const Point from { slider.x + 6, slider.centre().y };
    const Point to { slider.x + slider.width * 3 / 4, slider.centre().y };
    window->drag(from, to);
    ASSERT_TRUE(session->waitForOutput("dragged ", 10s)) << probe->tail();
    const std::string out = probe->output();
    const double value = std::stod(out.substr(out.find("dragged ") + 8));
    EXPECT_NEAR(value, 0.75, 0.06);
    session->keep(window->capture(), "dragged");
}

TEST_F(DriverTest, ADoubleClickIsSeenAsOne)
{
    window->doubleClick(pad.centre());
    EXPECT_TRUE(session->waitForOutput("double-clicked", 10s)) << probe->tail();
    EXPECT_TRUE(waitForColour({ pad.x, pad.y, 20, 20 }, blue, "double-clicked"));
    EXPECT_EQ(probe->output().find("clicked 1"), std::string::npos) << "the pad is no button";
}

// Starts its own probe, with an amplifier plugged.
class DriverLinkTest : public DriverTest {
protected:
    void SetUp() override { }
};

TEST_F(DriverLinkTest, AClickReachesTheSimulatedAmplifierThroughTheRealLinkAndUsbReportsReachTheWindow)
{
    start({ "a,vx50,bank=factory" });
    ASSERT_TRUE(session->waitForOutput("usb 1 attached", 10s)) << "the amplifier plugged at start";
    EXPECT_EQ(session->amp("a").value("received", 1u), 0u);

    window->click(sync.centre());
    ASSERT_TRUE(session->waitForOutput("synced ", 20s)) << probe->tail();
    EXPECT_TRUE(session->waitForOutput("synced 68/68", 1s)) << probe->output();
    nlohmann::json state;
    EXPECT_TRUE(session->waitForAmp(
        "a", [](const nlohmann::json& s) { return s.value("received", 0u) >= 68u && s["phases"].empty(); },
        10s, &state))
        << state.dump();

    session->rig().require("plug b vx25 update");
    EXPECT_TRUE(session->waitForOutput("usb 2 attached", 10s));
    session->rig().require("unplug a");
    session->rig().require("unplug b");
    EXPECT_TRUE(session->waitForOutput("usb 0 attached", 10s));
    session->keep(window->capture(), "unplugged");
}

TEST(ScreenshotTest, PpmPixelsCropAndPngRoundTrip)
{
    // A 3 x 2 picture: red, green, blue / black, white, grey.
    std::string ppm = "P6\n# made by hand\n3 2\n255\n";
    for (const Rgb pixel : { Rgb { 255, 0, 0 }, Rgb { 0, 255, 0 }, Rgb { 0, 0, 255 }, Rgb { 0, 0, 0 },
             Rgb { 255, 255, 255 }, Rgb { 128, 128, 128 } })
        ppm += { static_cast<char>(pixel.r), static_cast<char>(pixel.g), static_cast<char>(pixel.b) };
    const Screenshot shot = Screenshot::fromPpm(ppm);
    EXPECT_EQ(shot.width(), 3);
    EXPECT_EQ(shot.height(), 2);
    EXPECT_EQ(shot.pixel({ 2, 0 }), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(shot.pixel({ 1, 1 }), (Rgb { 255, 255, 255 }));
    EXPECT_DOUBLE_EQ(shot.shareNear({ 0, 0, 3, 2 }, Rgb { 0, 0, 0 }, 0), 1.0 / 6);
    EXPECT_DOUBLE_EQ(shot.shareNear({ 1, 0, 10, 10 }, Rgb { 0, 255, 0 }, 0), 1.0 / 4) << "cut to the picture";
    const Screenshot part = shot.crop({ 1, 1, 2, 1 });
    EXPECT_EQ(part.width(), 2);
    EXPECT_EQ(part.pixel({ 1, 0 }), (Rgb { 128, 128, 128 }));

    for (const char* broken : { "P3\n1 1\n255\n", "P6\n2 2\n255\nabc", "P6\n1 1\n65535\nxxxxxx", "P6\n" })
        EXPECT_THROW(Screenshot::fromPpm(broken), std::runtime_error) << broken;

    // The PNG reads back through ImageMagick as the same pixels.
    const auto path = test_output_directory() / "roundtrip.png";
    shot.savePng(path);
    const CommandResult back = run_command({ "import", "-version" });
    if (!back.succeeded())
        GTEST_SKIP() << "ImageMagick is not installed";
    const CommandResult ppmBack
        = run_command({ "stream", "-map", "rgb", "-storage-type", "char", path.string(), "-" });
    ASSERT_TRUE(ppmBack.succeeded()) << ppmBack.err;
    EXPECT_EQ(ppmBack.out, ppm.substr(ppm.size() - 18));
}

TEST(SessionBusTest, ServesAnUnlockedKeyringInsideTheSandbox)
{
    if (!on_path("secret-tool"))
        GTEST_SKIP() << "secret-tool is not installed (Debian package libsecret-tools)";
    Sandbox sandbox;
    const auto output = test_output_directory();
    std::optional<std::string> looked;
    {
        SessionBus bus(sandbox, output);
        const Environment environment = merged(sandbox.environment(), bus.environment());
        const CommandResult stored = run_command(
            { "secret-tool", "store", "--label=e2e", "service", "vael-e2e" }, environment, 10s, "a-secret");
        ASSERT_TRUE(stored.succeeded()) << stored.err;
        const CommandResult found
            = run_command({ "secret-tool", "lookup", "service", "vael-e2e" }, environment);
        ASSERT_TRUE(found.succeeded()) << found.err;
        looked = found.out;
    }
    EXPECT_EQ(looked, "a-secret");
    // The keyring lives in the sandbox, not in the user's home.
    EXPECT_TRUE(std::filesystem::exists(sandbox.folder("data") / "keyrings"));
}

} // namespace
} // namespace qoru::e2e
