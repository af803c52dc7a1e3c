#pragma once

#include <cstdint>

namespace engine {

// The only random source. rand()-style numbers in [0, RAND_MAX] with RAND_MAX 2^31-1, and a
// 32-bit generator. Seedable so tests can fix it; a queue of forced values overrides both.
class Random {
public:
    static constexpr int32_t RAND_MAX_VALUE = 2147483647;
    static Random& getInstance();

    void seed(uint64_t seed);
    int32_t rand();        // 0 .. RAND_MAX_VALUE
    uint32_t rand32();     // 0 .. 2^32-1
    float rand01();        // [0, 1)

private:
    uint64_t m_state = 0x853c49e6748fea9bULL;
};

} // namespace engine
