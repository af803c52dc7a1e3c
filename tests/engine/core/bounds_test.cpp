#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Bounds;
using engine::Vec2;

namespace {

struct Case {
    const char* name;
    std::vector<Vec2> points;
    Bounds expected;
};

} // namespace

TEST(BoundsOf, ExtremesOfThePointsInAnyOrder)
{
    const Case cases[] = {
        {"one point", {{3, -2}}, {3, -2, 3, -2}},
        {"a turned square", {{0, 5}, {5, 0}, {0, -5}, {-5, 0}}, {-5, -5, 5, 5}},
        {"first point highest", {{9, 9}, {1, 4}, {2, 1}, {3, 2}}, {1, 1, 9, 9}},
        // min + (max - min) is not max here in single precision: the extremes must not be
        // rebuilt from a width, or a picture's edge moves by a pixel.
        {"extremes kept to the bit", {{1.1f, 3.3f}, {3.3f, 1.1f}}, {1.1f, 1.1f, 3.3f, 3.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = engine::boundsOf(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(b.minX, c.expected.minX);
        EXPECT_EQ(b.minY, c.expected.minY);
        EXPECT_EQ(b.maxX, c.expected.maxX);
        EXPECT_EQ(b.maxY, c.expected.maxY);
    }
}
