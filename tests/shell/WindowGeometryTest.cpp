// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowGeometry.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

    using window_geometry::Frame;

    struct GeometryCase {
        const char* name;
        juce::Rectangle<int> userArea;
        Frame frame;
        juce::Rectangle<int> expected; // the client area

        friend void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }
    };

    class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase> { };

    TEST_P(WindowGeometryTest, StartsWithThisClientArea)
    {
        const auto& c = GetParam();
        const auto size = window_geometry::initial_size(c.userArea, c.frame);
        EXPECT_EQ(size.getPosition(), juce::Point<int>());
        const auto placed = window_geometry::centred(c.userArea, c.frame, size.getWidth(), size.getHeight());
        EXPECT_EQ(placed, c.expected);
        // The frame's top-left corner, and so the title bar, is always inside the user area.
        EXPECT_GE(placed.getX() - c.frame.left, c.userArea.getX());
        EXPECT_GE(placed.getY() - c.frame.top, c.userArea.getY());
    }

    INSTANTIATE_TEST_SUITE_P(Displays, WindowGeometryTest,
        ::testing::Values(
            // A 25-pixel panel on top and a 28-pixel title bar: both largest sizes reached, centred.
            GeometryCase { "FullHdWithPanel", { 0, 25, 1920, 1055 }, { 28, 0, 0, 0 }, { 240, 138, 1440, 856 } },
            // What the area leaves is wider than the smallest size and lower than it: the height
            // is the smallest, larger than the space, and the title bar stays on the screen.
            GeometryCase { "Small", { 0, 0, 1366, 768 }, { 28, 0, 0, 0 }, { 0, 28, 1366, 768 } },
            GeometryCase { "SmallestDisplay", { 0, 0, 1280, 800 }, { 28, 0, 0, 0 }, { 0, 28, 1280, 772 } },
            // A second display to the right of the first: centred on it, not on the first.
            GeometryCase { "SecondDisplay", { 1920, 0, 1920, 1080 }, {}, { 2160, 112, 1440, 856 } },
            // A display left of and below the primary one, with a frame on every side.
            GeometryCase {
                "NegativeOrigin", { -1600, 200, 1600, 900 }, { 20, 4, 4, 4 }, { -1520, 230, 1440, 856 } },
            // Too small in both directions with an offset: the frame's corner at the area's.
            GeometryCase { "TooSmallOffset", { 100, 50, 1200, 700 }, { 30, 5, 5, 5 }, { 105, 80, 1280, 768 } }),
        [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace qoru::vael::ui
