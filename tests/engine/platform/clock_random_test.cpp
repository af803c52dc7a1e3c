/*
 * Exercises the Clock and Random singletons, whose state carries over from test to test. The
 * manual clock test therefore ends with setReal(), and the random tests seed or force values
 * before drawing. Forced values are all drawn again within their test, as leftovers would turn up
 * in later draws.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

using engine::Clock;
using engine::Random;

TEST(Clock, RealByDefault)
{
    Clock& clock = Clock::getInstance();
    EXPECT_FALSE(clock.isManual());
    const double system = static_cast<double>(std::time(nullptr));
    // The tolerance covers the whole-second steps of time() and any delay between the two reads.
    EXPECT_NEAR(clock.nowSeconds(), system, 5.0);
    EXPECT_NEAR(static_cast<double>(clock.nowMilliseconds()) / 1000.0, system, 5.0);
    const double first = clock.monotonicSeconds();
    EXPECT_GE(first, 0.0);
    // Equality is allowed, since two quick reads may fall on the same tick.
    EXPECT_GE(clock.monotonicSeconds(), first);
}

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    Clock& clock = Clock::getInstance();
    clock.setManual(1000.0);
    EXPECT_TRUE(clock.isManual());
    EXPECT_EQ(clock.nowSeconds(), 1000.0);
    EXPECT_EQ(clock.nowMilliseconds(), 1000000);
    EXPECT_EQ(clock.monotonicSeconds(), 0.0);

    // 1/60 has no exact binary form, so the sum may end just below 1001 seconds; plain truncation
    // could then give 1000999 ms.
    for (int i = 0; i < 60; ++i) {
        clock.advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.nowMilliseconds(), 1001000); // float ticks do not lose a millisecond
    EXPECT_EQ(clock.monotonicMilliseconds(), 1000);

    clock.setWallSeconds(10.0); // the wall clock goes back; the monotonic one does not
    EXPECT_EQ(clock.nowMilliseconds(), 10000);
    EXPECT_EQ(clock.monotonicMilliseconds(), 1000);
    // On a clock that is already manual this moves only the wall time. The switch from real time
    // above started the monotonic count at 0.
    clock.setManual(50.0);
    EXPECT_EQ(clock.monotonicMilliseconds(), 1000);

    clock.setReal();
    // The manual time was 50, so a value over a billion can only come from the system clock.
    EXPECT_GT(clock.nowSeconds(), 1.0e9);
}

TEST(Random, SeededSequencesRepeat)
{
    Random& random = Random::getInstance();
    random.seed(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(random.rand32());
    }
    random.seed(42);
    for (uint32_t value : first) {
        EXPECT_EQ(random.rand32(), value);
    }
    random.seed(43);
    EXPECT_NE(random.rand32(), first[0]);

    random.seed(7);
    // Looks for the top bit, which would stay clear in all the draws if rand32() were limited to
    // the 31-bit range of rand().
    bool highBitSeen = false;
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = random.rand();
        ASSERT_GE(r, 0);
        const float f = random.rand01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        highBitSeen = highBitSeen || (random.rand32() >> 31) != 0;
    }
    EXPECT_TRUE(highBitSeen); // rand32 spans the full 32 bits
}

TEST(Random, ForcedValuesComeFirstInOrder)
{
    Random& random = Random::getInstance();
    random.seed(1);
    const uint32_t unforced = random.rand32();
    random.seed(1);
    // All bits set is the largest draw, so it tests the upper ends: rand() reaches its maximum
    // while rand01() still stays below 1.
    random.force(0xFFFFFFFFu);
    random.force(5);
    random.force(0xFFFFFFFFu);
    EXPECT_EQ(random.rand(), Random::RAND_MAX_VALUE);
    EXPECT_EQ(random.rand32(), 5u);
    EXPECT_LT(random.rand01(), 1.0f);
    EXPECT_EQ(random.rand32(), unforced); // the generator was not advanced by forced draws
}

// rand() / 2^31 rounded to a float, the top bit of the draw dropped: the largest 64 values of
// rand() round up to 1 itself.
TEST(Random, RandFloatIsRandOver2To31InSinglePrecision)
{
    // Just below 2^31 floats are 128 apart. 0x7fffffbf is 2^31 - 65 and rounds down to 2^31 - 128;
    // 0x7fffffc0 is 2^31 - 64, exactly halfway, and the tie goes up to 2^31, giving 1.
    const struct {
        uint32_t forced;
        float expected;
    } cases[] = {{0, 0.0f},
                 {1, 0x1p-31f},
                 {0x3fffff00, 0x1.fffff8p-2f},
                 {0x3fffffff, 0.5f}, // rounds up to 2^30
                 {0x40000000, 0.5f},
                 {0x7fffffbf, 0x1.fffffep-1f},
                 {0x7fffffc0, 1.0f},
                 {0x7fffffff, 1.0f},
                 {0x80000000, 0.0f},
                 {0xffffffff, 1.0f}};
    Random& random = Random::getInstance();
    for (const auto& c : cases) {
        random.force(c.forced);
        // Compared exactly, because the rounding itself is what is tested.
        EXPECT_EQ(random.randFloat(), c.expected) << std::hex << c.forced;
    }
}

} // namespace
