#pragma once

#include <cstdint>
#include <deque>

namespace engine {

// The only random source. rand()-style numbers in [0, RAND_MAX] with RAND_MAX 2^31-1, and a
// 32-bit generator. Seedable so tests can fix it; a queue of forced values overrides both.
class Random {
public:
    static constexpr int32_t RAND_MAX_VALUE = 2147483647;
    static Random& getInstance();

    void seed(uint64_t seed);
    int32_t rand();    // 0 .. RAND_MAX_VALUE
    uint32_t rand32(); // 0 .. 2^32-1
    float rand01();    // [0, 1)
    // rand() / 2^31 in single precision: [0, 1], with 1 itself for the values that round up
    // to 2^31. Not rand01(): that one takes the draw's top 24 bits, this one its low 31.
    float randFloat();

    // The next draws return these values, in order, before the generator is used again:
    // rand32() the value, rand() the value & RAND_MAX_VALUE, rand01() (value >> 8) / 2^24,
    // randFloat() float(value & RAND_MAX_VALUE) / 2^31.
    void force(uint32_t value);
    void clearForced() { m_forced.clear(); }

private:
    uint32_t next();
    uint64_t m_state = 0x853c49e6748fea9bULL;
    std::deque<uint32_t> m_forced;
};

} // namespace engine
