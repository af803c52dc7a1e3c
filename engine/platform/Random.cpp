/*
 * Produces random numbers from one 64-bit state. All public draws go through rand32, which serves
 * forced values first and leaves the state unchanged while it does.
 */
#include "engine/platform/Random.h"

#include <cmath>

namespace engine {

namespace {
// PCG32 (XSH RR) with a fixed stream.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Must be odd for the generator to reach its full period of 2^64.
constexpr uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

Random& Random::getInstance()
{
    static auto* instance = new Random();
    return *instance;
}

// The same seed gives the same sequence. Values already forced stay queued and still come first.
void Random::seed(uint64_t seed)
{
    m_state = 0;
    next();
    m_state += seed;
    next();
}

uint32_t Random::next()
{
    const uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for 32 bits, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::rand32()
{
    if (!m_forced.empty()) {
        const uint32_t value = m_forced.front();
        m_forced.pop_front();
        return value;
    }
    return next();
}

int32_t Random::rand()
{
    return static_cast<int32_t>(rand32() & uint32_t(RAND_MAX_VALUE));
}

float Random::rand01()
{
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(rand32() >> 8) * (1.0f / 16777216.0f);
}

float Random::randFloat()
{
    // The conversion to float can round up: 2147483647 becomes 2^31, and the result is exactly 1.
    return static_cast<float>(rand()) * std::ldexp(1.0f, -31);
}

void Random::force(uint32_t value)
{
    m_forced.push_back(value);
}

} // namespace engine
