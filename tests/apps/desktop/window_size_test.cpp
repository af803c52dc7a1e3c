#include "apps/desktop/WindowSize.h"

#include <gtest/gtest.h>

namespace {

using desktop::WindowSize;

// The window is 90 % of the usable height at the 640 x 1136 design's aspect, narrowed on a
// narrow display, and the design's half size when the display tells nothing.
TEST(WindowSize, LargestPortraitAtTheDesignAspectIn90PercentOfTheDisplay)
{
    const struct {
        int width;
        int height;
        WindowSize expected;
    } cases[] = {
        {1920, 1200, {608, 1080}}, {1920, 1080, {547, 972}}, {3840, 2160, {1095, 1944}}, {1366, 700, {354, 630}},
        {400, 1200, {360, 639}},   {0, 0, {320, 568}},       {-1, 900, {320, 568}},
    };
    for (const auto& c : cases) {
        const WindowSize size = desktop::windowSizeFor(c.width, c.height);
        EXPECT_EQ(size, c.expected) << c.width << "x" << c.height << " gave " << size.width << "x" << size.height;
        if (c.width > 0) {
            EXPECT_LE(size.height, c.height * 0.9);
            EXPECT_LE(size.width, c.width * 0.9);
        }
    }
}

} // namespace
